// The invoice-data communication of a year of 100,000 invoices (one VAT
// row each, half sales and half purchases) with 5,000 foreign
// counterparts: the VAT rows read through the table engine and totalled
// (DfJournal::rows), the counterparts looked up and the files built
// (DatiFattura::build, nothing stored), against a plain C++ pass over the
// same rows of `mov` read through the table engine, summed per counterpart
// in a std::map. Ends with a `ratio:` line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/time_collector.h"
#include "books/vatcomm/df_journal.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/resources/resource_file.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kInvoices = 100000, kParties = 5000;

Value commonPath(Runtime& rt, Args& a) {
  return Value::text(rt.settings().defaultPath + "/" + (a[0].isText() ? a[0].textCopy() : std::string()));
}

struct Bench {
  Runtime rt;
  kob::benchmarks::TableFolder folder{rt, "vatcomm", "2026"};

  Bench() {
    registerLanguageFunctions(rt);
    forms::registerMessageFunctions(rt);
    rt.functions().add("COMMONDATAPATH", commonPath);
    data::netAprFile(rt, "tabe\xA7studio\xA7" "com\xA7" "ana\xA7*mov");
    fill();
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  static void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }

  void record(const char* alias, std::initializer_list<std::pair<const char*, Value>> fields) {
    dbf::WorkArea& a = area(alias);
    a.append(false);
    for (const auto& [f, v] : fields) put(a, f, v);
  }

  void fill() {
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("002")}, {"DESCR", Value::text("01234567897")}});
    record("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("001")}, {"DESCR", Value::text("VIA ROMA 1")},
                    {"FILLER", Value::text("F205  20100")}});
    record("com", {{"CODICE", Value::text("F205")}, {"COMUNE", Value::text("MILANO")}, {"PROVINCIA", Value::text("MI")}});
    record("com", {{"CODICE", Value::text("Z110")}, {"COMUNE", Value::text("FRANCIA")}, {"CODNAZ", Value::text("FR")}});
    char code[8];
    for (int i = 0; i < kParties; ++i)
      for (const char* kind : {"C", "F"}) {
        std::snprintf(code, sizeof code, "%06d", i + 1);
        record("ana", {{"TIPO", Value::text(kind)}, {"CODICE", Value::text(code)},
                       {"RAGSOC", Value::text(std::string("CONTROPARTE ") + code)}, {"INDIRI", Value::text("RUE 1")},
                       {"LOCALITA", Value::text("PARIS")}, {"CODCOM", Value::text("Z110")}, {"NAZION", Value::text("FR")},
                       {"PARIVA", Value::text(std::string("12345") + code)}});
      }
    area("tabe").commit();
    area("com").commit();
    area("ana").commit();
    dbf::WorkArea& m = area("mov");
    char number[8];
    for (int i = 0; i < kInvoices; ++i) {
      const bool sale = i % 2 == 0;
      std::snprintf(number, sizeof number, "%06d", i / 2 + 1);
      std::snprintf(code, sizeof code, "%06d", i % kParties + 1);
      const double a = 100.0 + (i % 997);
      m.append(false);
      put(m, "DATA", Value::date(Date::fromYmd(2026, 1 + (i * 12) / kInvoices, 1 + i % 28)));
      put(m, "CAUS", Value::text(sale ? "V " : "A "));
      put(m, "CDOC", Value::text(sale ? "V" : "A"));
      put(m, "NDOC", Value::text(number));
      put(m, "RIGA", Value::text(sale ? "J" : "I"));
      put(m, "CONTIP", Value::text("G"));
      put(m, "CODICE", Value::text("600101"));
      put(m, sale ? "AVERE" : "DARE", Value::number(a, 12, 2));
      put(m, "IVA", Value::number(a * 0.22, 9, 2));
      put(m, "ALIQUO", Value::text(" 22  "));
      put(m, "DESCR", Value::text(std::string(sale ? "C" : "F") + code));
    }
    m.commit();
  }

  size_t communication() {
    vatcomm::DfJournal journal(rt);
    const std::vector<vatcomm::DftRow> rows = journal.rows(2026, 1, 12);
    vatcomm::DfSources sources = journal.sources(2026, '1', true, {});
    sources.firstProgressive = [](char) { return 1; };
    const vatcomm::DfResult r = vatcomm::DatiFattura::build(rows, journal.company(), 2026, '1', sources);
    size_t bytes = 0;
    for (const vatcomm::DfFile& f : r.files) bytes += f.xml.size();
    if (!r.ok()) problem = r.message;
    return r.ok() ? bytes : 0;
  }

  std::string problem;  // why the communication was refused

  size_t plainPass() {
    dbf::WorkArea& m = area("mov");
    const int riga = m.fieldPos("RIGA") - 1, descr = m.fieldPos("DESCR") - 1, dare = m.fieldPos("DARE") - 1,
              avere = m.fieldPos("AVERE") - 1, iva = m.fieldPos("IVA") - 1;
    std::map<std::string, double> sums;
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      const std::string letter = m.get(riga).textCopy();
      if (letter != "I" && letter != "J") continue;
      sums[m.get(descr).textCopy().substr(0, 7)] += m.get(dare).asNumber() + m.get(avere).asNumber() + m.get(iva).asNumber();
    }
    return sums.size();
  }
};

Bench* bench = nullptr;

void BM_invoice_data(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->communication());
}
void BM_reference_plain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass());
}

BENCHMARK(BM_invoice_data)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_reference_plain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Bench b;
  bench = &b;
  const size_t bytes = b.communication(), parties = b.plainPass();
  if (bytes == 0 || parties != kParties) {  // sales on odd codes, purchases on even ones
    std::fprintf(stderr, "bench_vatcomm: la prova iniziale non \xE8 riuscita (%zu byte, %zu controparti) %s\n", bytes,
                 parties, b.problem.c_str());
    return 1;
  }
  kob::benchmarks::TimeCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  const double ref = collector.times["BM_reference_plain"];
  if (ref > 0) std::printf("ratio: invoice-data communication %.2f\n", collector.times["BM_invoice_data"] / ref);
  return 0;
}
