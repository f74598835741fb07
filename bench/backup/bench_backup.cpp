// The backup and the restore of a company of 200,000 and of 1,000,000
// journal rows (with its code table and chart) into a password-protected
// zip and back, against the zip tool (`zip -P`, at the compression level
// the backup writes with: zlib's best speed, `-1`) and the unzip tool
// (`unzip -P`) with the same password on the same files. The tools' CPU
// time is counted as the children's. Ends with `ratio:` lines.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/table_folder.h"
#include "bench/support/sized_runs.h"
#include "bench/support/time_collector.h"
#include "books/archives/backup_entries.h"
#include "books/archives/backup_screen.h"
#include "books/archives/company_restore.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

// Passed to posix_spawnp so the zip tools get this process's environment, PATH included.
extern char** environ;

namespace {

using namespace kob;
namespace fs = std::filesystem;

constexpr int kSizes[] = {200000, 1000000};  // journal rows
// The level the backup deflates with (Z_BEST_SPEED), as the zip tool's option.
constexpr const char* kZipLevel = "-1";
constexpr const char* kPassword = "p@ss:w/rd%";

// Runs a tool found through PATH and waits for it; gives -1 when it cannot be started or did not
// exit normally, otherwise its exit code.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // posix_spawnp takes non-const pointers but does not change the strings; they stay valid while
  // `args` lives.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Bench {
  Runtime rt;
  benchmarks::TableFolder folder;
  fs::path company, archives, unpacked;
  std::string zipPath;

  explicit Bench(int rows) : folder(rt, "backup" + std::to_string(rows), "2026") {
    company = folder.dir();
    // The archive and unpack folders sit beside the company folder, named after it with "_bk" and
    // "_un".
    archives = company.parent_path() / (company.filename().string() + "_bk");
    unpacked = company.parent_path() / (company.filename().string() + "_un");
    fs::create_directories(archives);
    data::netAprFile(rt, "*mov\xA7*tabe\xA7*pdc");
    dbf::WorkArea& mov = *rt.service<dbf::WorkAreas>().find("mov");
    char number[8];
    for (int i = 0; i < rows; ++i) {
      // Four rows share one document number: rows 0 to 3 get "000001", row 4 gets "000002".
      std::snprintf(number, sizeof number, "%06d", i / 4 + 1);
      mov.append(false);
      mov.put("DATA", Value::date(Date::fromYmd(2026, 1 + i % 12, 1 + i % 28)));
      mov.put("CAUS", Value::text("FV"));
      mov.put("NDOC", Value::text(number));
      // The first row of each document is "A" and the other three are "B".
      mov.put("RIGA", Value::text(i % 4 == 0 ? "A" : "B"));
      mov.put("CONTIP", Value::text("G"));
      mov.put("CODICE", Value::text(i % 2 ? "400101" : "160201"));
      // Even rows go to debit, odd rows to credit, each on its own account, with amounts cycling
      // 100..1099.
      mov.put(i % 2 ? "AVERE" : "DARE", Value::number(100 + i % 1000, 12, 2));
      mov.put("DESCR", Value::text("RIGA DI PRIMA NOTA " + std::string(number)));
    }
    mov.commit();
    // The company card, which a restore checks the archive against.
    dbf::WorkArea& tabe = *rt.service<dbf::WorkAreas>().find("tabe");
    for (const auto& [code, descr] : {std::pair{"000", "AZIENDA DI PROVA"}, std::pair{"002", "01234567890"}}) {
      tabe.append(false);
      tabe.put("TIPO", Value::text("A"));
      tabe.put("CODICE", Value::text(code));
      tabe.put("DESCR", Value::text(descr));
    }
    tabe.commit();
    rt.service<dbf::WorkAreas>().closeAll();
  }
  ~Bench() {
    // Removal errors are kept in `ec`, so the destructor never throws.
    std::error_code ec;
    fs::remove_all(archives, ec);
    fs::remove_all(unpacked, ec);
  }

  bool backup() {
    // The archive folder is emptied each time, so every backup writes a new zip; `zipPath`
    // receives its path for restore.
    fs::remove_all(archives);
    archives::BackupRequest req{"kob", company.string(), archives.string(), "001", "2026", "BENCH"};
    return archives::writeBackup(req, kPassword, &zipPath).ok();
  }
  bool restore() {
    // Reads the zip that the last backup left in `zipPath`, so a backup must come first.
    const auto out = archives::restoreArchive(rt, zipPath, {company.string(), "kob", "001", "2026"}, kPassword);
    if (!out.ok()) std::fprintf(stderr, "bench_backup: %s\n", out.message.c_str());
    return out.ok();
  }
  bool zipTool() {
    const fs::path out = archives / "tool.zip";
    fs::remove(out);
    // -j stores bare file names, and the files are the same list backupEntries gives the backup,
    // so both zips hold the same data.
    std::vector<std::string> args = {"zip", "-q", kZipLevel, "-j", "-P", kPassword, out.string()};
    for (const std::string& n : archives::backupEntries(company.string(), false)) args.push_back((company / n).string());
    return run(args) == 0;
  }
  bool unzipTool() {
    fs::remove_all(unpacked);
    // Unpacks into a folder emptied first; -o overwrites without asking.
    return run({"unzip", "-q", "-o", "-P", kPassword, (archives / "tool.zip").string(), "-d", unpacked.string()}) == 0;
  }
};

Bench* bench = nullptr;

void BM_backup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->backup());
}
void BM_reference_zip(benchmark::State& state) {
  // The tools run as child processes, so their CPU time is read before and after the loop and
  // reported as the children's.
  const double before = benchmarks::childCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(bench->zipTool());
  benchmarks::reportChildCpu(state, before);
}
void BM_restore(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench->restore());
}
void BM_reference_unzip(benchmark::State& state) {
  const double before = benchmarks::childCpuSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(bench->unzipTool());
  benchmarks::reportChildCpu(state, before);
}


using Collector = kob::benchmarks::TimeCollector;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Collector collector;
  for (const int rows : kSizes) {
    Bench b(rows);
    bench = &b;
    // A run that fails would measure nothing: check each first.
    if (!b.backup() || !b.restore() || !b.zipTool() || !b.unzipTool()) {
      std::fprintf(stderr, "bench_backup: la prova iniziale non \xE8 riuscita\n");
      return 1;
    }
    // Three iterations each, registered under this size's row count.
    benchmarks::runSized(collector, rows,
                         {{"BM_backup", BM_backup, 3},
                          {"BM_reference_zip", BM_reference_zip, 3},
                          {"BM_restore", BM_restore, 3},
                          {"BM_reference_unzip", BM_reference_unzip, 3}});
    bench = nullptr;
  }
  benchmark::Shutdown();
  for (const int rows : kSizes) {
    const std::string n = "/" + std::to_string(rows), label = " (" + std::to_string(rows) + " rows)";
    collector.printRatio("backup over zip -P" + label, "BM_backup" + n, "BM_reference_zip" + n);
    collector.printRatio("restore over unzip -P" + label, "BM_restore" + n, "BM_reference_unzip" + n);
  }
  // The growth figure is printed only when the small size has a time above zero.
  const double small = collector.wall("BM_backup/200000"), large = collector.wall("BM_backup/1000000");
  if (small > 0) std::printf("figure: growth of the backup from 200,000 to 1,000,000 rows %.2f\n", large / small);
  return 0;
}
