// The journal book and the balance check over a year of 200,000 journal
// rows (and, to see the growth, of 40,000: the counts divided by five):
// 40,000 sales invoices of three rows (the customer, the revenue, the VAT)
// and 40,000 payments of two rows. Timed:
//   book on PDF: the journal book of the whole year printed to a PDF file,
//     against the same book printed to a text file;
//   balance check: the per-day totals and the unbalanced documents of the
//     year (the lines of the "quadra" print), against a plain C++ pass over
//     `mov` read through the table engine (every row's fields read once,
//     debit and credit summed per day and per document in std::maps), the
//     journal opened shared as the program opens it and, beside it,
//     exclusive.
// Ends with `ratio:` lines, one set per size, and the growth.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/ledgers/balance_check.h"
#include "books/ledgers/journal_book.h"
#include "books/ledgers/ledgers_module.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/os/desktop.h"
#include "tools/rescomp/layout_source.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/report/report_functions.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kSizes[] = {8000, 40000};  // invoices; rows are five times as many
constexpr int kYear = 2025;

struct Bench {
  Runtime rt;
  std::string container;  // the tables and the book's layouts
  benchmarks::TableFolder folder{rt, "journalbook", std::to_string(kYear)};

  const int invoices;

  explicit Bench(int invoiceCount) : invoices(invoiceCount) {
    registerLanguageFunctions(rt);
    forms::registerMessageFunctions(rt);
    report::registerReportFunctions(rt);
    ledgers::registerLedgers(rt);
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    addLayouts();
    setting("A000", "AZIENDA DI PROVA");
    setting("A100", "132");
    fill();
  }

  // The book's layouts added to the folder's container of tables.
  void addLayouts() {
    rescomp::ContainerWriter writer("KOB", "1.0");
    for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
      if (e.path().extension() == ".tab")
        writer.add("f" + e.path().stem().string(),
                   rescomp::TableSource::compile(benchmarks::TableFolder::readText(e.path()), e.path().string()),
                   e.path().string());
    for (const char* name : {"libgio", "libgio8"}) {
      const fs::path p = fs::path(KOB_SOURCE_DIR "/resources/layouts") / (std::string(name) + ".lay");
      writer.add(std::string("s") + name, rescomp::LayoutSource::compile(benchmarks::TableFolder::readText(p), p.string()),
                 p.string());
    }
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
  }
  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  void put(dbf::WorkArea& a, const char* f, const Value& v) { a.put(a.fieldPos(f) - 1, v); }

  void setting(const char* key, const char* descr) {
    data::netAprFile(rt, "tabe");
    dbf::WorkArea& t = area("tabe");
    t.append(false);
    put(t, "TIPO", Value::text(std::string(key, 1)));
    put(t, "CODICE", Value::text(std::string(key + 1)));
    put(t, "DESCR", Value::text(descr));
    t.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }

  void fill() {
    data::netAprFile(rt, "*mov");
    dbf::WorkArea& m = area("mov");
    auto row = [&](Date d, const char* type, const char* cls, const std::string& number, const char* letter,
                   const char* kind, const std::string& code, double debit, double credit) {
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
      put(m, "DESCR", Value::text("RIGA DI PROVA"));
    };
    for (int i = 0; i < invoices; ++i) {
      const Date d = Date::fromYmd(kYear, 1 + (i * 12) / invoices, 1 + i % 28);
      const std::string number = zeroPadded(i + 1, 6), customer = zeroPadded(1 + i % 5000, 6);
      const double taxable = 100.0 + (i % 997), vat = roundHalfAway(taxable * 0.22, 2);
      row(d, "V ", "V", number, "A", "C", customer, taxable + vat, 0);
      row(d, "V ", "V", number, "J", "G", "500101", 0, taxable);
      row(d, "V ", "V", number, "R", "G", "360101", 0, vat);
      row(d, "P ", "P", number, "A", "G", "160201", taxable + vat, 0);
      row(d, "P ", "P", number, "R", "C", customer, 0, taxable + vat);
    }
    m.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }

  std::string file(const char* name) const { return (folder.dir() / name).string(); }

  int book(const char* device) {
    return ledgers::printJournalBook(rt, 1, Date::fromYmd(kYear, 1, 1), Date::fromYmd(kYear, 12, 31),
                                     Value::text(device), file("libro"));
  }

  size_t check() {
    data::netAprFile(rt, "mov");
    ledgers::BalanceCheckRequest r;
    r.from = Date::fromYmd(kYear, 1, 1);
    r.to = Date::fromYmd(kYear, 12, 31);
    const size_t lines = ledgers::balanceCheckLines(rt, r).value_or(std::vector<std::string>{}).size();
    rt.service<dbf::WorkAreas>().closeAll();
    return lines;
  }

  // The plain pass over the year's journal, opened shared or exclusive.
  size_t plainPass(bool exclusive) {
    data::netAprFile(rt, exclusive ? "*mov" : "mov");
    dbf::WorkArea& m = area("mov");
    const int data = m.fieldPos("DATA") - 1, caus = m.fieldPos("CAUS") - 1, ndoc = m.fieldPos("NDOC") - 1,
              riga = m.fieldPos("RIGA") - 1, dare = m.fieldPos("DARE") - 1, avere = m.fieldPos("AVERE") - 1;
    std::map<std::string, std::pair<double, double>> days, documents;
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      const std::string letter = m.get(riga).textCopy();
      if (letter.find_first_of("BDHLP") != std::string::npos) continue;
      const std::string day = m.get(data).asDate().dtos();
      const double debit = m.get(dare).asNumber(), credit = m.get(avere).asNumber();
      auto& d = days[day];
      d.first += debit;
      d.second += credit;
      auto& doc = documents[day + m.get(caus).textCopy() + m.get(ndoc).textCopy()];
      doc.first += debit;
      doc.second += credit;
    }
    size_t unbalanced = 0;
    for (const auto& [key, sums] : documents) unbalanced += roundHalfAway(sums.first - sums.second, 2) != 0;
    rt.service<dbf::WorkAreas>().closeAll();
    return days.size() + unbalanced;
  }
};

Bench* bench = nullptr;

void BM_book_pdf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->book("pdf"));
}
void BM_book_text(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->book("txt"));
}
void BM_balance_check(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->check());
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
  for (const int invoices : kSizes) {
    Bench b(invoices);
    bench = &b;
    // A print or a check that fails would measure nothing: check them first.
    const bool printed = b.book("pdf") == 0 && fs::exists(b.file("libro") + ".pdf") && b.book("txt") == 0 &&
                         fs::exists(b.file("libro") + ".txt");
    const size_t lines = b.check();
    if (!printed || lines == 0) {
      std::fprintf(stderr, "bench_journalbook: la prova iniziale non \xE8 riuscita (%zu righe di controllo)\n", lines);
      return 1;
    }
    kob::benchmarks::runSized(collector, invoices * 5,
                              {{"BM_book_pdf", BM_book_pdf},
                               {"BM_book_text", BM_book_text},
                               {"BM_balance_check", BM_balance_check},
                               {"BM_reference_shared", BM_reference_shared},
                               {"BM_reference_exclusive", BM_reference_exclusive}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int invoices : kSizes) {
    const std::string n = "/" + std::to_string(invoices * 5), label = " (" + std::to_string(invoices * 5) + " rows)";
    collector.printRatio("journal book pdf/text" + label, "BM_book_pdf" + n, "BM_book_text" + n);
    collector.printRatio("balance check" + label, "BM_balance_check" + n, "BM_reference_shared" + n);
    collector.printRatio("balance check over the exclusive pass" + label, "BM_balance_check" + n,
                         "BM_reference_exclusive" + n);
  }
  const double small = collector.wall("BM_book_pdf/40000"), large = collector.wall("BM_book_pdf/200000");
  if (small > 0) std::printf("figure: growth of the journal book on PDF from 40,000 to 200,000 rows %.2f\n", large / small);
  return 0;
}
