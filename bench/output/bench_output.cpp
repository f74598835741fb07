// A listing of about 2,000 PDF pages (120,000 rows: a description and an
// amount with a picture, a page header and footer) printed by the report
// engine to a PDF file and to an XLSX workbook, against the same report
// printed to a text file. Ends with `ratio:` lines (device time / text time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

constexpr const char* kLayout =
    "page 66 80 3\n"
    "skipper \"(nRiga := nRiga + 1) <= 120000\"\n"
    "pageheader 2 a\n  item 0 0\n    expr \"'LISTA MOVIMENTI'\"\n    attr \"b\"\n  end\n"
    "  print 1 0 \"!hsep:=\"\nend\n"
    "detail 1 r\n  print 1 4 \"'Movimento numero ' + LTrim(Str(nRiga))\"\n  item 0 40\n    expr \"nRiga * 1.25\"\n"
    "    picture \"@E 9,999,999.99\"\n  end\nend\n"
    "pagefooter 1 r\n  print 1 0 \"'Pagina ' + LTrim(Str(ThisReport():PageNum))\"\nend\n";

struct Bench {
  Runtime rt;
  fs::path dir;
  std::string container;

  Bench() {
    dir = fs::temp_directory_path() / ("kob_bench_output_" + std::to_string(getpid()));
    fs::create_directories(dir);
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    report::registerReportFunctions(rt);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    writer.add("slista", rescomp::LayoutSource::compile(kLayout, "lista.lay"), "lista.lay");
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
  }
  ~Bench() { fs::remove_all(dir); }

  int print(const std::string& device) {
    PrivateScope scope(rt);
    scope.declare("nRiga", Value::number(1));
    report::PrintRequest r;
    r.layout = "lista";
    r.device = Value::text(device);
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

BENCHMARK(BM_text)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_pdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_xlsx)->Unit(benchmark::kMillisecond)->Iterations(2);

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Bench b;
  bench = &b;
  for (const char* device : {"txt", "pdf", "xlsx"}) {
    if (b.print(device) != 0) {
      std::fprintf(stderr, "bench_output: la stampa di prova su %s non è riuscita\n", device);
      return 1;
    }
  }
  std::error_code ec;
  std::printf("figure: pdf %ju bytes, xlsx %ju bytes\n", static_cast<uintmax_t>(fs::file_size(b.dir / "lista.pdf", ec)),
              static_cast<uintmax_t>(fs::file_size(b.dir / "lista.xlsx", ec)));
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  collector.printRatio("pdf", "BM_pdf", "BM_text");
  collector.printRatio("xlsx", "BM_xlsx", "BM_text");
  return 0;
}
