// A listing of 100,000 records with two group levels (100 groups of 10
// accounts of 100 records), and of 20,000 to see the growth, printed by the report engine on the null device
// and to a text file, against the same lines written with plain C++ streams
// from the same table read through the table engine. Ends with `ratio:`
// lines (report time / stream time) for both devices and both sizes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "vorlan/resources/resource_file.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/os/desktop.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "vorlan/report/report_functions.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

// The growth line at the end looks up "BM_report_text/20000" and "BM_report_text/100000" by name,
// so these sizes must stay in step with it.
constexpr int kSizes[] = {20000, 100000};

// There are two break levels, GRUPPO outside CONTO. nGruppo and nConto add up IMPORTO on each
// record, and each footer prints its total and then resets it. The group has a header line and the
// account has only a footer. The stream pass in streams() copies this structure.
constexpr const char* kLayout =
    "page 66 80 3\n"
    "skipper \"PrintFor(\".t.\")\"\n"
    "variable nGruppo N \"nGruppo + mov->IMPORTO\"\n"
    "variable nConto N \"nConto + mov->IMPORTO\"\n"
    "break \"mov->GRUPPO\"\n"
    "  header 1 r\n    print 1 0 \"'Gruppo ' + mov->GRUPPO\"\n  end\n"
    "  footer 1 r\n    text 1 0 \"Totale gruppo\"\n    item 0 40\n      expr \"nGruppo\"\n"
    "      picture \"@E 999,999,999.99\"\n      reset\n    end\n  end\n"
    "end\n"
    "break \"mov->CONTO\"\n"
    "  footer 1 r\n    print 1 2 \"mov->CONTO\"\n    item 0 40\n      expr \"nConto\"\n"
    "      picture \"@E 999,999,999.99\"\n      reset\n    end\n  end\n"
    "end\n"
    "pageheader 2 a\n  text 0 0 \"LISTA MOVIMENTI\"\nend\n"
    "detail 1 r\n  print 1 4 \"mov->DESCR\"\n  item 0 -1\n    expr \"mov->IMPORTO\"\n"
    "    picture \"@E 9,999,999.99\"\n  end\nend\n";

struct Bench {
  Runtime rt;
  fs::path dir;
  std::string container;
  // The work area opened in the constructor. It stays open across all prints and is closed by
  // closeAll in the destructor.
  dbf::WorkArea* table = nullptr;

  explicit Bench(int rows) {
    dir = fs::temp_directory_path() / ("kob_bench_report_" + std::to_string(getpid()) + "_" + std::to_string(rows));
    fs::create_directories(dir);
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    dbf::registerTableFunctions(rt);
    report::registerReportFunctions(rt);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    writer.add("sbench", rescomp::LayoutSource::compile(kLayout, "bench.lay"), "bench.lay");
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
    auto& areas = rt.service<dbf::WorkAreas>();
    const std::string path = (dir / "mov.dbf").string();
    // put indexes 0 to 3 follow this field order: GRUPPO, CONTO, DESCR, IMPORTO.
    areas.create(path, {{"GRUPPO", 'C', 3, 0}, {"CONTO", 'C', 5, 0}, {"DESCR", 'C', 30, 0}, {"IMPORTO", 'N', 12, 2}});
    // The alias "mov" is the name the layout's expressions use (mov->GRUPPO).
    table = areas.use(path, "mov", true, false);
    char buf[32];
    for (int i = 0; i < rows; ++i) {
      table->append(false);
      // Integer division gives 1,000 records per group and 100 per account, so each group holds 10
      // accounts. For example, i = 12345 gives group "012" and account "00123". 100,000 records
      // make groups 000 to 099.
      std::snprintf(buf, sizeof buf, "%03d", i / 1000);
      table->put(0, Value::text(buf));
      std::snprintf(buf, sizeof buf, "%05d", i / 100);
      table->put(1, Value::text(buf));
      std::snprintf(buf, sizeof buf, "Movimento numero %d", i);
      table->put(2, Value::text(buf));
      // The amounts cycle through 997 values. For example, i = 1000 gives 3 × 1.25 = 3.75.
      table->put(3, Value::number((i % 997) * 1.25, 12, 2));
    }
  }
  ~Bench() {
    rt.service<dbf::WorkAreas>().closeAll();
    fs::remove_all(dir);
  }

  int print(const std::string& device) {
    // The table is rewound because the previous print or streams() pass left it at the end.
    table->goTop();
    report::PrintRequest r;
    r.layout = "bench";
    r.device = Value::text(device);
    r.file = (dir / "lista").string();
    return report::dataPrint(rt, r);
  }

  // The same lines with streams: group heads, details, account and group totals.
  void streams() {
    // Binary mode writes the "\r\n" endings unchanged.
    std::ofstream out(dir / "riferimento.txt", std::ios::binary);
    char line[128];
    std::string group, account;
    double groupTotal = 0, accountTotal = 0;
    // The lambda always closes the current account, writing its total and resetting it. It writes
    // and resets the group total only when the group ends as well.
    auto footers = [&](bool groupEnds) {
      std::snprintf(line, sizeof line, "  %-38s%16.2f\r\n", account.c_str(), accountTotal);
      out << line;
      accountTotal = 0;
      if (!groupEnds) return;
      std::snprintf(line, sizeof line, "%-40s%16.2f\r\n", "Totale gruppo", groupTotal);
      out << line;
      groupTotal = 0;
    };
    out << "LISTA MOVIMENTI\r\n\r\n";
    for (table->goTop(); !table->eof(); table->skip(1)) {
      const std::string g(table->get(0).asText()), a(table->get(1).asText());
      // On the first record group is still empty, so no footer is written. After that, any change
      // of group or account closes the account, and a change of group also closes the group.
      if (!group.empty() && (g != group || a != account)) footers(g != group);
      // The new group's heading comes after the previous footers, in the same order as the report.
      if (g != group) out << "Gruppo " << g << "\r\n";
      group = g;
      account = a;
      const double amount = table->get(3).asNumber();
      groupTotal += amount;
      accountTotal += amount;
      std::snprintf(line, sizeof line, "    %s %14.2f\r\n", std::string(table->get(2).asText()).c_str(), amount);
      out << line;
    }
    // This closes the last account and group. On an empty table it still writes one account footer
    // and one group footer, with empty codes and zero totals.
    footers(true);
  }
};

Bench* bench = nullptr;

void BM_report_null(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("nul"));
}
void BM_report_text(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("txt"));
}
void BM_reference_streams(benchmark::State& state) {
  // streams() returns nothing, so the timed work is the file it writes.
  for (auto _ : state) bench->streams();
}


using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int rows : kSizes) {
    Bench b(rows);
    bench = &b;
    // A report that fails would measure nothing: check both devices first.
    if (b.print("nul") != 0 || b.print("txt") != 0) {
      std::fprintf(stderr, "bench_report: la stampa di prova non è riuscita\n");
      return 1;
    }
    kob::benchmarks::runSized(collector, rows,
                              {{"BM_report_null", BM_report_null},
                               {"BM_report_text", BM_report_text},
                               {"BM_reference_streams", BM_reference_streams}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int rows : kSizes) {
    const std::string n = "/" + std::to_string(rows), label = " (" + std::to_string(rows) + " rows)";
    // Each ratio divides the report time by the stream time for the same size, so 1 would mean the
    // report is as fast as plain streams.
    collector.printRatio("null" + label, "BM_report_null" + n, "BM_reference_streams" + n);
    collector.printRatio("text" + label, "BM_report_text" + n, "BM_reference_streams" + n);
  }
  // There are five times the rows between the two sizes, so a figure near 5 is linear growth.
  const double small = collector.wall("BM_report_text/20000"), large = collector.wall("BM_report_text/100000");
  if (small > 0) std::printf("figure: growth of the text report from 20,000 to 100,000 rows %.2f\n", large / small);
  return 0;
}
