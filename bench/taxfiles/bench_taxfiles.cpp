// The multi-purpose communication of 20 companies with 100,000 invoices in
// all (5,000 each, one VAT row each, sales and purchases with Italian
// parties): every company's journal read through the table engine, its
// documents placed in quadri and modules, the file written and each
// company's kept table rewritten (writeMultiPurposeFile, a run that is not
// final), against a plain C++ pass over the same `mov` tables read through
// the table engine, summed per document in a std::map. Ends with a `ratio:`
// line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/time_collector.h"
#include "books/archives/archives_names.h"
#include "books/common/data_paths.h"
#include "books/taxfiles/multi_purpose.h"
#include "books/taxfiles/taxfiles_module.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "tests/support/fake_app.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"

namespace {

using namespace kob;

constexpr int kCompanies = 20, kInvoicesEach = 5000, kParties = 250;

class BenchApp : public Object {
 public:
  std::string_view className() const override { return "BENCHAPP"; }
  std::string cDatPath, cTmpPath;
};

Value commonPath(Runtime& rt, Args& a) {
  return Value::text(common::DataPaths(rt).common(a[0].isText() ? a[0].textCopy() : std::string()));
}
Value versionsAgree(Runtime&, Args&) { return Value::logical(false); }

std::string folderOf(int c) {
  char name[24];
  std::snprintf(name, sizeof name, "ditta%02d.%03d", c, c);
  return name;
}

struct Bench {
  Runtime rt;
  kob::benchmarks::TableFolder folder{rt, "taxfiles", "2026"};

  Bench() {
    registerLanguageFunctions(rt);
    forms::registerMessageFunctions(rt);
    kob::testing::installFakeApp<BenchApp>(rt, {{"cDatPath", &BenchApp::cDatPath}, {"cTmpPath", &BenchApp::cTmpPath}});
    kob::testing::fakeApp<BenchApp>(rt).cDatPath = folder.dir().string() + "/dati/";
    kob::testing::fakeApp<BenchApp>(rt).cTmpPath = folder.dir().string() + "/";
    rt.functions().add("COMMONDATAPATH", commonPath);
    taxfiles::registerTaxFiles(rt);
    rt.functions().add(archives::names::kTestVer, versionsAgree);
    std::filesystem::create_directories(folder.dir() / "dati/spool");
    for (int c = 1; c <= kCompanies; ++c) fill(c);
    enter(1);
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  static void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }
  void record(const char* alias, std::initializer_list<std::pair<const char*, Value>> fields) {
    dbf::WorkArea& a = area(alias);
    a.append(false);
    for (const auto& [f, v] : fields) put(a, f, v);
  }

  void enter(int c) {
    rt.service<dbf::WorkAreas>().closeAll();
    char code[8];
    std::snprintf(code, sizeof code, "%03d", c);
    rt.service<Variables>().setPublic("CODAZ", Value::text(code));
    std::filesystem::create_directories(common::DataPaths(rt).build("2026", folderOf(c)));
    common::DataPaths(rt).set("2026", folderOf(c));
  }

  // Ten digits and the VAT number's check digit.
  static std::string vatNumber(const std::string& ten) {
    int sum = 0;
    for (size_t i = 0; i < 10; ++i) {
      const int d = ten[i] - '0';
      sum += i % 2 == 0 ? d : (d < 5 ? 2 * d : 2 * d - 9);
    }
    return ten + static_cast<char>('0' + (10 - sum % 10) % 10);
  }

  void fill(int c) {
    enter(c);
    data::netAprFile(rt, "tabe\xA7" "ana\xA7iva\xA7studio\xA7*mov");
    if (c == 1) {
      record("studio", {{"CODFIS", Value::text("RSSMRA70A01H501S")}, {"TIPO", Value::text("10")}});
      area("studio").commit();
    }
    char code[16], number[8];
    std::snprintf(code, sizeof code, "%010d", 1000 + c);
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("002")}, {"DESCR", Value::text(vatNumber(code))}});
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("102")}, {"FILLER", Value::text("  S")}});
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("999")}, {"DESCR", Value::text("ROSSI")}});
    record("iva", {{"ANNO", Value::text("2026")}, {"PRONTA_COR", Value::text("P")}});
    for (int p = 0; p < kParties; ++p)
      for (const char* kind : {"C", "F"}) {
        std::snprintf(code, sizeof code, "%06d", p + 1);
        record("ana", {{"TIPO", Value::text(kind)}, {"CODICE", Value::text(code)},
                       {"RAGSOC", Value::text(std::string("CONTROPARTE ") + code)}, {"NAZION", Value::text("IT")},
                       {"PARIVA", Value::text(std::string("01234") + code)}, {"COMIVA", Value::text("0")}});
      }
    for (const char* alias : {"tabe", "iva", "ana"}) area(alias).commit();
    dbf::WorkArea& m = area("mov");
    for (int i = 0; i < kInvoicesEach; ++i) {
      const bool sale = i % 2 == 0;
      std::snprintf(number, sizeof number, "%06d", i / 2 + 1);
      std::snprintf(code, sizeof code, "%06d", i % kParties + 1);
      const double a = 100.0 + (i % 997);
      m.append(false);
      put(m, "DATA", Value::date(Date::fromYmd(2026, 1 + (i * 12) / kInvoicesEach, 1 + i % 28)));
      put(m, "CAUS", Value::text(sale ? "FV" : "FA"));
      put(m, "CDOC", Value::text(sale ? "V" : "A"));
      put(m, "NDOC", Value::text(number));
      put(m, "RIGA", Value::text(sale ? "J" : "I"));
      put(m, sale ? "AVERE" : "DARE", Value::number(a, 12, 2));
      put(m, "IVA", Value::number(a * 0.22, 9, 2));
      put(m, "ALIQUO", Value::text("22"));
      put(m, "DESCR", Value::text(std::string(sale ? "C" : "F") + code));
    }
    m.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }

  std::string problem;

  size_t communication() {
    taxfiles::MpRequest r;
    r.fileName = "NSPBENCH";
    r.responsible = "ROSSI";
    const taxfiles::TaxFileResult out = taxfiles::writeMultiPurposeFile(rt, r);
    if (!out.ok()) problem = out.message;
    return out.ok() ? out.processed.size() : 0;
  }

  size_t plainPass() {
    size_t documents = 0;
    for (int c = 1; c <= kCompanies; ++c) {
      enter(c);
      data::netAprFile(rt, "mov");
      dbf::WorkArea& m = area("mov");
      const int riga = m.fieldPos("RIGA") - 1, data = m.fieldPos("DATA") - 1, caus = m.fieldPos("CAUS") - 1,
                ndoc = m.fieldPos("NDOC") - 1, dare = m.fieldPos("DARE") - 1, avere = m.fieldPos("AVERE") - 1,
                iva = m.fieldPos("IVA") - 1;
      std::map<std::string, double> sums;
      m.setOrder(0);
      for (m.goTop(); !m.eof(); m.skip(1)) {
        const std::string letter = m.get(riga).textCopy();
        if (letter != "I" && letter != "J") continue;
        sums[m.get(data).asDate().dtos() + m.get(caus).textCopy() + m.get(ndoc).textCopy()] +=
            m.get(dare).asNumber() + m.get(avere).asNumber() + m.get(iva).asNumber();
      }
      documents += sums.size();
    }
    enter(1);
    return documents;
  }
};

Bench* bench = nullptr;

void BM_multi_purpose(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->communication());
}
void BM_reference_plain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass());
}

BENCHMARK(BM_multi_purpose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reference_plain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Bench b;
  bench = &b;
  const size_t companies = b.communication(), documents = b.plainPass();
  if (companies != kCompanies || documents != static_cast<size_t>(kCompanies * kInvoicesEach)) {
    std::fprintf(stderr, "bench_taxfiles: la prova iniziale non \xE8 riuscita (%zu aziende, %zu documenti) %s\n",
                 companies, documents, b.problem.c_str());
    return 1;
  }
  kob::benchmarks::TimeCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  const double ref = collector.times["BM_reference_plain"];
  if (ref > 0) std::printf("ratio: multi-purpose communication %.2f\n", collector.times["BM_multi_purpose"] / ref);
  return 0;
}
