// The stock situation over a year of 200,000 warehouse rows (50,000
// documents of four rows: the party, two article rows, the VAT row) of
// 5,000 articles, and, to see the growth, of 40,000 rows (10,000
// documents of 1,000 articles), against a plain C++ pass over the same table read through
// the table engine. The warehouse table `mag` is opened shared, as the
// program opens it; the tables the situation writes, exclusive. Timed:
//   situation, all months open: every row read from `mag` into the totals,
//     `mrs`, `mrd` and `mrt` written with the valuation;
//   situation, all months frozen: the same from the monthly progressives
//     `mrg` and `mrm` (each month frozen once before timing).
// The plain pass reads the fields the situation reads of every row and
// sums them per article and party in std::maps, `mag` opened shared and,
// beside it, exclusive. Ends with `ratio:` lines, one set per size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/stock/situation.h"
#include "books/stock/warehouse_freeze.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/resources/resource_file.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kSizes[] = {10000, 50000};  // documents; rows are four times as many

struct Bench {
  Runtime rt;
  kob::benchmarks::TableFolder folder{rt, "stock", "2026"};

  const int documents, articles;  // one article for every ten documents

  explicit Bench(int documentCount) : documents(documentCount), articles(documentCount / 10) {
    data::netAprFile(rt, "*mag");
    fill();
    rt.service<dbf::WorkAreas>().closeAll();
    openTables();
  }
  void openTables() { data::netAprFile(rt, "tabe\xA7" "ana\xA7mag\xA7*mrg\xA7*mrm\xA7*mrs\xA7*mrd\xA7*mrt"); }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }

  void fill() {
    dbf::WorkArea& m = area("mag");
    char number[8], article[8];
    for (int i = 0; i < documents; ++i) {
      const bool sale = i % 2 == 1;
      const Date d = Date::fromYmd(2026, 1 + (i * 12) / documents, 1 + i % 28);
      std::snprintf(number, sizeof number, "%06d", i / 2 + 1);
      auto row = [&](const char* letter, const char* kind, const char* code, double qty, double debit, double credit) {
        m.append(false);
        put(m, "DATA", Value::date(d));
        put(m, "CAUS", Value::text(sale ? "V " : "A "));
        put(m, "CDOC", Value::text(sale ? "V" : "A"));
        put(m, "NDOC", Value::text(number));
        put(m, "RIGA", Value::text(letter));
        put(m, "CONTIP", Value::text(kind));
        put(m, "CODICE", Value::text(code));
        put(m, "CLIFOR", Value::text(sale ? "C000001" : "F000002"));
        put(m, "QUANT", Value::number(qty, 11, 2));
        put(m, "DARE", Value::number(debit, 12, 2));
        put(m, "AVERE", Value::number(credit, 12, 2));
      };
      const double a = 10.0 + (i % 97), b = 5.0 + (i % 13), vat = 0.22 * (a + b) * (sale ? 1.2 : 1.0);
      const double va = sale ? a * 1.2 : a, vb = sale ? b * 1.2 : b, tax = static_cast<double>(Cents::of(vat).count()) / 100;
      const double total = static_cast<double>(Cents::of(va + vb + tax).count()) / 100;
      const double qa = 1 + i % 5, qb = 1 + i % 3;
      std::snprintf(article, sizeof article, "A%05d", (2 * i) % articles);
      const std::string first = article;
      std::snprintf(article, sizeof article, "A%05d", (2 * i + 1) % articles);
      if (sale) {
        row("A", "C", "000001", 0, total, 0);
        row("R", "M", first.c_str(), qa, 0, va);
        row("R", "M", article, qb, 0, vb);
        row("J", "G", "170101", 0, 0, static_cast<double>(Cents::of(total - va - vb).count()) / 100);
      } else {
        row("A", "F", "000002", 0, 0, total);
        row("R", "M", first.c_str(), qa * 2, va, 0);
        row("R", "M", article, qb * 2, vb, 0);
        row("I", "G", "170102", 0, static_cast<double>(Cents::of(total - va - vb).count()) / 100, 0);
      }
    }
    m.commit();
  }

  bool situation(const std::string& flags) {
    return stock::StockSituation::build(rt, Date::fromYmd(2026, 1, 1), Date::fromYmd(2026, 12, 31), flags).ok();
  }
  bool freezeAll() {
    for (int m = 1; m <= 12; ++m)
      if (!stock::WarehouseFreeze::freeze(rt, 2026, m).ok()) return false;
    return true;
  }

  // The plain pass: the fields the situation reads, summed per article and
  // party, `mag` opened shared or exclusive on its own.
  size_t plainPass(bool exclusive) {
    rt.service<dbf::WorkAreas>().closeAll();
    data::netAprFile(rt, exclusive ? "*mag" : "mag");
    dbf::WorkArea& m = area("mag");
    const int data = m.fieldPos("DATA") - 1, cdoc = m.fieldPos("CDOC") - 1, riga = m.fieldPos("RIGA") - 1,
              caus = m.fieldPos("CAUS") - 1, kind = m.fieldPos("CONTIP") - 1, code = m.fieldPos("CODICE") - 1,
              sub = m.fieldPos("SCONTO") - 1, party = m.fieldPos("CLIFOR") - 1, quant = m.fieldPos("QUANT") - 1,
              dare = m.fieldPos("DARE") - 1, avere = m.fieldPos("AVERE") - 1;
    std::map<std::string, double> accounts, parties;
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      (void)m.get(data);
      (void)m.get(cdoc);
      (void)m.get(riga);
      (void)m.get(caus);
      const std::string key = m.get(kind).textCopy() + m.get(code).textCopy() + m.get(sub).textCopy();
      const double amount = m.get(dare).asNumber() - m.get(avere).asNumber() + m.get(quant).asNumber();
      accounts[key] += amount;
      parties[m.get(code).textCopy() + m.get(party).textCopy()] += amount;
    }
    rt.service<dbf::WorkAreas>().closeAll();
    return accounts.size() + parties.size();
  }
};

Bench* bench = nullptr;

void BM_situation_open(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->situation("NNNNNNNNNNNN"));
}
void BM_situation_frozen(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->situation("SSSSSSSSSSSS"));
}
// The plain pass, the situation's tables opened again (untimed) after it.
void plainPasses(benchmark::State& state, bool exclusive) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench->plainPass(exclusive));
    state.PauseTiming();
    bench->openTables();
    state.ResumeTiming();
  }
}
void BM_reference_shared(benchmark::State& state) { plainPasses(state, false); }
void BM_reference_exclusive(benchmark::State& state) { plainPasses(state, true); }

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int documents : kSizes) {
    Bench b(documents);
    bench = &b;
    // A run that fails would measure nothing: check both first.
    if (!b.situation("NNNNNNNNNNNN") || !b.freezeAll() || !b.situation("SSSSSSSSSSSS")) {
      std::fprintf(stderr, "bench_stock: la prova iniziale non \xE8 riuscita\n");
      return 1;
    }
    kob::benchmarks::runSized(collector, documents * 4,
                              {{"BM_situation_open", BM_situation_open},
                               {"BM_situation_frozen", BM_situation_frozen},
                               {"BM_reference_shared", BM_reference_shared},
                               {"BM_reference_exclusive", BM_reference_exclusive}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int documents : kSizes) {
    const std::string n = "/" + std::to_string(documents * 4), label = " (" + std::to_string(documents * 4) + " rows)";
    collector.printRatio("stock situation, all months open" + label, "BM_situation_open" + n, "BM_reference_shared" + n);
    collector.printRatio("stock situation, all months open, over the exclusive pass" + label, "BM_situation_open" + n,
                         "BM_reference_exclusive" + n);
    collector.printRatio("stock situation, all months frozen" + label, "BM_situation_frozen" + n,
                         "BM_reference_shared" + n);
  }
  const double small = collector.wall("BM_situation_open/40000"), large = collector.wall("BM_situation_open/200000");
  if (small > 0) std::printf("figure: growth of the open situation from 40,000 to 200,000 rows %.2f\n", large / small);
  return 0;
}
