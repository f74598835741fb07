// A listing of about 2,000 PDF pages (120,000 rows: a description and an
// amount with a picture, a page header and footer) printed by the report
// engine to a PDF file and to an XLSX workbook, against the same report
// printed to a text file; and, to see the growth, of about 400 pages
// (24,000 rows). Ends with `ratio:` lines (device time / text time) per
// size and the growth of each device from the smaller to the larger.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/report/report_functions.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

// Everything after the page and skipper lines: a page header of two lines (a title in attribute b,
// then a second printed line), one detail line per row with its number in words and an amount of
// nRiga times 1.25 under a picture, and a footer with the report's page number.
constexpr const char* kLayoutBody =
    "pageheader 2 a\n  item 0 0\n    expr \"'LISTA MOVIMENTI'\"\n    attr \"b\"\n  end\n"
    "  print 1 0 \"!hsep:=\"\nend\n"
    "detail 1 r\n  print 1 4 \"'Movimento numero ' + LTrim(Str(nRiga))\"\n  item 0 40\n    expr \"nRiga * 1.25\"\n"
    "    picture \"@E 9,999,999.99\"\n  end\nend\n"
    "pagefooter 1 r\n  print 1 0 \"'Pagina ' + LTrim(Str(ThisReport():PageNum))\"\nend\n";

// main's growth figures look up these two counts by name ("BM_pdf/24000", "BM_pdf/120000"), so
// changing a size here means changing those strings too.
constexpr int kSizes[] = {24000, 120000};  // rows: about 400 and 2,000 pages

// The listing's layout over `rows` rows.
std::string layout(int rows) {
  // The skipper adds one to nRiga before comparing it with rows. print declares nRiga as 1 for
  // each call, so the listing ends once nRiga goes past rows.
  return "page 66 80 3\n"
         "skipper \"(nRiga := nRiga + 1) <= " + std::to_string(rows) + "\"\n" + kLayoutBody;
}

struct Bench {
  Runtime rt;
  fs::path dir;
  std::string container;

  explicit Bench(int rows) {
    // The process id and the row count in the name keep concurrent runs, and the two sizes of one
    // run, out of each other's files. The destructor removes the folder.
    dir = fs::temp_directory_path() / ("kob_bench_output_" + std::to_string(getpid()) + "_" + std::to_string(rows));
    fs::create_directories(dir);
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    report::registerReportFunctions(rt);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    // The desktop opener is replaced by one that does nothing and returns true.
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    // The entry is named "slista" while print asks for layout "lista"; rename both together.
    writer.add("slista", rescomp::LayoutSource::compile(layout(rows), "lista.lay"), "lista.lay");
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
  }
  ~Bench() { fs::remove_all(dir); }

  int print(const std::string& device) {
    // The scope gives each call its own nRiga starting at 1, so every timed iteration prints the
    // same number of rows.
    PrivateScope scope(rt);
    scope.declare("nRiga", Value::number(1));
    report::PrintRequest r;
    r.layout = "lista";
    r.device = Value::text(device);
    // Every device writes to the same base path. main later reads lista.pdf and lista.xlsx from
    // this folder.
    r.file = (dir / "lista").string();
    return report::dataPrint(rt, r);
  }
};

Bench* bench = nullptr;

void BM_text(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("txt"));
}
void BM_pdf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("pdf"));
}
void BM_xlsx(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("xlsx"));
}

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int rows : kSizes) {
    Bench b(rows);
    bench = &b;
    // Each device is printed once before timing, because a print that fails would time nothing.
    for (const char* device : {"txt", "pdf", "xlsx"}) {
      if (b.print(device) != 0) {
        std::fprintf(stderr, "bench_output: la stampa di prova su %s non è riuscita\n", device);
        return 1;
      }
    }
    // With the error_code overload a missing file does not throw. file_size then reports
    // static_cast<uintmax_t>(-1) as its size.
    std::error_code ec;
    std::printf("figure: %d rows: pdf %ju bytes, xlsx %ju bytes\n", rows,
                static_cast<uintmax_t>(fs::file_size(b.dir / "lista.pdf", ec)),
                static_cast<uintmax_t>(fs::file_size(b.dir / "lista.xlsx", ec)));
    // Each result is recorded as the name plus "/" plus rows, for example BM_pdf/24000, which the
    // ratio and growth lookups below rely on.
    kob::benchmarks::runSized(collector, rows,
                              {{"BM_text", BM_text, 2}, {"BM_pdf", BM_pdf, 2}, {"BM_xlsx", BM_xlsx, 2}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int rows : kSizes) {
    const std::string n = "/" + std::to_string(rows), size = " (" + std::to_string(rows) + " rows)";
    collector.printRatio("pdf" + size, "BM_pdf" + n, "BM_text" + n);
    collector.printRatio("xlsx" + size, "BM_xlsx" + n, "BM_text" + n);
  }
  // The wall time at 120,000 rows over the time at 24,000. With five times the rows, a figure near
  // 5 means the time grows linearly.
  for (const char* device : {"pdf", "xlsx"}) {
    const std::string name = std::string("BM_") + device + "/";
    const double small = collector.wall(name + "24000"), large = collector.wall(name + "120000");
    if (small > 0)
      std::printf("figure: growth of the %s listing from 24,000 to 120,000 rows %.2f\n", device, large / small);
  }
  return 0;
}
