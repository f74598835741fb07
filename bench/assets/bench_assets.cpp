// The fixed assets over 2,000 and 10,000 assets in three categories, each
// with five years of quotas (10,000 and 50,000 records of `sfa`):
//   the depreciation run of the year: every asset's earlier fund read, its
//     quota computed, the year's quotas and the assets' year-end values
//     written in one all-or-nothing write. Timed as a user meets it: the
//     first run, on tables put back as they were before each run (untimed),
//     and beside it a repeat that finds the year's quotas written. Against
//     a plain C++ pass that reads the same fields of `csp` and `sfa` through
//     the table engine (opened shared, as the program opens them, and
//     beside it exclusive) and computes the same quotas;
//   the register of depreciable assets of those assets to PDF, against the
//     same register to the text device.
// Ends with `ratio:` lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/support/folder_snapshot.h"
#include "bench/support/time_collector.h"
#include "books/assets/asset_data.h"
#include "books/assets/asset_register.h"
#include "books/assets/assets_module.h"
#include "books/assets/depreciation_run.h"
#include "books/assets/quota_rule.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "tools/rescomp/container_writer.h"
#include "tools/rescomp/layout_source.h"
#include "tools/rescomp/table_source.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"

namespace {

using namespace kob;
namespace fs = std::filesystem;

// Each size gets its own Bench and its own benchmarks, named with the size as a "/2000" or
// "/10000" suffix.
constexpr int kSizes[] = {2000, 10000};  // assets
constexpr int kYear = 2026;
// fill gives these categories the coefficients 10, 12.5 and 15 (10 + 2.5 * i), the same mapping
// plainPass uses to compute its quotas.
constexpr const char* kCategories[] = {"004", "005", "006"};

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Owns the runtime, the temporary folder of tables and the resource container compiled from the
// source tree, and a snapshot of the tables taken once they are filled.
struct Bench {
  Runtime rt;
  fs::path dir;
  std::string container;
  const int assetCount;
  std::unique_ptr<kob::benchmarks::FolderSnapshot> snapshot;

  explicit Bench(int assets) : assetCount(assets) {
    // The folder name carries both the size and the process id, so the two sizes and two runs at
    // once never share tables.
    dir = fs::temp_directory_path() / ("kob_bench_assets" + std::to_string(assets) + "_" + std::to_string(getpid()));
    fs::create_directories(dir);
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    dbf::registerTableFunctions(rt);
    data::registerDataFunctions(rt);
    report::registerReportFunctions(rt);
    assets::registerAssets(rt);
    rt.service<Console>().setBackend(std::make_unique<HeadlessBackend>());
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    // Every .tab file becomes a table resource named "f" plus its stem, and the register's layout
    // is added as "sregcsp".
    for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
      if (e.path().extension() == ".tab")
        writer.add("f" + e.path().stem().string(), rescomp::TableSource::compile(readText(e.path()), e.path().string()),
                   e.path().string());
    const fs::path layout = KOB_SOURCE_DIR "/resources/layouts/regcsp.lay";
    writer.add("sregcsp", rescomp::LayoutSource::compile(readText(layout), layout.string()), layout.string());
    container = writer.finish();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.service<Variables>().setPublic("CODAN", Value::text(std::to_string(kYear)));
    // These settings come before the tables are opened: defaultPath decides the folder the tables
    // are created in.
    rt.settings().defaultPath = dir.string();
    rt.settings().deleted = true;
    rt.settings().exact = true;
    rt.settings().autOrder = 1;
    // The "*" prefix opens sfa and csp exclusively (plainPass uses the same prefix for its
    // exclusive pass) while fill writes them.
    data::netAprFile(rt, "tabe\xA7" "ana\xA7pdc\xA7*sfa\xA7*csp");
    fill();
    // Tables are closed before the snapshot so the files it copies hold every written record.
    rt.service<dbf::WorkAreas>().closeAll();
    snapshot = std::make_unique<kob::benchmarks::FolderSnapshot>(dir);
  }

  // The tables as they were before the first run.
  void putBack() {
    // Areas are closed first so the restore does not replace files that are still open.
    rt.service<dbf::WorkAreas>().closeAll();
    snapshot->restore();
  }
  ~Bench() {
    rt.service<dbf::WorkAreas>().closeAll();
    fs::remove_all(dir);
  }

  // Dereferences the lookup unchecked: the alias must be open.
  dbf::WorkArea& area(const char* alias) { return *rt.service<dbf::WorkAreas>().find(alias); }
  // fieldPos is 1-based and WorkArea::put takes a 0-based index, hence the - 1.
  void put(dbf::WorkArea& a, const char* f, const Value& v) { a.put(a.fieldPos(f) - 1, v); }

  void fill() {
    dbf::WorkArea& tabe = area("tabe");
    for (int i = 0; i < 3; ++i) {
      tabe.append(false);
      put(tabe, "TIPO", Value::text("Q"));
      put(tabe, "CODICE", Value::text(kCategories[i]));
      put(tabe, "DESCR", Value::text(std::string("CATEGORIA ") + kCategories[i]));
      put(tabe, "FILLER", Value::text(assets::categoryFiller(10 + 2.5 * i, "030501", "680204", "050204")));
    }
    tabe.commit();
    dbf::WorkArea& csp = area("csp");
    dbf::WorkArea& sfa = area("sfa");
    char code[8];
    for (int i = 0; i < assetCount; ++i) {
      // Codes run from "000001"; eight bytes hold six digits and the terminator.
      std::snprintf(code, sizeof code, "%06d", i + 1);
      // Cost cycles every 200 assets in steps of 50: asset index 199 costs 1000 + 199 * 50 =
      // 10950.
      const double cost = 1000 + (i % 200) * 50;
      // Months cycle 1..12 and days 1..28, so every generated date exists in every month.
      const Date entry = Date::fromYmd(kYear - 5, 1 + i % 12, 1 + i % 28);
      csp.append(false);
      put(csp, "CODICE", Value::text(code));
      put(csp, "DENOMI", Value::text(std::string("BENE STRUMENTALE ") + code));
      put(csp, "INVENT", Value::text(code));
      put(csp, "SUBINV", Value::text("001"));
      put(csp, "CATEGO", Value::text(kCategories[i % 3]));
      put(csp, "NUMPROT", Value::text(code));
      put(csp, "DATAPROT", Value::date(entry));
      put(csp, "DATINI", Value::date(entry));
      put(csp, "STORICO", Value::number(cost, 13, 2));
      put(csp, "VALAMM", Value::number(cost, 13, 2));
      put(csp, "CALCAMM", Value::text("S"));
      // Five earlier years of quotas per asset at 8% of cost: 2,000 assets give 10,000 `sfa`
      // records.
      for (int y = kYear - 5; y < kYear; ++y) {
        sfa.append(false);
        put(sfa, "CODICE", Value::text(code));
        put(sfa, "ANNO", Value::text(std::to_string(y)));
        put(sfa, "DATA", Value::date(Date::fromYmd(y, 12, 31)));
        put(sfa, "QUOTA", Value::number(cost * 0.08, 13, 2));
      }
    }
    csp.commit();
    sfa.commit();
  }

  assets::RunDate runDate() const {
    assets::RunDate when;
    when.year = kYear;
    when.date = Date::fromYmd(kYear, 12, 31);
    when.yearLength = 365;
    return when;
  }
  // The run on the tables opened as the program's menu opens them (shared).
  bool run() {
    // Opened without "*", as the menu opens them, together with semnet; the run then works on
    // shared tables.
    rt.service<dbf::WorkAreas>().closeAll();
    if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7sfa\xA7" "csp")) return false;
    const common::Outcome out = assets::DepreciationRun::run(rt, runDate());
    // Kept so main can print why the first check failed.
    if (!out.ok()) problem = out.message;
    return out.ok();
  }
  std::string problem;  // why the run was refused

  // The plain pass: the same fields read, the same quotas computed, summed.
  int64_t plainPass(bool exclusive) {
    rt.service<dbf::WorkAreas>().closeAll();
    data::netAprFile(rt, exclusive ? "*csp\xA7*sfa" : "csp\xA7sfa");
    dbf::WorkArea& csp = area("csp");
    dbf::WorkArea& sfa = area("sfa");
    // Field positions are looked up once, outside the loop, so the pass times only the reads and
    // the computation.
    const int fStorico = csp.fieldPos("STORICO") - 1, fValamm = csp.fieldPos("VALAMM") - 1,
              fRealizzo = csp.fieldPos("REALIZZO") - 1, fProt = csp.fieldPos("DATAPROT") - 1,
              fIni = csp.fieldPos("DATINI") - 1, fFin = csp.fieldPos("DATFIN") - 1, fTipo = csp.fieldPos("CALCAMM") - 1,
              fCoeff = csp.fieldPos("COEFFCOR") - 1, fCod = csp.fieldPos("CODICE") - 1, fCat = csp.fieldPos("CATEGO") - 1;
    const int sCod = sfa.fieldPos("CODICE") - 1, sAnno = sfa.fieldPos("ANNO") - 1, sQuota = sfa.fieldPos("QUOTA") - 1;
    const std::string year = std::to_string(kYear);
    int64_t total = 0;
    csp.setOrder(1);
    sfa.setOrder(1);
    for (csp.goTop(); !csp.eof(); csp.skip(1)) {
      assets::QuotaInput in;
      in.year = kYear;
      in.runDate = Date::fromYmd(kYear, 12, 31);
      in.cost = Cents::of(csp.get(fStorico).asNumber());
      in.depreciable = Cents::of(csp.get(fValamm).asNumber());
      in.realisable = Cents::of(csp.get(fRealizzo).asNumber());
      in.protocolDate = csp.get(fProt).asDate();
      in.entryDate = csp.get(fIni).asDate();
      in.disposalDate = csp.get(fFin).asDate();
      in.type = csp.get(fTipo).textCopy()[0];
      in.correction = csp.get(fCoeff).asNumber();
      const std::string category = csp.get(fCat).textCopy();
      in.coefficient = category == "004" ? 10 : category == "005" ? 12.5 : 15;
      const std::string code = csp.get(fCod).textCopy();
      // The seek starts at the asset's first quota and the loop stops at the first record with
      // another code, so only this asset's quotas are read.
      for (sfa.seek(Value::text(code), true, false); !sfa.eof() && sfa.get(sCod).textCopy() == code; sfa.skip(1))
        if (sfa.get(sAnno).textCopy() < year) in.previousFund += Cents::of(sfa.get(sQuota).asNumber());
      // Summed in cents, so main can require the shared and exclusive passes to give the same
      // total exactly.
      total += assets::computeQuota(in).quota.count();
    }
    return total;
  }

  bool print(const char* device) {
    return assets::printRegister(rt, Value::text(device), (dir / "registro").string());
  }
};

// Benchmark functions take only the State, so each size's Bench is reached through this pointer,
// set while that size runs.
Bench* bench = nullptr;

void BM_depreciation_first(benchmark::State& state) {
  for (auto _ : state) {
    // The tables are put back untimed, so each timed iteration is a first run on the untouched
    // year.
    state.PauseTiming();
    bench->putBack();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bench->run());
  }
}
void BM_depreciation_repeat(benchmark::State& state) {
  // One untimed run writes the year's quotas, so every timed run finds them already there.
  bench->run();
  for (auto _ : state) benchmark::DoNotOptimize(bench->run());
}
void BM_reference_shared(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(false));
}
void BM_reference_exclusive(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->plainPass(true));
}
void BM_register_pdf(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("pdf"));
}
void BM_register_text(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->print("txt"));
}

using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int size : kSizes) {
    Bench b(size);
    bench = &b;
    // A run that fails would measure nothing: check each first.
    const bool ran = b.run();
    const int64_t shared = ran ? b.plainPass(false) : 0, exclusive = ran ? b.plainPass(true) : 0;
    // The shared and exclusive passes read the same records, so their totals must match; a zero
    // total means nothing was read.
    if (!ran || shared <= 0 || exclusive != shared || !b.print("txt")) {
      std::fprintf(stderr, "bench_assets: la prova iniziale non \xE8 riuscita (%s)\n", b.problem.c_str());
      return 1;
    }
    const std::string n = "/" + std::to_string(size);
    benchmark::RegisterBenchmark(("BM_depreciation_first" + n).c_str(), BM_depreciation_first)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("BM_depreciation_repeat" + n).c_str(), BM_depreciation_repeat)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_reference_shared" + n).c_str(), BM_reference_shared)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_reference_exclusive" + n).c_str(), BM_reference_exclusive)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_register_pdf" + n).c_str(), BM_register_pdf)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_register_text" + n).c_str(), BM_register_text)->Unit(benchmark::kMillisecond);
    // Runs this size's benchmarks while `b` lives; clearing them afterwards keeps the next size
    // from running them again on a destroyed Bench.
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::ClearRegisteredBenchmarks();
    bench = nullptr;
  }
  benchmark::Shutdown();
  // The ratios are printed from the collector after Shutdown, both sizes' times being kept there.
  for (const int size : kSizes) {
    const std::string n = "/" + std::to_string(size), label = " (" + std::to_string(size) + " assets)";
    collector.printRatio("depreciation run, first run, over plain quota pass" + label, "BM_depreciation_first" + n,
                         "BM_reference_shared" + n);
    collector.printRatio("depreciation run, first run, over the exclusive pass" + label, "BM_depreciation_first" + n,
                         "BM_reference_exclusive" + n);
    collector.printRatio("depreciation run, repeat, over plain quota pass" + label, "BM_depreciation_repeat" + n,
                         "BM_reference_shared" + n);
    collector.printRatio("register to PDF over text" + label, "BM_register_pdf" + n, "BM_register_text" + n);
  }
  const double small = collector.wall("BM_depreciation_first/2000"), large = collector.wall("BM_depreciation_first/10000");
  // The guard skips the figure when the small size has no time above zero, which also avoids
  // dividing by zero.
  if (small > 0) std::printf("figure: growth of the first run from 2,000 to 10,000 assets %.2f\n", large / small);
  return 0;
}
