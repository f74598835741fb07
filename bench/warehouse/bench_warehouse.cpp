// The warehouse's writes and stock figures against the raw table engine:
//   saving 5,000 delivery notes of 10 goods rows through the warehouse
//     save (the all-or-nothing writer, its locks and checks), against
//     appending the same 60,000 rows (head, goods, VAT) with the engine;
//   the stock of each of 5,000 articles over 200,000 rows (CALCGIACENZA),
//     against one plain C++ pass over `mag` summing every article;
//   deferred invoicing of those 5,000 notes into 500 invoices (one run,
//     planned and written whole), against appending the same rows;
//   the print of those 500 invoices as one range to PDF, against the same
//     range to the text device.
// Each write runs once on a fresh table. Ends with `ratio:` lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/time_collector.h"
#include "books/company/pilot/pilot_source.h"
#include "books/journal/journal_module.h"
#include "books/warehouse/document_print.h"
#include "books/warehouse/document_transform.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_module.h"
#include "books/warehouse/warehouse_save.h"
#include "platform/dbf/work_areas.h"
#include "platform/os/desktop.h"
#include "vorlan/data/table_open.h"
#include "vorlan/report/report_functions.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kNotes = 5000;
constexpr int kRowsPerNote = 10;
constexpr int kCustomers = 500;
constexpr int kArticles = 5000;
constexpr int kStockRows = 200000;
constexpr int kYear = 2026;

std::string code6(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%06d", n);
  return b;
}

struct Bench {
  Runtime rt;
  kob::benchmarks::TableFolder folder{rt, "warehouse", std::to_string(kYear), {"ftispdf"}};
  fs::path dir = folder.dir();

  Bench() {
    journal::registerJournal(rt);
    warehouse::registerWarehouse(rt);
    report::registerReportFunctions(rt);
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    writeCodes();
    data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "art\xA7lot\xA7trs\xA7mov\xA7mag\xA7" "afa");
    fillArticles();
  }
  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  static void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }

  // The pilot company's code table: document types, VAT codes, accounts.
  void writeCodes() {
    std::string problem;
    company::PilotRows rows = company::PilotSource::parse(company::shippedPilotCodes(), problem);
    data::netAprFile(rt, "tabe");
    dbf::WorkArea& t = area("tabe");
    for (const auto& row : rows.rows) {
      t.append(false);
      for (size_t f = 0; f < rows.fields.size(); ++f)
        if (const int pos = t.fieldPos(rows.fields[f]); pos > 0) t.put(pos - 1, Value::text(row[f]));
    }
    t.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }
  void fillArticles() {
    dbf::WorkArea& a = area("art");
    for (int i = 0; i < kArticles; ++i) {
      a.append(false);
      put(a, "CODICE", Value::text(code6(i + 1)));
      put(a, "DENOMI", Value::text("ARTICOLO " + std::to_string(i + 1)));
      put(a, "CPARTV", Value::text("800101"));
      put(a, "CPARTA", Value::text("600101"));
    }
    a.commit();
  }
  // Empties `mag`, `mov` and `trs` between runs: their files removed, the
  // tables created again by the open.
  void emptyLedgers() {
    auto& areas = rt.service<dbf::WorkAreas>();
    for (const char* alias : {"mag", "mov", "trs"}) {
      if (dbf::WorkArea* w = areas.find(alias)) areas.close(w->number());
      for (const char* ext : {".dbf", ".cdx"}) fs::remove(dir / (std::string(alias) + "001" + ext));
      data::getArea(rt, alias, false, false);
    }
  }

  static Date noteDate(int i) { return Date::fromYmd(kYear, 1 + (i * 11) / kNotes, 1 + i % 28); }

  warehouse::WarehouseWrite note(int i) {
    warehouse::WarehouseWrite w;
    w.key = {noteDate(i), "S ", code6(i + 1), 'S'};
    w.head.party = code6(1 + i % kCustomers);
    w.head.payment = "001";
    w.head.refDate = w.key.date;
    for (int r = 0; r < kRowsPerNote; ++r) {
      warehouse::MagEditRow g;
      g.kind = "M";
      g.code = code6(1 + (i * kRowsPerNote + r) % kArticles);
      g.quantity = 1 + r % 4;
      g.price = 2.5;
      g.amount = Cents::of(g.quantity * g.price).amount();
      g.vatCode = " 22";
      g.vat = Cents::of(g.amount).percent(22).amount();
      w.rows.push_back(g);
    }
    w.vatAccount = "360101";
    w.ndVatAccount = "360102";
    return w;
  }

  bool saveNotes() {
    for (int i = 0; i < kNotes; ++i)
      if (!warehouse::WarehouseSave::write(rt, note(i)).ok()) return false;
    return true;
  }
  // The same rows appended with the engine: head, goods, VAT.
  void appendNotes() {
    dbf::WorkArea& m = area("mag");
    for (int i = 0; i < kNotes; ++i) {
      const warehouse::WarehouseWrite w = note(i);
      auto row = [&](const char* letter, const char* kind, const std::string& code, double qty, double debit,
                     double credit, double vat, bool reference) {
        m.append(false);
        put(m, "DATA", Value::date(w.key.date));
        put(m, "CAUS", Value::text("S "));
        put(m, "NDOC", Value::text(w.key.number));
        put(m, "CDOC", Value::text("S"));
        put(m, "RIGA", Value::text(letter));
        put(m, "CONTIP", Value::text(kind));
        put(m, "CODICE", Value::text(code));
        put(m, "CODPAG", Value::text("001"));
        put(m, "QUANT", Value::number(qty, 11, 2));
        put(m, "DARE", Value::number(debit, 12, 2));
        put(m, "AVERE", Value::number(credit, 12, 2));
        put(m, "IVA", Value::number(vat, 9, 2));
        put(m, "ALIQUO", Value::text(" 22"));
        put(m, "CLIFOR", Value::text("C" + w.head.party));
        if (reference) {
          put(m, "CAUSB", Value::text("S "));
          put(m, "NDOCB", Value::text(w.key.number));
          put(m, "DATAB", Value::date(w.key.date));
        }
        m.unlock(0);
      };
      Cents total, vat;
      for (const warehouse::MagEditRow& g : w.rows) {
        total += Cents::of(g.amount);
        vat += Cents::of(g.vat);
      }
      row("A", "C", w.head.party, 0, (total + vat).amount(), 0, 0, false);
      for (const warehouse::MagEditRow& g : w.rows) row("J", "M", g.code, g.quantity, 0, g.amount, g.vat, true);
      row("R", "G", "360101", 0, 0, vat.amount(), 0, false);
    }
    m.commit();
  }

  warehouse::TransformRequest deferred() const {
    warehouse::TransformRequest r;
    r.sourceType = "S ";
    r.from = Date::fromYmd(kYear, 1, 1);
    r.to = Date::fromYmd(kYear, 12, 31);
    r.targetType = "V ";
    r.firstNumber = "000001";
    r.date = Date::fromYmd(kYear, 12, 31);
    return r;
  }
  int invoice() {
    const warehouse::TransformRequest r = deferred();
    const warehouse::TransformResult out = warehouse::runTransform(rt, r, warehouse::suspendedDocuments(rt, r));
    return out.ok() ? out.count : -1;
  }

  // The invoices of the deferred run as one range, to `device`; the number
  // of documents printed, -1 when the print fails.
  int printInvoices(const char* device) {
    warehouse::DocumentPrint p;
    p.layout = "ftispdf";
    p.type = "V ";
    p.from = "000001";
    p.to = code6(kCustomers);
    p.device = Value::text(device);
    p.file = (dir / "fatture").string();
    const warehouse::PrintOutcome out = warehouse::printDocuments(rt, p);
    return out.printed > 0 ? out.printed : -1;
  }

  // 200,000 article rows over the 5,000 articles.
  void appendStockRows() {
    dbf::WorkArea& m = area("mag");
    for (int i = 0; i < kStockRows; ++i) {
      m.append(false);
      put(m, "DATA", Value::date(noteDate(i % kNotes)));
      put(m, "CAUS", Value::text(i % 2 ? "S " : "CI"));
      put(m, "CDOC", Value::text(i % 2 ? "S" : "C"));
      put(m, "NDOC", Value::text(code6(i / 20 + 1)));
      put(m, "RIGA", Value::text(i % 2 ? "J" : "I"));
      put(m, "CONTIP", Value::text("M"));
      put(m, "CODICE", Value::text(code6(1 + i % kArticles)));
      put(m, "QUANT", Value::number(1 + i % 7, 11, 2));
      put(m, "NMAGAZ", Value::text("01"));
      m.unlock(0);
    }
    m.commit();
  }
  // The stock table, made once for both stock benchmarks.
  void prepareStock() {
    if (stockReady) return;
    emptyLedgers();
    appendStockRows();
    stockReady = true;
  }
  bool stockReady = false;

  double stockOfAll() {
    double sum = 0;
    for (int a = 1; a <= kArticles; ++a) sum += warehouse::Stock::article(rt, code6(a));
    return sum;
  }
  // The plain pass: every article row's signed quantity, per article.
  size_t plainStock() {
    dbf::WorkArea& m = area("mag");
    const int kind = m.fieldPos("CONTIP") - 1, code = m.fieldPos("CODICE") - 1, quant = m.fieldPos("QUANT") - 1,
              riga = m.fieldPos("RIGA") - 1;
    std::map<std::string, double> stock;
    m.setOrder(0);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      if (m.get(kind).textCopy() != "M") continue;
      const double q = m.get(quant).asNumber();
      stock[m.get(code).textCopy()] += m.get(riga).textCopy() == "J" ? -q : q;
    }
    return stock.size();
  }
};

Bench* bench = nullptr;

void BM_save_notes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench->emptyLedgers();
    state.ResumeTiming();
    if (!bench->saveNotes()) state.SkipWithError("save refused");
  }
}
void BM_append_notes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench->emptyLedgers();
    state.ResumeTiming();
    bench->appendNotes();
  }
}
void BM_deferred_invoicing(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench->emptyLedgers();
    bench->appendNotes();
    state.ResumeTiming();
    if (bench->invoice() != kCustomers) state.SkipWithError("deferred invoicing failed");
  }
}
void BM_range_print_pdf(benchmark::State& state) {
  for (auto _ : state)
    if (bench->printInvoices("pdf") != kCustomers) state.SkipWithError("range print failed");
}
void BM_range_print_text(benchmark::State& state) {
  for (auto _ : state)
    if (bench->printInvoices("txt") != kCustomers) state.SkipWithError("range print failed");
}
void BM_stock_calcgiacenza(benchmark::State& state) {
  bench->prepareStock();
  for (auto _ : state) benchmark::DoNotOptimize(bench->stockOfAll());
}
void BM_stock_plain(benchmark::State& state) {
  bench->prepareStock();
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainStock());
}

BENCHMARK(BM_save_notes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_append_notes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_deferred_invoicing)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_range_print_pdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_range_print_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stock_calcgiacenza)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stock_plain)->Unit(benchmark::kMillisecond);

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Bench b;
  bench = &b;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  collector.printRatio("saving 5,000 delivery notes of 10 rows", "BM_save_notes", "BM_append_notes");
  collector.printRatio("deferred invoicing of 5,000 notes into 500 invoices", "BM_deferred_invoicing", "BM_append_notes");
  collector.printRatio("range print of 500 invoices to PDF over text", "BM_range_print_pdf", "BM_range_print_text");
  collector.printRatio("stock of 5,000 articles over 200,000 rows", "BM_stock_calcgiacenza", "BM_stock_plain");
  return 0;
}
