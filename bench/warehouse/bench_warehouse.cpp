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
// Each write runs once on a fresh table. Run at that size and, to see the
// growth, at a fifth of it (1,000 notes, 100 customers, 1,000 articles,
// 40,000 stock rows); the tables are opened shared, as the program opens
// them. Ends with `ratio:` lines, one set per size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/sized_runs.h"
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

// Builds a company folder with the pilot code table and the articles, then times each warehouse
// operation against a plain engine or C++ counterpart at two sizes. Each scale has one `Bench`,
// which the benchmark functions reach through the global `bench` pointer. The write benchmarks
// empty `mag`, `mov` and `trs` untimed before each run. The prints read the invoices that the last
// deferred-invoicing run left behind, so they must come after it. The two stock benchmarks share
// one table built by `prepareStock`, which empties the ledgers again, so they must come last.
constexpr int kRowsPerNote = 10;
// Scale 1 gives 1,000 notes and scale 5 gives 5,000; `main` hard-codes the names ending in /1000
// and /5000 for the growth figure, so changing these values means changing those too.
constexpr int kScales[] = {1, 5};  // the counts below times the scale
constexpr int kYear = 2026;

// Zero-pads to six places, e.g. 42 -> "000042", so article, customer and document numbers compare
// as fixed-width text; only 0 to 999,999 give exactly six characters.
std::string code6(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%06d", n);
  return b;
}

// 5000 -> "5,000".
std::string thousands(int v) {
  // Inserts a comma every three digits counting from the right: "200000" (size 6) gets one at 3,
  // giving "200,000", then at = 0 ends the loop.
  std::string s = std::to_string(v);
  for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3) s.insert(static_cast<size_t>(at), ",");
  return s;
}

// Holds one scale: the runtime, the year's table folder and the counts that drive every generator.
// Constructing it registers the modules, writes the code table and the articles, and leaves the
// working tables open.
struct Bench {
  Runtime rt;
  // Lists the same "ftispdf" name that `printInvoices` uses as its layout.
  kob::benchmarks::TableFolder folder{rt, "warehouse", std::to_string(kYear), {"ftispdf"}};
  fs::path dir = folder.dir();

  // Set from the scale in the constructor (1,000, 100, 1,000 and 40,000 times the scale); `main`
  // recomputes the same figures for its labels, so the two must agree.
  const int notes, customers, articles, stockRows;

  explicit Bench(int scale)
      : notes(1000 * scale), customers(100 * scale), articles(1000 * scale), stockRows(40000 * scale) {
    journal::registerJournal(rt);
    warehouse::registerWarehouse(rt);
    report::registerReportFunctions(rt);
    // Any desktop open request is reported as done without starting anything, so the PDF print can
    // finish inside the benchmark.
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    // The code table is written and its area closed before the working set is opened, so the open
    // below sees it complete.
    writeCodes();
    data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "art\xA7lot\xA7trs\xA7mov\xA7mag\xA7" "afa");
    fillArticles();
  }
  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  // `fieldPos` is 1-based and returns 0 for a missing field (as `writeCodes` checks), while `put`
  // takes a 0-based index; this helper assumes the field exists.
  static void put(dbf::WorkArea& m, const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); }

  // The pilot company's code table: document types, VAT codes, accounts.
  void writeCodes() {
    std::string problem;
    // A parse problem is not checked; whatever rows were parsed are written.
    company::PilotRows rows = company::PilotSource::parse(company::shippedPilotCodes(), problem);
    data::netAprFile(rt, "tabe");
    dbf::WorkArea& t = area("tabe");
    for (const auto& row : rows.rows) {
      t.append(false);
      // Source columns that `tabe` lacks (fieldPos 0) are skipped, so the pilot source may carry
      // more fields than the table.
      for (size_t f = 0; f < rows.fields.size(); ++f)
        if (const int pos = t.fieldPos(rows.fields[f]); pos > 0) t.put(pos - 1, Value::text(row[f]));
    }
    t.commit();
    // Closing every area lets the constructor reopen `tabe` together with the other tables in one
    // call.
    rt.service<dbf::WorkAreas>().closeAll();
  }
  void fillArticles() {
    dbf::WorkArea& a = area("art");
    for (int i = 0; i < articles; ++i) {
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
      // The area is closed before its files are removed, so the open below finds no file and
      // creates the table empty rather than reusing an open handle.
      if (dbf::WorkArea* w = areas.find(alias)) areas.close(w->number());
      for (const char* ext : {".dbf", ".cdx"}) fs::remove(dir / (std::string(alias) + "001" + ext));
      data::getArea(rt, alias, false, false);
    }
  }

  // Spreads the notes over January to November: (i * 11) / notes runs 0..10 for i below notes, and
  // days stay within 1..28, so every date exists. With 1,000 notes, i = 999 gives month 1 + 10989
  // / 1000 = 11 and day 1 + 19 = 20.
  Date noteDate(int i) const { return Date::fromYmd(kYear, 1 + (i * 11) / notes, 1 + i % 28); }

  // Builds note i in the form the warehouse save takes. Its customer is 1 + i % customers, so each
  // customer gets notes / customers notes (10 at either size). Its ten goods rows run over
  // consecutive articles.
  warehouse::WarehouseWrite note(int i) {
    warehouse::WarehouseWrite w;
    w.key = {noteDate(i), "S ", code6(i + 1), 'S'};
    w.head.party = code6(1 + i % customers);
    w.head.payment = "001";
    w.head.refDate = w.key.date;
    for (int r = 0; r < kRowsPerNote; ++r) {
      warehouse::MagEditRow g;
      g.kind = "M";
      g.code = code6(1 + (i * kRowsPerNote + r) % articles);
      // Quantities cycle 1, 2, 3, 4, so a note's ten rows hold 23 pieces at 2.50, an amount of
      // 57.50. Summing the per-row VAT at 22% gives 12.65 (e.g. 3 x 2.50 = 7.50 with VAT 1.65).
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
    // Stops at the first note the save refuses, so the benchmark reports an error instead of
    // timing a partial run.
    for (int i = 0; i < notes; ++i)
      if (!warehouse::WarehouseSave::write(rt, note(i)).ok()) return false;
    return true;
  }
  // The same rows appended with the engine: head, goods, VAT.
  void appendNotes() {
    dbf::WorkArea& m = area("mag");
    for (int i = 0; i < notes; ++i) {
      const warehouse::WarehouseWrite w = note(i);
      // Writes one `mag` row; only goods rows set the back-reference fields, pointing at the note
      // itself.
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
      // The head is summed in Cents from the rows' own rounded amounts, so it matches the goods
      // rows exactly; for every note here the head debit is 57.50 + 12.65 = 70.15.
      Cents total, vat;
      for (const warehouse::MagEditRow& g : w.rows) {
        total += Cents::of(g.amount);
        vat += Cents::of(g.vat);
      }
      // Each note yields 12 rows: the customer head (A), ten goods rows (J) and the VAT row (R) on
      // 360101, the account `note()` sets as vatAccount.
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
  // Plans and writes the deferred run over every `S ` note of the year. It returns the number of
  // invoices written, or -1 on failure. The notes cycle over the customers, so one invoice per
  // customer is expected, which `BM_deferred_invoicing` checks.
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
    // The deferred run numbers invoices from 000001, one per customer, so the last one is
    // code6(customers).
    p.to = code6(customers);
    p.device = Value::text(device);
    p.file = (dir / "fatture").string();
    const warehouse::PrintOutcome out = warehouse::printDocuments(rt, p);
    return out.printed > 0 ? out.printed : -1;
  }

  // The stock rows over the articles (200,000 over 5,000 at the larger size).
  void appendStockRows() {
    dbf::WorkArea& m = area("mag");
    for (int i = 0; i < stockRows; ++i) {
      m.append(false);
      // Dates reuse `noteDate`, so the stock rows fall in the same months as the notes.
      put(m, "DATA", Value::date(noteDate(i % notes)));
      put(m, "CAUS", Value::text(i % 2 ? "S " : "CI"));
      put(m, "CDOC", Value::text(i % 2 ? "S" : "C"));
      put(m, "NDOC", Value::text(code6(i / 20 + 1)));
      put(m, "RIGA", Value::text(i % 2 ? "J" : "I"));
      put(m, "CONTIP", Value::text("M"));
      put(m, "CODICE", Value::text(code6(1 + i % articles)));
      put(m, "QUANT", Value::number(1 + i % 7, 11, 2));
      put(m, "NMAGAZ", Value::text("01"));
      m.unlock(0);
    }
    m.commit();
  }
  // The stock table, made once for both stock benchmarks.
  void prepareStock() {
    // Built once per `Bench`, so the second stock benchmark of a scale reuses the table the first
    // one made.
    if (stockReady) return;
    emptyLedgers();
    appendStockRows();
    stockReady = true;
  }
  bool stockReady = false;

  double stockOfAll() {
    double sum = 0;
    // Makes one `Stock::article` call per article code, 1 to articles; the sum is handed to
    // DoNotOptimize.
    for (int a = 1; a <= articles; ++a) sum += warehouse::Stock::article(rt, code6(a));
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
      // Only article rows (CONTIP M) count; a J row subtracts its quantity and any other letter
      // adds it.
      if (m.get(kind).textCopy() != "M") continue;
      const double q = m.get(quant).asNumber();
      stock[m.get(code).textCopy()] += m.get(riga).textCopy() == "J" ? -q : q;
    }
    // Returns the number of distinct articles rather than their totals, but the map is still
    // updated for every row.
    return stock.size();
  }
};

// Points at the `Bench` of the scale being run, the only way the benchmark functions reach it;
// `main` clears it before that `Bench` goes out of scope.
Bench* bench = nullptr;

void BM_save_notes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The emptying is outside the timed part, so every iteration starts from empty ledgers at no
    // cost to the measurement.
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
    // The notes are appended with the engine while timing is paused, so only the deferred run is
    // measured.
    bench->appendNotes();
    state.ResumeTiming();
    if (bench->invoice() != bench->customers) state.SkipWithError("deferred invoicing failed");
  }
}
void BM_range_print_pdf(benchmark::State& state) {
  // There is no setup here: the invoices come from the last `BM_deferred_invoicing` run of this
  // scale.
  for (auto _ : state)
    if (bench->printInvoices("pdf") != bench->customers) state.SkipWithError("range print failed");
}
void BM_range_print_text(benchmark::State& state) {
  for (auto _ : state)
    if (bench->printInvoices("txt") != bench->customers) state.SkipWithError("range print failed");
}
void BM_stock_calcgiacenza(benchmark::State& state) {
  // Runs outside the loop, so building 40,000 x scale stock rows is not timed.
  bench->prepareStock();
  for (auto _ : state) benchmark::DoNotOptimize(bench->stockOfAll());
}
void BM_stock_plain(benchmark::State& state) {
  bench->prepareStock();
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainStock());
}


using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int scale : kScales) {
    Bench b(scale);
    bench = &b;
    // Results are recorded under the benchmark name plus "/" and the note count, which is how the
    // ratio lines below look them up.
    kob::benchmarks::runSized(collector, b.notes,
                              {{"BM_save_notes", BM_save_notes, 1},
                               {"BM_append_notes", BM_append_notes, 1},
                               {"BM_deferred_invoicing", BM_deferred_invoicing, 1},
                               {"BM_range_print_pdf", BM_range_print_pdf},
                               {"BM_range_print_text", BM_range_print_text},
                               {"BM_stock_calcgiacenza", BM_stock_calcgiacenza},
                               {"BM_stock_plain", BM_stock_plain}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int scale : kScales) {
    // These must match the counts in `Bench`'s constructor, since they only rebuild the result
    // names and labels.
    const int notes = 1000 * scale, customers = 100 * scale, articles = 1000 * scale, rows = 40000 * scale;
    const std::string n = "/" + std::to_string(notes);
    auto count = [](int v) { return thousands(v); };
    collector.printRatio("saving " + count(notes) + " delivery notes of 10 rows", "BM_save_notes" + n,
                         "BM_append_notes" + n);
    collector.printRatio("deferred invoicing of " + count(notes) + " notes into " + count(customers) + " invoices",
                         "BM_deferred_invoicing" + n, "BM_append_notes" + n);
    collector.printRatio("range print of " + count(customers) + " invoices to PDF over text", "BM_range_print_pdf" + n,
                         "BM_range_print_text" + n);
    collector.printRatio("stock of " + count(articles) + " articles over " + count(rows) + " rows",
                         "BM_stock_calcgiacenza" + n, "BM_stock_plain" + n);
  }
  // Reads the wall times of the two sizes' save runs; the growth figure is printed only when the
  // small run recorded a time.
  const double small = collector.wall("BM_save_notes/1000"), large = collector.wall("BM_save_notes/5000");
  if (small > 0) std::printf("figure: growth of saving the notes from 1,000 to 5,000 %.2f\n", large / small);
  return 0;
}
