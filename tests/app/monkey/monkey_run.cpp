// The key monkey's run of one entry.
#include "tests/app/monkey/monkey_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "app/main_program.h"
#include "app/menu/external_opener.h"
#include "app/menu/main_menu.h"
#include "app/menu/menu_builder.h"
#include "app/program.h"
#include "books/common/book_check.h"
#include "platform/console/console.h"
#include "platform/core/codepage.h"
#include "platform/core/date.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/program_exit.h"
#include "platform/os/desktop.h"
#include "tests/app/monkey/monkey_backend.h"
#include "tests/app/process_runner.h"
#include "tests/app/warehouse_switch.h"
#include "tests/support/demo_template.h"
#include "vorlan/resources/embedded_resources.h"

namespace kob::monkey {
namespace {

namespace fs = std::filesystem;

// Entries left out, each for its reason: they reach other machines,
// replace the company's folders with archives from outside, or do nothing
// at all (no key is ever asked for: the rounds would spin without a wait).
const std::set<std::string> kLeftOut = {
    "RESTOREFROMFTP",  // fetches archives from a remote server
    "PRG5133",         // restores compressed archives over the company
    "PRG54",           // asks the update site for the latest version
    "M_PRG312",        // the value form of the warehouse journal: nothing
    "M_PRG313",        // its inventory form: nothing
    "RESETLAYOUTTODEFAULT",  // without a stored interface record: nothing
};

// Entries per group: a group is one test, its entries run one after the
// other in one process.
constexpr int kGroupSize = 8;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string safeName(const std::string& s) {
  std::string out;
  for (char c : s)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  return out;
}

// A folder of its own for one run, removed afterwards.
class RunFolder {
 public:
  RunFolder() {
    std::string tmpl = (fs::temp_directory_path() / "kobmonkey_XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
    for (const char* sub : {"bin", "out", "log", "nopath"}) fs::create_directories(path_ / sub);
  }
  ~RunFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// What the watchdog and the report share with the back end.
struct Watch {
  std::atomic<bool> stop{false};
};

// Nothing may leave the process: the printing system points at nothing,
// no desktop, outside tools are not found.
void isolate(const fs::path& emptyPath) {
  ::setenv("CUPS_SERVER", "/nonexistent/kob-monkey-cups.sock", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("PATH", emptyPath.c_str(), 1);
}

std::string logsOf(const fs::path& folder) {
  std::string text;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    text += "--- " + e.path().filename().string() + "\n";
    if (e.path().extension() != ".png") text += cp1252::toUtf8(readAll(e.path())).substr(0, 4000) + "\n";
  }
  return text;
}

// What the screen shows, for the report of a failure.
std::string screenOf(Runtime& rt) { return "screen:\n" + rt.service<Console>().screen().dumpText(); }

class Runner {
 public:
  Runner(const Entry& entry, uint64_t seed, const Limits& limits) : entry_(entry), seed_(seed), limits_(limits) {}

  Outcome run() {
    year_ = std::to_string(Date::today().year());
    std::string problem;
    RunFolder dir;
    if (!kob::testing::copyDemo(year_, dir.path() / "dati", problem)) return failed(problem);
    const fs::path company = dir.path() / "dati" / year_ / "demo.001";
    if (entry_.warehouse && !app::testing::switchWarehouseOn(company / "tab001.dbf"))
      return failed("the warehouse of the demo company cannot be turned on");
    logDir_ = dir.path() / "log";
    isolate(dir.path() / "nopath");
    startWatchdog();
    try {
      runProgram(dir.path());
    } catch (const MonkeyDone&) {
    } catch (const std::exception& e) {
      fail(std::string("exception out of the program: ") + e.what());
    }
    stopWatchdog();
    if (const std::string logs = logsOf(dir.path() / "log"); !logs.empty()) fail("the program logged an error:\n" + logs);
    checkBooks(company);
    outcome_.waits = waits_;
    return outcome_;
  }

 private:
  Outcome failed(const std::string& why) {
    fail(why);
    return outcome_;
  }
  void fail(const std::string& why) {
    if (!outcome_.ok) return;  // the first fault is the one to tell
    outcome_.ok = false;
    outcome_.failure = why;
    if (backend_) outcome_.failure += "\nlast keys: " + backend_->lastKeys();
  }

  void runProgram(const fs::path& dir) {
    app::StartInfo start;
    start.exePath = (dir / "bin" / "kob").string();
    start.resources = res::embeddedContainer();
    start.lookups = res::embeddedLookup;
    const std::vector<std::string> args = {"/D:" + (dir / "dati").string(), "/O:" + (dir / "out").string(),
                                           "/L:" + (dir / "log").string()};
    app::Program::run(
        start, args, [&](Runtime& rt) { return body(rt, start); },
        [&](Runtime& rt) {
          auto b = std::make_unique<MonkeyBackend>(seed_, year_, beat_);
          backend_ = b.get();
          rt.service<Console>().setBackend(std::move(b));
          rt.service<os::Desktop>().setOpener([](const std::string& target, std::string& error) {
            error = "Nessun desktop grafico per aprirlo: il file si trova in\n" + target;
            return false;
          });
          rt.service<menu::ExternalOpener>().setLauncher([](const std::string&) { return false; });
        });
    backend_ = nullptr;
  }

  int body(Runtime& rt, const app::StartInfo& start) {
    try {
      app::MainProgram::run(rt, start);
      fail("the program ended before its main menu");
      return 0;
    } catch (const MenuReached&) {
    }
    const menu::EntryLink* link = nullptr;
    for (const menu::EntryLink& l : rt.service<menu::MainMenu>().links())
      if (l.path == entry_.path && l.function == entry_.function) link = &l;
    if (!link || !link->item().action) {
      fail("entry not in the main menu: " + entry_.path);
      return 0;
    }
    backend_->startTyping({limits_.waits, limits_.seconds});
    for (bool done = false; !done && outcome_.ok;) {
      try {
        link->item().action();
      } catch (const MonkeyDone&) {
        done = true;
      } catch (const ProgramExit& e) {
        // "Esci" and the like end the run: the entry starts again.
        if (e.code() != 0)
          fail("the program ended with code " + std::to_string(e.code()) + "\n" + logsOf(logDir_) +
               screenOf(rt));
      } catch (const std::exception& e) {
        fail(std::string("exception out of the entry: ") + e.what());
      }
    }
    waits_ = backend_->waits();
    backend_->startClosing();
    rt.service<dbf::WorkAreas>().closeAll();
    return 0;
  }

  void checkBooks(const fs::path& company) {
    files::FileSystem fs;
    const books::BookReport report = books::BookCheck::run(fs, company.string(), "001", std::stoi(year_));
    if (!report.problem.empty()) fail("the checker of the books cannot read them: " + cp1252::toUtf8(report.problem));
    std::string lines;
    for (const std::string& v : report.violations) lines += cp1252::toUtf8(v) + "\n";
    if (!lines.empty()) fail("the checker of the books found:\n" + lines);
  }

  void startWatchdog() {
    beat_ = std::chrono::steady_clock::now().time_since_epoch().count();
    watchdog_ = std::thread([this] {
      const auto limit = std::chrono::seconds(limits_.hangSeconds);
      while (!watch_.stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto last = std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(beat_.load()));
        if (std::chrono::steady_clock::now() - last < limit) continue;
        std::fprintf(stderr,
                     "KEY MONKEY: no wait for input for %d s on %s (a hang): seed %llu\n"
                     "replay: KOB_MONKEY_SEED=%llu scripts/monkey 0 %s\n",
                     limits_.hangSeconds, entry_.path.c_str(), static_cast<unsigned long long>(seed_),
                     static_cast<unsigned long long>(seed_), entry_.name.c_str());
        std::fflush(stderr);
        std::_Exit(3);
      }
    });
  }
  void stopWatchdog() {
    watch_.stop = true;
    if (watchdog_.joinable()) watchdog_.join();
  }

  Entry entry_;
  uint64_t seed_;
  Limits limits_;
  std::string year_;
  fs::path logDir_;
  MonkeyBackend* backend_ = nullptr;
  std::atomic<int64_t> beat_{0};
  Watch watch_;
  std::thread watchdog_;
  Outcome outcome_;
  long waits_ = 0;
};

}  // namespace

namespace {

// The entries of the main menu built for `context` that are not in `known`
// (path and function), grouped under their top menu or under `group`.
void addEntries(Runtime& rt, const menu::MenuContext& context, const std::string& group, std::vector<Entry>& out) {
  std::set<std::string> names, known;
  for (const Entry& e : out) {
    names.insert(e.name);
    known.insert(e.path + "|" + e.function);
  }
  std::map<std::string, int> perTop;
  for (const menu::EntryLink& l : menu::MainMenuBuilder(rt, context).build().links) {
    if (!rt.functions().contains(l.function) || kLeftOut.count(l.function) || known.count(l.path + "|" + l.function))
      continue;
    std::string name = safeName(l.function);
    for (int n = 2; names.count(name); ++n) name = safeName(l.function) + "_" + std::to_string(n);
    names.insert(name);
    const std::string top = group.empty() ? safeName(l.path.substr(0, l.path.find(" > "))) : group;
    const int part = perTop[top]++ / kGroupSize + 1;
    out.push_back({name, l.path, l.function, top + std::to_string(part), context.warehouse});
  }
}

}  // namespace

std::vector<Entry> entries() {
  Runtime rt;
  app::Program::registerAll(rt);
  menu::MenuContext context;
  context.company = "001";
  std::vector<Entry> out;
  addEntries(rt, context, "", out);
  context.warehouse = true;
  addEntries(rt, context, "Magazzino", out);
  return out;
}

std::vector<std::string> groups() {
  std::vector<std::string> out;
  for (const Entry& e : entries())
    if (out.empty() || out.back() != e.group) out.push_back(e.group);
  return out;
}

uint64_t seedOf(const std::string& entryName, uint64_t base) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : entryName) h = (h ^ c) * 1099511628211ull;
  return (h ^ (base * 0x9E3779B97F4A7C15ull)) % 1000000007ull;
}

Outcome runEntry(const Entry& entry, uint64_t seed, const Limits& limits) {
  return Runner(entry, seed, limits).run();
}

}  // namespace kob::monkey
