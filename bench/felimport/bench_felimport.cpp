// The import of issued e-invoices from a zip package, at two sizes (2,000
// and 10,000 invoices; the environment variable KOB_BENCH_INVOICES names
// one size instead): one real invoice file of the shared test data with its
// number, its sending key, its date and its buyer changed (500 customers),
// packed once in the set-up. Timed:
//   import: the package unpacked into memory, the analysis and the import
//     pass of the issued e-invoices on an empty company (customers, journal
//     documents, register records, files moved to the done folder); the
//     company's empty tables put back, untimed, before each run;
// against a pass that only unpacks the same package and parses each file
// with libxml2. Ends with a `ratio:` line per size and the growth.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/table_folder.h"
#include "bench/support/time_collector.h"
#include "books/company/pilot/pilot_source.h"
#include "books/einvoice/einvoice_module.h"
#include "books/felimport/felimport_module.h"
#include "books/felimport/file_selection.h"
#include "books/felimport/sales_import.h"
#include "books/felimport/zip_unpack.h"
#include "books/journal/journal_module.h"
#include "books/masterdata/masterdata_module.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/util/register.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kCustomers = 500;
constexpr const char* kSeller = "02780790107";  // the issuer of the shared file
constexpr const char* kSource = KOB_SOURCE_DIR "/../shared/testdata/fatturapa/received/IT01234567890_FPR04.xml";
constexpr const char* kTables = "semnet\xA7pdc\xA7" "com\xA7tabe\xA7" "fel\xA7" "ana\xA7mov";

void replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// Invoice `n` (1-based) of `count`: number n, sending key n, a day of 2026,
// one of the customers by fiscal code.
std::string invoice(const std::string& model, int n, int count) {
  std::string x = model;
  replace(x, "<ProgressivoInvio>00001<", "<ProgressivoInvio>" + zeroPadded(n, 5) + "<");
  replace(x, "<Data>2019-02-15 </Data>", "<Data>2026-" + zeroPadded(1 + (n - 1) * 12 / count, 2) + "-" +
                                             zeroPadded(1 + n % 28, 2) + "</Data>");
  replace(x, "<Numero>123</Numero>", "<Numero>" + std::to_string(n) + "</Numero>");
  replace(x, "<CodiceFiscale>03533590174<", "<CodiceFiscale>0353359" + zeroPadded(n % kCustomers, 4) + "<");
  return x;
}

struct Bench {
  const int invoices;
  Runtime rt;
  benchmarks::TableFolder folder{rt, "felimport" + std::to_string(invoices), "2026"};
  fs::path zip, done, empty;

  explicit Bench(int count) : invoices(count) {
    rt.functions().add("COMMONDATAPATH", [](Runtime& r, Args& a) {
      return Value::text(r.settings().defaultPath + "/" + (a[0].isText() ? a[0].textCopy() : std::string()));
    });
    util::registerUtilFunctions(rt);
    forms::registerMessageFunctions(rt);
    masterdata::registerMasterData(rt);
    journal::registerJournal(rt);
    einvoice::registerEinvoice(rt);
    felimport::registerFelImport(rt);
    rt.settings().memoBlockSize = 1024;
    pilot(std::string(company::shippedPilotCodes()), "tabe");
    pilot(std::string(company::shippedPilotChart()), "pdc");
    setCompanyVat();
    done = folder.dir() / "done";
    empty = folder.dir() / "empty";
    zip = folder.dir() / "package.zip";
    fs::create_directories(done);
    keepEmptyTables();
    writePackage();
  }

  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  void put(dbf::WorkArea& a, const char* f, const std::string& v) { a.put(a.fieldPos(f) - 1, Value::text(v)); }

  void pilot(const std::string& source, const char* table) {
    std::string problem;
    company::PilotRows rows = company::PilotSource::parse(source, problem);
    data::netAprFile(rt, table);
    dbf::WorkArea& t = area(table);
    for (const auto& row : rows.rows) {
      t.append(false);
      for (size_t f = 0; f < rows.fields.size(); ++f)
        if (t.fieldPos(rows.fields[f]) > 0) put(t, rows.fields[f].c_str(), row[f]);
    }
    t.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }
  void setCompanyVat() {
    data::netAprFile(rt, "tabe");
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    if (t.seek(Value::text("A002"), false, false) && t.found()) {
      t.lockRecord(t.recno(), false);
    } else {
      t.append(false);
      put(t, "TIPO", "A");
      put(t, "CODICE", "002");
    }
    put(t, "DESCR", kSeller);
    t.commit();
    t.unlock(0);
    rt.service<dbf::WorkAreas>().closeAll();
  }
  // The tables the import writes, empty, kept aside to be put back.
  void keepEmptyTables() {
    data::netAprFile(rt, kTables);
    rt.service<dbf::WorkAreas>().closeAll();
    fs::create_directories(empty);
    for (const auto& e : fs::directory_iterator(folder.dir())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("mov", 0) == 0 || name.rfind("fel", 0) == 0 || name.rfind("ana", 0) == 0)
        fs::copy_file(e.path(), empty / name);
    }
  }
  void putBackEmptyTables() {
    rt.service<dbf::WorkAreas>().closeAll();
    for (const auto& e : fs::directory_iterator(empty))
      fs::copy_file(e.path(), folder.dir() / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::remove_all(done);
    fs::create_directories(done);
  }
  void writePackage() {
    const std::string model = benchmarks::TableFolder::readText(kSource);
    zipFile z = zipOpen64(zip.c_str(), APPEND_STATUS_CREATE);
    for (int n = 1; n <= invoices; ++n) {
      const std::string name = std::string("IT") + kSeller + "_" + zeroPadded(n, 5) + ".xml",
                        x = invoice(model, n, invoices);
      zip_fileinfo info{};
      zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
      zipWriteInFileInZip(z, x.data(), static_cast<unsigned>(x.size()));
      zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
  }

  // The package imported as the menu entry does it; the invoices imported.
  int importPass() {
    files::FileSystem& files = rt.service<files::FileSystem>();
    felimport::ZipUnpack::unpack(rt, zip.string(), "mem:");
    int imported = 0;
    if (data::netAprFile(rt, kTables)) {
      felimport::SalesImport importer(rt, {"mem:", done.string() + "/", kSeller, "", 2026});
      const felimport::SalesAnalysis a = importer.analyse(felimport::FileSelection::invoiceFiles(rt, "mem:"));
      felimport::SalesOptions o;
      o.setup.revenue = "500101";
      o.setup.vatAccount = "360101";
      o.setup.user = "001";
      imported = importer.import(a.entries, o, [](const std::string&) { return false; }).imported;
    }
    rt.service<dbf::WorkAreas>().closeAll();
    files.eraseMatching("mem:", "*.xml");
    return imported;
  }

  // The same package unpacked and every file parsed with libxml2; the
  // files parsed.
  int parsePass() {
    int count = 0;
    unzFile u = unzOpen64(zip.c_str());
    std::string bytes;
    for (int r = unzGoToFirstFile(u); r == UNZ_OK; r = unzGoToNextFile(u)) {
      unz_file_info64 info{};
      unzGetCurrentFileInfo64(u, &info, nullptr, 0, nullptr, 0, nullptr, 0);
      bytes.resize(info.uncompressed_size);
      unzOpenCurrentFile(u);
      const int got = unzReadCurrentFile(u, bytes.data(), static_cast<unsigned>(bytes.size()));
      unzCloseCurrentFile(u);
      xmlDocPtr doc = xmlReadMemory(bytes.data(), got, "invoice.xml", nullptr, XML_PARSE_NONET);
      if (doc && xmlDocGetRootElement(doc)) ++count;
      xmlFreeDoc(doc);
    }
    unzClose(u);
    return count;
  }
};

void importRuns(benchmark::State& state, Bench* b) {
  for (auto _ : state) {
    state.PauseTiming();
    b->putBackEmptyTables();
    state.ResumeTiming();
    benchmark::DoNotOptimize(b->importPass());
  }
}
void parseRuns(benchmark::State& state, Bench* b) {
  for (auto _ : state) benchmark::DoNotOptimize(b->parsePass());
}

// The sizes measured: KOB_BENCH_INVOICES alone when given (1 to 99,999).
std::vector<int> sizes() {
  if (const char* env = std::getenv("KOB_BENCH_INVOICES"))
    return {std::clamp(std::atoi(env), 1, 99999)};
  return {2000, 10000};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  xmlInitParser();
  std::map<int, std::unique_ptr<Bench>> benches;
  for (const int n : sizes()) {
    auto b = std::make_unique<Bench>(n);
    // A run that imports less than everything would measure nothing.
    b->putBackEmptyTables();
    const int imported = b->importPass(), parsed = b->parsePass();
    if (imported != n || parsed != n) {
      std::fprintf(stderr, "bench_felimport: la prova iniziale non \xE8 riuscita (%d importate, %d lette su %d)\n",
                   imported, parsed, n);
      return 1;
    }
    const std::string size = std::to_string(n), import = std::string("BM_import/") + size,
                      parse = std::string("BM_reference_parse/") + size;
    benchmark::RegisterBenchmark(import.c_str(), importRuns, b.get())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark(parse.c_str(), parseRuns, b.get())->Unit(benchmark::kMillisecond);
    benches.emplace(n, std::move(b));
  }
  kob::benchmarks::TimeCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  for (const auto& [n, b] : benches) {
    const std::string size = std::to_string(n), label = std::string("import of ") + size + " issued e-invoices from a zip";
    collector.printRatio(label, std::string("BM_import/") + size, std::string("BM_reference_parse/") + size);
  }
  if (benches.size() == 2) {
    const int small = benches.begin()->first, large = benches.rbegin()->first;
    const double a = collector.wall("BM_import/" + std::to_string(small)),
                 b = collector.wall("BM_import/" + std::to_string(large));
    if (a > 0) std::printf("figure: growth of the import from %d to %d invoices %.2f\n", small, large, b / a);
  }
  benches.clear();
  xmlCleanupParser();
  return 0;
}
