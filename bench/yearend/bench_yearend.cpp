// The year-end over a year of 200,000 journal rows (and, to see the growth,
// of 40,000: every count below divided by five): 40,000 sales invoices of
// 5,000 customers (three rows: the customer, the revenue, the VAT), 20,000
// of them paid by a payment of two rows referring to the invoice, 20,000
// cost entries of two rows; the result posted and every month frozen before
// timing. Timed:
//   closing: the closing entries of the year from the progressives (its
//     documents deleted again, untimed, after each run);
//   opening: the opening of the next year with the 20,000 unpaid invoices
//     carried forward as open items (the next year's empty journal put
//     back, untimed, before each run);
// against a plain C++ pass over the same journal read through the table
// engine (every row's fields read once, summed per account and per
// referenced invoice in std::maps), the journal opened shared as the
// program opens it and, beside it, exclusive. Ends with `ratio:` lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/balance/balance_module.h"
#include "books/company/pilot/pilot_source.h"
#include "books/journal/month_freeze.h"
#include "books/yearend/adjusting.h"
#include "books/yearend/closing.h"
#include "books/yearend/opening.h"
#include "books/yearend/yearend_module.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/resources/resource_file.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

// Builds two year folders of one company in a temporary directory and fills the first year's
// journal through the table engine. It posts the adjustments and freezes every month, then times
// the year-end closing and the next year's opening against a plain read of the same journal. Each
// scale has one `Bench`, reached through the global `bench` pointer. `main` first runs close, open
// and removal once as a check. The closing and the opening undo their own writes untimed, so every
// iteration sees the same two years.
constexpr int kScales[] = {1, 5};  // 40,000 and 200,000 journal rows

// Reads a whole file as bytes, for the table sources that are compiled into the resource
// container.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A confirmation that accepts every question, so the adjusting and opening steps run without
// waiting for an answer.
common::Confirm yes() {
  return [](const std::string&) { return true; };
}

struct Bench {
  Runtime rt;
  fs::path dir;
  std::string container;
  // Scale 1 gives 1,000 customers, 8,000 invoices and 4,000 cost entries: 24,000 invoice rows,
  // 8,000 rows for the 4,000 payments and 8,000 cost rows, the 40,000 rows the results are named
  // after.
  const int customers, invoices, costs;

  explicit Bench(int scale) : customers(1000 * scale), invoices(8000 * scale), costs(4000 * scale) {
    // The scale and the process id in the name keep two sizes, or two runs at once, from sharing a
    // folder; the destructor removes it.
    dir = fs::temp_directory_path() / ("kob_bench_yearend" + std::to_string(scale) + "_" + std::to_string(getpid()));
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    dbf::registerTableFunctions(rt);
    forms::registerMessageFunctions(rt);
    data::registerDataFunctions(rt);
    balance::registerBalance(rt);
    yearend::registerYearEnd(rt);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    // Every `.tab` source in the tree is compiled and added under "f" plus its stem. The finished
    // container is then started as the runtime's resources, so the tables open with the
    // definitions in those sources.
    for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
      if (e.path().extension() == ".tab")
        writer.add("f" + e.path().stem().string(), rescomp::TableSource::compile(readText(e.path()), e.path().string()),
                   e.path().string());
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
    // Company code 001 matches the az.001 folder that `folder()` builds.
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.settings().deleted = true;
    rt.settings().exact = true;
    rt.settings().autOrder = 1;
    // Both years get the same code table, chart (code, name and type only), open-items code and
    // customers, so the opening finds the next year ready.
    for (int y : {2025, 2026}) {
      fs::create_directories(folder(y));
      enter(y);
      pilot(std::string(company::shippedPilotCodes()), "tabe", {});
      pilot(std::string(company::shippedPilotChart()), "pdc", {"CODICE", "DENOMI", "TIPO"});
      setCode("A", "900", "   0SS");  // open items kept
      parties();
    }
    // The next year's journal is saved while still empty, before anything writes to it; only then
    // is the current year filled.
    enter(2026);
    keepEmptyJournal();
    enter(2025);
    fill();
  }
  ~Bench() {
    rt.service<dbf::WorkAreas>().closeAll();
    fs::remove_all(dir);
  }

  fs::path folder(int year) const { return dir / std::to_string(year) / "az.001"; }
  // Closes every area before switching, so no table of the other year stays open under the new
  // default path; CODAN carries the year.
  void enter(int year) {
    rt.service<dbf::WorkAreas>().closeAll();
    rt.settings().defaultPath = folder(year).string();
    rt.service<Variables>().setPublic("CODAN", Value::text(std::to_string(year)));
  }
  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  void put(dbf::WorkArea& a, const char* f, const Value& v) { a.put(a.fieldPos(f) - 1, v); }

  // An empty `only` writes every field the table has; otherwise just the listed fields are written
  // and the rest stay blank.
  void pilot(const std::string& source, const char* table, const std::vector<const char*>& only) {
    std::string problem;
    company::PilotRows rows = company::PilotSource::parse(source, problem);
    data::netAprFile(rt, table);
    dbf::WorkArea& t = area(table);
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      t.append(false);
      for (size_t f = 0; f < rows.fields.size(); ++f) {
        if (!only.empty() && std::find_if(only.begin(), only.end(), [&](const char* o) { return rows.fields[f] == o; }) ==
                                 only.end())
          continue;
        const int pos = t.fieldPos(rows.fields[f]);
        if (pos > 0) t.put(pos - 1, Value::text(rows.rows[r][f]));
      }
    }
    t.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }
  void setCode(const char* tipo, const char* code, const std::string& descr) {
    data::netAprFile(rt, "tabe");
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    // Searches order 1 for type plus code. When the code is absent a record is appended; otherwise
    // the found record is locked so its description can be rewritten.
    if (!t.seek(Value::text(std::string(tipo) + code), false, false) || !t.found()) {
      t.append(false);
      put(t, "TIPO", Value::text(tipo));
      put(t, "CODICE", Value::text(code));
    } else {
      t.lockRecord(t.recno(), false);
    }
    put(t, "DESCR", Value::text(descr));
    t.commit();
    t.unlock(0);
    rt.service<dbf::WorkAreas>().closeAll();
  }
  // Customers are numbered from 000001, of type C and all linked to account 120101; `fill()` picks
  // them as 1 + i % customers.
  void parties() {
    data::netAprFile(rt, "ana");
    dbf::WorkArea& a = area("ana");
    for (int c = 1; c <= customers; ++c) {
      a.append(false);
      put(a, "TIPO", Value::text("C"));
      put(a, "CODICE", Value::text(zeroPadded(c, 6)));
      put(a, "RAGSOC", Value::text("CLIENTE " + zeroPadded(c, 6)));
      put(a, "AGGANC", Value::text("120101"));
    }
    a.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }
  // The next year's journal, empty, kept aside to be put back.
  void keepEmptyJournal() {
    // Opening `mov` creates the empty table in the 2026 folder, and closing it before the copy
    // leaves its files complete.
    data::netAprFile(rt, "mov");
    rt.service<dbf::WorkAreas>().closeAll();
    fs::create_directories(dir / "empty");
    // Every file whose name starts with "mov" is copied, so index files go along with the table.
    for (const auto& e : fs::directory_iterator(folder(2026)))
      if (e.path().filename().string().rfind("mov", 0) == 0) fs::copy_file(e.path(), dir / "empty" / e.path().filename());
  }
  // All areas are closed first, so no open table points at the files being overwritten.
  void putBackEmptyJournal() {
    rt.service<dbf::WorkAreas>().closeAll();
    for (const auto& e : fs::directory_iterator(dir / "empty"))
      fs::copy_file(e.path(), folder(2026) / e.path().filename(), fs::copy_options::overwrite_existing);
  }

  void fill() {
    // The leading * opens the journal exclusive, as `plainPass(true)` does.
    data::netAprFile(rt, "*mov");
    dbf::WorkArea& m = area("mov");
    auto row = [&](Date d, const char* type, const char* cls, const std::string& number, const char* letter,
                   const char* kind, const std::string& code, double debit, double credit, Date ref = Date(),
                   const char* refType = "", const std::string& refNumber = "") {
      m.append(false);
      put(m, "DATA", Value::date(d));
      put(m, "CAUS", Value::text(type));
      put(m, "CDOC", Value::text(cls));
      put(m, "NDOC", Value::text(number));
      put(m, "RIGA", Value::text(letter));
      put(m, "CONTIP", Value::text(kind));
      put(m, "CODICE", Value::text(code));
      put(m, "DARE", Value::number(debit, 12, 2));
      put(m, "AVERE", Value::number(credit, 12, 2));
      put(m, "DDOCUM", Value::date(ref));
      put(m, "CDOCUM", Value::text(refType));
      put(m, "NDOCUM", Value::text(refNumber));
    };
    for (int i = 0; i < invoices; ++i) {
      // Invoices spread over twelve months ((i * 12) / invoices runs 0..11) and days 1..28.
      // Taxable is 100 to 1,096 from i % 997, and VAT is 22% rounded to cents. For i = 0: 1
      // January, number 000001, customer 000001, debit 122 on the customer, credits 100 on 500101
      // and 22 on 360101.
      const Date d = Date::fromYmd(2025, 1 + (i * 12) / invoices, 1 + i % 28);
      const std::string number = zeroPadded(i + 1, 6), customer = zeroPadded(1 + i % customers, 6);
      const double taxable = 100.0 + (i % 997), vat = roundHalfAway(taxable * 0.22, 2);
      row(d, "V ", "V", number, "A", "C", customer, taxable + vat, 0);
      row(d, "V ", "V", number, "J", "G", "500101", 0, taxable);
      row(d, "V ", "V", number, "R", "G", "360101", 0, vat);
      if (i % 2 == 0) {  // paid at the end of its month
        const Date paid = Date::fromYmd(2025, d.month(), 28);
        // Payment numbers run 1..invoices / 2. The customer row refers back to the invoice by
        // type, number and date, so only invoices with odd i stay unpaid as open items.
        const std::string p = zeroPadded(i / 2 + 1, 6);
        row(paid, "P ", "P", p, "A", "G", "160201", taxable + vat, 0);
        row(paid, "P ", "P", p, "R", "C", customer, 0, taxable + vat, d, "V ", number);
      }
    }
    for (int i = 0; i < costs; ++i) {
      const Date d = Date::fromYmd(2025, 1 + (i * 12) / costs, 2 + i % 26);
      // Cost entries continue the `P ` numbering after the payments (4,001 to 8,000 at scale 1),
      // so no number repeats. Each posts one amount, 50 to 150, to 600101 and 160201, on days 2 to
      // 27.
      const std::string number = zeroPadded(invoices / 2 + i + 1, 6);
      row(d, "P ", "P", number, "A", "G", "600101", 50.0 + (i % 101), 0);
      row(d, "P ", "P", number, "R", "G", "160201", 0, 50.0 + (i % 101));
    }
    m.commit();
    rt.service<dbf::WorkAreas>().closeAll();
    // The adjusting run for 31 December starts after the journal is closed and before the months
    // are frozen, with every question accepted.
    yearend::Adjusting(rt, Date::fromYmd(2025, 12, 31), yes()).result();
    rt.service<dbf::WorkAreas>().closeAll();
    freezeYear();
  }
  void freezeYear() {
    // The description of code G 000 is set to one twelve-character value for the freeze and to
    // another after it.
    setCode("G", "000", "NNNNNNNNNNNN");
    // The `prg` table is opened exclusive together with the tables the freeze reads.
    data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov\xA7*prg");
    auto& areas = rt.service<dbf::WorkAreas>();
    for (int month = 1; month <= 12; ++month) {
      // `prg` is selected again before each month, whatever the previous call left selected;
      // months are passed as "01" to "12".
      areas.select(area("prg").number());
      journal::MonthFreeze::freezeMonth(rt, zeroPadded(month, 2), false);
    }
    areas.closeAll();
    setCode("G", "000", "SSSSSSSSSSSS");
  }

  bool close() {
    enter(2025);
    // Every prompt of the closing is answered yes, and all areas are closed afterwards, so the
    // next step starts with no table open.
    const bool done = yearend::Closing(rt, false).run([](const std::string&, bool) { return true; }).ok();
    rt.service<dbf::WorkAreas>().closeAll();
    return done;
  }
  bool removeClosing() {
    enter(2025);
    // Deletes the closing's documents from 2025, so the next closing or opening starts from the
    // unclosed year.
    const bool done = yearend::Closing(rt, false).removeEntries(false).ok();
    rt.service<dbf::WorkAreas>().closeAll();
    return done;
  }
  bool open() {
    enter(2026);
    const bool done = yearend::Opening(rt, yes()).run().ok();
    rt.service<dbf::WorkAreas>().closeAll();
    return done;
  }
  // How many open-item rows the next year holds.
  int carried() {
    // `main` expects invoices / 2 rows here, one per unpaid invoice (4,000 at scale 1).
    enter(2026);
    data::netAprFile(rt, "mov");
    int n = 0;
    dbf::WorkArea& m = area("mov");
    for (m.goTop(); !m.eof(); m.skip(1)) n += m.text("RIGA") == "L";
    rt.service<dbf::WorkAreas>().closeAll();
    return n;
  }

  // The plain pass over the year's journal, opened shared or exclusive.
  size_t plainPass(bool exclusive) {
    enter(2025);
    data::netAprFile(rt, exclusive ? "*mov" : "mov");
    dbf::WorkArea& m = area("mov");
    // Field positions are resolved once, outside the loop, and converted to 0-based indexes.
    const int data = m.fieldPos("DATA") - 1, caus = m.fieldPos("CAUS") - 1, ndoc = m.fieldPos("NDOC") - 1,
              riga = m.fieldPos("RIGA") - 1, kind = m.fieldPos("CONTIP") - 1, code = m.fieldPos("CODICE") - 1,
              dare = m.fieldPos("DARE") - 1, avere = m.fieldPos("AVERE") - 1, cdocum = m.fieldPos("CDOCUM") - 1,
              ndocum = m.fieldPos("NDOCUM") - 1, ddocum = m.fieldPos("DDOCUM") - 1;
    std::map<std::string, std::pair<double, double>> accounts;
    std::map<std::string, double> items;
    m.setOrder(1);
    // Reads every field of each row whether or not it is summed, so the pass pays for a full read
    // of the journal.
    for (m.goTop(); !m.eof(); m.skip(1)) {
      (void)m.get(data);
      (void)m.get(caus);
      (void)m.get(ndoc);
      (void)m.get(riga);
      // Sums debit and credit per account, keyed by the kind letter followed by the code.
      auto& a = accounts[m.get(kind).textCopy() + m.get(code).textCopy()];
      a.first += m.get(dare).asNumber();
      a.second += m.get(avere).asNumber();
      const std::string ref = m.get(cdocum).textCopy() + m.get(ndocum).textCopy();
      // Rows with a non-blank reference type and number add debit plus credit to the item keyed by
      // type, number and date.
      if (!trimRight(ref).empty()) items[ref + m.get(ddocum).asDate().dtos()] += m.get(dare).asNumber() + m.get(avere).asNumber();
    }
    rt.service<dbf::WorkAreas>().closeAll();
    // Returns the size of both maps so the work feeds DoNotOptimize.
    return accounts.size() + items.size();
  }
};

Bench* bench = nullptr;

void BM_closing(benchmark::State& state) {
  for (auto _ : state) {
    // Only the closing is timed; its documents are removed untimed, so every run closes the same
    // year.
    benchmark::DoNotOptimize(bench->close());
    state.PauseTiming();
    bench->removeClosing();
    state.ResumeTiming();
  }
}
void BM_opening_open_items(benchmark::State& state) {
  // The opening needs a closed year, so the closing runs once before the loop and is removed after
  // it.
  bench->close();
  for (auto _ : state) {
    state.PauseTiming();
    // The next year's journal is put back empty before each opening, outside the timed part.
    bench->putBackEmptyJournal();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench->open());
  }
  bench->removeClosing();
}
void BM_reference_shared(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(false));
}
void BM_reference_exclusive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(true));
}

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int scale : kScales) {
    Bench b(scale);
    bench = &b;
    // A run that fails would measure nothing: check both first.
    const bool closed = b.close(), opened = closed && b.open();
    // With the closing and opening done, the unpaid half of the invoices must have been carried:
    // 4,000 rows at scale 1.
    const int items = b.carried();
    // The closing is removed after the check, so the benchmarks start from an unclosed year. Any
    // failure ends the program with status 1 and prints the carried count to stderr.
    if (!closed || !opened || items != b.invoices / 2 || !b.removeClosing()) {
      std::fprintf(stderr, "bench_yearend: la prova iniziale non \xE8 riuscita (%d partite riportate)\n", items);
      return 1;
    }
    // Results are named after the nominal row count, 40,000 times the scale, which the ratio names
    // below rebuild.
    kob::benchmarks::runSized(collector, 40000 * scale,
                              {{"BM_closing", BM_closing},
                               {"BM_opening_open_items", BM_opening_open_items},
                               {"BM_reference_shared", BM_reference_shared},
                               {"BM_reference_exclusive", BM_reference_exclusive}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int scale : kScales) {
    // Each operation is compared with both the shared and the exclusive plain pass of the same
    // size.
    const std::string rows = std::to_string(40000 * scale), n = "/" + rows, label = " (" + rows + " rows)";
    collector.printRatio("closing" + label, "BM_closing" + n, "BM_reference_shared" + n);
    collector.printRatio("closing over the exclusive pass" + label, "BM_closing" + n, "BM_reference_exclusive" + n);
    collector.printRatio("opening with open items" + label, "BM_opening_open_items" + n, "BM_reference_shared" + n);
    collector.printRatio("opening with open items over the exclusive pass" + label, "BM_opening_open_items" + n,
                         "BM_reference_exclusive" + n);
  }
  // The keys hard-code the two sizes from kScales; the figure is printed only when the small run
  // recorded a time.
  const double small = collector.wall("BM_opening_open_items/40000"), large = collector.wall("BM_opening_open_items/200000");
  if (small > 0) std::printf("figure: growth of the opening from 40,000 to 200,000 rows %.2f\n", large / small);
  return 0;
}
