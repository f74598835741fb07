// The purchase invoice import over a file of 20,000 and of 100,000 invoice
// lines (to see the growth) of 1,000 suppliers already in the parties (each
// line a document of three rows: the supplier, the purchase, the VAT). Timed:
//   import: the file planned (every line read and checked, its document
//     and supplier looked up) and written, each document in its own write
//     under the journal's save lock;
// against the table engine appending the same rows, the table locked once
// and committed after each document. The journal is emptied, untimed,
// before each run. Ends with `ratio:` lines, one per size, and the growth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/support/table_folder.h"
#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/common/journal_row.h"
#include "books/company/pilot/pilot_source.h"
#include "books/importers/import_writer.h"
#include "books/importers/invoice_file_plan.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kSizes[] = {20000, 100000};
constexpr int kSuppliers = 1000;
constexpr int kYear = 2026;

std::string field(const std::string& s, size_t width) { return padRight(s, width).substr(0, width); }

// One invoice line of `lines`: number, date (in number order), supplier by
// VAT number, A and VAT in cents.
std::string invoiceLine(int i, int lines) {
  const int dayOfYear = i * 360 / lines;
  const Date d = Date::fromYmd(kYear, 1 + dayOfYear / 30, std::min(28, 1 + dayOfYear % 30));
  const std::string yymmdd = zeroPadded(kYear % 100, 2) + zeroPadded(d.month(), 2) + zeroPadded(d.day(), 2);
  const int64_t a = 10000 + i % 997;
  std::string l = zeroPadded(i + 1, 6) + " " + yymmdd + " " + field("FORNITORE " + std::to_string(i % kSuppliers), 30) +
                  " " + zeroPadded(a, 9) + " " + zeroPadded(a * 22 / 100, 9) + " " + zeroPadded(0, 9);
  l = field(l, 85) + zeroPadded(0, 9);
  l = field(l, 193) + zeroPadded(10000000000LL + i % kSuppliers, 11) + " A  " + yymmdd + " " + field("FORNITURA", 40);
  return l;
}

struct Bench {
  Runtime rt;
  benchmarks::TableFolder folder{rt, "import", std::to_string(kYear)};
  importers::SourceFile file;
  std::vector<importers::ImportDocument> rawDocuments;

  explicit Bench(int lines) {
    registerLanguageFunctions(rt);
    forms::registerMessageFunctions(rt);
    codeTable();
    suppliers();
    std::string bytes;
    for (int i = 0; i < lines; ++i) bytes += invoiceLine(i, lines) + "\r\n";
    file = importers::sourceLines("acquisti.txt", bytes, importers::ReadMode::StopAtBlankLine);
    open();
    rawDocuments = plan().plan.documents;
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  importers::ImportContext context() { return importers::ImportContext{rt, kYear, Date::fromYmd(kYear, 12, 31), "BEN", folder.dir().string() + "/"}; }

  void codeTable() {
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
  void suppliers() {
    data::netAprFile(rt, "ana");
    std::vector<data::FieldValues> parties;
    for (int s = 0; s < kSuppliers; ++s)
      parties.push_back({{"TIPO", Value::text("F")}, {"CODICE", Value::text(zeroPadded(s + 1, 6))},
                         {"RAGSOC", Value::text("FORNITORE " + std::to_string(s))},
                         {"PARIVA", Value::text(zeroPadded(10000000000LL + s, 11))}, {"AGGANC", Value::text("320101")}});
    (void)importers::writeParties(context(), parties);
    rt.service<dbf::WorkAreas>().closeAll();
  }
  void open() { data::netAprFile(rt, "semnet\xA7tabe\xA7mov\xA7" "ana"); }
  // The journal emptied: its files removed and made again by the open.
  void emptyJournal() {
    rt.service<dbf::WorkAreas>().closeAll();
    for (const char* ext : {".dbf", ".cdx"}) fs::remove(folder.dir() / (std::string("mov001") + ext));
    open();
  }

  importers::InvoicePlan plan() {
    importers::InvoiceSettings s;
    s.ledger = "320101";
    s.cash = "160201";
    s.firstCode = importers::nextPartyCode(area("ana"), common::PartyKind::Supplier);
    return importers::planInvoiceFile(context(), file, s, importers::tableLookups(rt), importers::partiesOfTables(rt));
  }
  int import() {
    const importers::InvoicePlan p = plan();
    return importers::writePlan(context(), p.plan).written;
  }
  // The same rows through the table engine alone.
  int rawAppend() {
    dbf::WorkArea& m = area("mov");
    m.lockFile();
    int documents = 0;
    for (const importers::ImportDocument& d : rawDocuments) {
      for (const common::JournalRecord& r : d.rows) {
        m.append(false);
        for (const auto& [name, value] : common::fieldValues(r)) m.put(m.fieldPos(name) - 1, value);
      }
      m.commit();
      ++documents;
    }
    m.unlock(0);
    return documents;
  }
};

Bench* bench = nullptr;

void BM_import_getacq(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench->emptyJournal();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench->import());
  }
}
void BM_reference_raw_append(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench->emptyJournal();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench->rawAppend());
  }
}

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int lines : kSizes) {
    Bench b(lines);
    bench = &b;
    // An import that writes nothing would measure nothing: check it first.
    b.emptyJournal();
    const int written = b.import();
    b.emptyJournal();
    const int raw = b.rawAppend();
    if (written != lines || raw != lines || b.rawDocuments.size() != static_cast<size_t>(lines)) {
      std::fprintf(stderr, "bench_import: la prova iniziale non \xE8 riuscita (%d documenti importati, %d aggiunti)\n",
                   written, raw);
      return 1;
    }
    kob::benchmarks::runSized(collector, lines,
                              {{"BM_import_getacq", BM_import_getacq, 1},
                               {"BM_reference_raw_append", BM_reference_raw_append, 1}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int lines : kSizes) {
    const std::string n = "/" + std::to_string(lines);
    collector.printRatio("import getacq/raw append (" + std::to_string(lines) + " lines)", "BM_import_getacq" + n,
                         "BM_reference_raw_append" + n);
  }
  const double small = collector.wall("BM_import_getacq/20000"), large = collector.wall("BM_import_getacq/100000");
  if (small > 0) std::printf("figure: growth of the import from 20,000 to 100,000 lines %.2f\n", large / small);
  return 0;
}
