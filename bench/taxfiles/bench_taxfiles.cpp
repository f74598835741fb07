// The multi-purpose communication of 20 companies with 20,000 and 100,000
// invoices in all (1,000 or 5,000 each, one VAT row each, sales and
// purchases with Italian parties): every company's journal read through the
// table engine, its documents placed in quadri and modules, the file written
// and each company's kept table rewritten (writeMultiPurposeFile, a run that
// is not final). Timed as a user meets it: the first run, on tables put back
// as they were before each run (untimed), and beside it a repeat over a
// kept table already written. Against a plain C++ pass over the same `mov`
// tables read through the table engine (opened shared, as the program
// opens them, and beside it exclusive), summed per document in a std::map.
// Ends with `ratio:` lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/support/folder_snapshot.h"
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

// Builds a Bench for each size that fills twenty companies' tables in one temporary folder,
// snapshots the folder and leaves company 1 current. It then checks one communication and both
// plain passes before timing anything. Bench::enter is the only switch between companies: it
// closes every work area and points CODAZ and the data path at the company. fill and plainPass
// call it for each company, and the constructor, putBack and plainPass end with enter(1) so that
// the communication starts from company 1. The snapshot is taken with all tables closed, and
// putBack closes them again before restoring it.
constexpr int kCompanies = 20, kParties = 250;
// With kCompanies at 20, the two sizes give 20,000 and 100,000 invoices in all, the numbers
// carried in the ratio names and the growth figure.
constexpr int kSizes[] = {1000, 5000};  // invoices of each company

// The constructor binds its two strings through installFakeApp under the names cDatPath and
// cTmpPath, and points them into the temporary folder.
class BenchApp : public Object {
 public:
  std::string_view className() const override { return "BENCHAPP"; }
  std::string cDatPath, cTmpPath;
};

Value commonPath(Runtime& rt, Args& a) {
  return Value::text(common::DataPaths(rt).common(a[0].isText() ? a[0].textCopy() : std::string()));
}
// Registered under archives::names::kTestVer; it answers false on every call.
Value versionsAgree(Runtime&, Args&) { return Value::logical(false); }

// Company c's folder name, two digits and then three: c = 7 gives ditta07.007.
std::string folderOf(int c) {
  char name[24];
  std::snprintf(name, sizeof name, "ditta%02d.%03d", c, c);
  return name;
}

struct Bench {
  Runtime rt;
  // Declared before folder, so it is set, and rt already built, when folder's constructor runs.
  const int invoicesEach_;
  kob::benchmarks::TableFolder folder;
  std::unique_ptr<kob::benchmarks::FolderSnapshot> snapshot;

  explicit Bench(int invoicesEach)
      : invoicesEach_(invoicesEach), folder(rt, "taxfiles" + std::to_string(invoicesEach), "2026") {
    registerLanguageFunctions(rt);
    forms::registerMessageFunctions(rt);
    kob::testing::installFakeApp<BenchApp>(rt, {{"cDatPath", &BenchApp::cDatPath}, {"cTmpPath", &BenchApp::cTmpPath}});
    kob::testing::fakeApp<BenchApp>(rt).cDatPath = folder.dir().string() + "/dati/";
    kob::testing::fakeApp<BenchApp>(rt).cTmpPath = folder.dir().string() + "/";
    rt.functions().add("COMMONDATAPATH", commonPath);
    taxfiles::registerTaxFiles(rt);
    rt.functions().add(archives::names::kTestVer, versionsAgree);
    // Created before the snapshot, so the folder is part of it and comes back with every putBack.
    std::filesystem::create_directories(folder.dir() / "dati/spool");
    for (int c = 1; c <= kCompanies; ++c) fill(c);
    rt.service<dbf::WorkAreas>().closeAll();
    // FolderSnapshot needs closed tables, hence the closeAll just above.
    snapshot = std::make_unique<kob::benchmarks::FolderSnapshot>(folder.dir());
    enter(1);
  }

  // The tables as they were before the first run.
  void putBack() {
    // Tables left open would hold files that restore removes and copies back.
    rt.service<dbf::WorkAreas>().closeAll();
    snapshot->restore();
    enter(1);
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  static void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }
  // Appends to an alias that must already be open, since area dereferences find unchecked; the
  // caller commits.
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
    // Creates the company's folder before set, so a company met for the first time has a place for
    // its tables.
    std::filesystem::create_directories(common::DataPaths(rt).build("2026", folderOf(c)));
    common::DataPaths(rt).set("2026", folderOf(c));
  }

  // Ten digits and the VAT number's check digit.
  static std::string vatNumber(const std::string& ten) {
    int sum = 0;
    for (size_t i = 0; i < 10; ++i) {
      const int d = ten[i] - '0';
      // Even positions count as they are, odd ones doubled, less 9 above 9. For company 1,
      // 0000001001 sums 1 + 2 = 3, check digit 7, giving 00000010017. The string must hold at
      // least ten digits.
      sum += i % 2 == 0 ? d : (d < 5 ? 2 * d : 2 * d - 9);
    }
    return ten + static_cast<char>('0' + (10 - sum % 10) % 10);
  }

  void fill(int c) {
    enter(c);
    data::netAprFile(rt, "tabe\xA7" "ana\xA7iva\xA7studio\xA7*mov");
    // Only the first company writes a studio record.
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
    // kParties customers and kParties suppliers on the same codes, 500 ana records per company.
    for (int p = 0; p < kParties; ++p)
      for (const char* kind : {"C", "F"}) {
        std::snprintf(code, sizeof code, "%06d", p + 1);
        record("ana", {{"TIPO", Value::text(kind)}, {"CODICE", Value::text(code)},
                       {"RAGSOC", Value::text(std::string("CONTROPARTE ") + code)}, {"NAZION", Value::text("IT")},
                       {"PARIVA", Value::text(std::string("01234") + code)}, {"COMIVA", Value::text("0")}});
      }
    for (const char* alias : {"tabe", "iva", "ana"}) area(alias).commit();
    dbf::WorkArea& m = area("mov");
    for (int i = 0; i < invoicesEach_; ++i) {
      // Even i are sales (FV, row J, amount in AVERE), odd i purchases (FA, row I, amount in
      // DARE).
      const bool sale = i % 2 == 0;
      // A sale and the purchase after it share a number: i = 0 and 1 both get 000001. CAUS keeps
      // them apart in the plain pass's key.
      std::snprintf(number, sizeof number, "%06d", i / 2 + 1);
      std::snprintf(code, sizeof code, "%06d", i % kParties + 1);
      const double a = 100.0 + (i % 997);
      m.append(false);
      // With 1,000 invoices, i = 999 gives month 1 + 11988 / 1000 = 12; the day cycles from 1 to
      // 28, so every date exists.
      put(m, "DATA", Value::date(Date::fromYmd(2026, 1 + (i * 12) / invoicesEach_, 1 + i % 28)));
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

  // Returns the companies processed, or 0 when writeMultiPurposeFile fails; its message is kept in
  // problem for main's error line.
  size_t communication() {
    taxfiles::MpRequest r;
    r.fileName = "NSPBENCH";
    r.responsible = "ROSSI";
    const taxfiles::TaxFileResult out = taxfiles::writeMultiPurposeFile(rt, r);
    if (!out.ok()) problem = out.message;
    return out.ok() ? out.processed.size() : 0;
  }

  size_t plainPass(bool exclusive) {
    size_t documents = 0;
    for (int c = 1; c <= kCompanies; ++c) {
      enter(c);
      data::netAprFile(rt, exclusive ? "*mov" : "mov");
      dbf::WorkArea& m = area("mov");
      const int riga = m.fieldPos("RIGA") - 1, data = m.fieldPos("DATA") - 1, caus = m.fieldPos("CAUS") - 1,
                ndoc = m.fieldPos("NDOC") - 1, dare = m.fieldPos("DARE") - 1, avere = m.fieldPos("AVERE") - 1,
                iva = m.fieldPos("IVA") - 1;
      std::map<std::string, double> sums;
      m.setOrder(0);
      for (m.goTop(); !m.eof(); m.skip(1)) {
        const std::string letter = m.get(riga).textCopy();
        if (letter != "I" && letter != "J") continue;
        // The key is date, CAUS and NDOC, and fill writes one VAT row per invoice, so each company
        // adds as many entries as it has invoices.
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

void BM_multi_purpose_first(benchmark::State& state) {
  for (auto _ : state) {
    // The restore is untimed, so each timed run starts from the tables as filled, with no kept
    // table written.
    state.PauseTiming();
    bench->putBack();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench->communication());
  }
}
void BM_multi_purpose_repeat(benchmark::State& state) {
  // Outside the timing loop: this run writes the kept tables, so every timed run is a repeat.
  bench->communication();
  for (auto _ : state) benchmark::DoNotOptimize(bench->communication());
}
void BM_reference_shared(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(false));
}
void BM_reference_exclusive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(true));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kob::benchmarks::TimeCollector collector;
  for (const int each : kSizes) {
    Bench b(each);
    bench = &b;
    // This first communication already writes the kept tables; BM_multi_purpose_first puts them
    // back before each of its runs.
    const size_t companies = b.communication(), documents = b.plainPass(false), exclusive = b.plainPass(true);
    const size_t expected = static_cast<size_t>(kCompanies) * static_cast<size_t>(each);
    if (companies != kCompanies || documents != expected || exclusive != expected) {
      std::fprintf(stderr, "bench_taxfiles: la prova iniziale non \xE8 riuscita (%zu aziende, %zu documenti) %s\n",
                   companies, documents, b.problem.c_str());
      return 1;
    }
    const std::string n = "/" + std::to_string(expected);
    // Three iterations only, each paying an untimed restore of the whole folder.
    benchmark::RegisterBenchmark(("BM_multi_purpose_first" + n).c_str(), BM_multi_purpose_first)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_multi_purpose_repeat" + n).c_str(), BM_multi_purpose_repeat)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_reference_shared" + n).c_str(), BM_reference_shared)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_reference_exclusive" + n).c_str(), BM_reference_exclusive)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&collector);
    // Clears this size's cases so that the next size registers only its own names.
    benchmark::ClearRegisteredBenchmarks();
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int each : kSizes) {
    const std::string rows = std::to_string(kCompanies * each), n = "/" + rows, label = " (" + rows + " invoices)";
    collector.printRatio("multi-purpose communication, first run" + label, "BM_multi_purpose_first" + n,
                         "BM_reference_shared" + n);
    collector.printRatio("multi-purpose communication, first run over the exclusive pass" + label,
                         "BM_multi_purpose_first" + n, "BM_reference_exclusive" + n);
    collector.printRatio("multi-purpose communication, repeat" + label, "BM_multi_purpose_repeat" + n,
                         "BM_reference_shared" + n);
  }
  const double small = collector.wall("BM_multi_purpose_first/20000"), large = collector.wall("BM_multi_purpose_first/100000");
  if (small > 0) std::printf("figure: growth of the first run from 20,000 to 100,000 invoices %.2f\n", large / small);
  return 0;
}
