// The indexes of dictionary tables against hostile files and killed writers:
// a key expression forged into an index file never runs and the index comes
// back from the definition; writers killed at random moments, many times,
// leave tables whose indexes are sound after the program's own open (no
// rebuild forced by the test) and that hold every update they reported.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "data_fixture.h"
#include "platform/dbf/cdx_store.h"
#include "platform/dbf/table_error.h"
#include "platform/files/file_functions.h"
#include "vorlan/data/progress_display.h"

extern char** environ;

namespace kob::data::test::recovery {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- the forged key expression ----

class IndexRecoveryTest : public DataTest {
 protected:
  IndexRecoveryTest() { files::registerFileFunctions(rt); }
};

TEST_F(IndexRecoveryTest, ForgedKeyExpressionNeverRunsAndTheIndexIsRebuilt) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea* wa = areas().current();
  for (const char* code : {"001", "002", "003"}) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, txt("A"));
    wa->put(1, txt(code));
    ASSERT_TRUE(wa->unlock(0));
  }
  std::string cdxPath = dbf::Table::indexPath(wa->table().path());
  ASSERT_TRUE(areas().closeAll());

  // The key of the first tag, as an archive handed over could carry it.
  std::string pwned = file("pwned.txt");
  std::string forged = "IIF(MEMOWRIT(\"" + pwned + "\", \"x\"), tipo+codice, tipo+codice)";
  std::string cdx = readBytes(cdxPath);
  size_t at = cdx.find(std::string("tipo+codice") + '\0');
  ASSERT_NE(at, std::string::npos);
  size_t header = at - 512;
  std::string pool = forged + '\0' + std::string(cdx.c_str() + at + 12) + '\0';
  std::string rest(cdx.c_str() + at + 12);
  cdx.replace(header + 512, 512, std::string(512, '\0'));
  cdx.replace(header + 512, pool.size(), pool);
  cdx[header + 510] = static_cast<char>(forged.size() + 1);
  cdx[header + 511] = 0;
  cdx[header + 506] = static_cast<char>(rest.size() + 1);
  cdx[header + 507] = 0;
  std::ofstream(cdxPath, std::ios::binary | std::ios::trunc) << cdx;

  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  wa = areas().current();
  ASSERT_TRUE(wa);
  EXPECT_FALSE(std::filesystem::exists(pwned));
  EXPECT_EQ(readBytes(cdxPath).find("MEMOWRIT"), std::string::npos);
  EXPECT_EQ(wa->table().indexState(), dbf::IndexState::Sound);
  EXPECT_EQ(wa->orderKeyText(1), "tipo+codice");
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  // The rebuilt index is written through as before.
  ASSERT_TRUE(wa->append(false));
  wa->put(0, txt("B"));
  wa->put(1, txt("004"));
  ASSERT_TRUE(wa->unlock(0));
  EXPECT_TRUE(wa->seek(txt("B004"), false, false));
  EXPECT_FALSE(std::filesystem::exists(pwned));
}

// ---- a rebuild stopped while it writes the new index ----

// The rebuild drops the index and writes the new one beside its place; a
// writer stopped there leaves no index and a work file cut short. The next
// open rebuilds without a question and the work file goes.
TEST_F(IndexRecoveryTest, RebuildStoppedWhileWritingTheIndexIsRedoneWithoutAsking) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea* wa = areas().current();
  for (const char* code : {"001", "002"}) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, txt("A"));
    wa->put(1, txt(code));
    ASSERT_TRUE(wa->unlock(0));
  }
  const std::string cdxPath = dbf::Table::indexPath(wa->table().path());
  const std::string work = dbf::CdxStore::creationPath(cdxPath);
  ASSERT_TRUE(areas().closeAll());
  ASSERT_TRUE(std::filesystem::remove(cdxPath));
  std::ofstream(work, std::ios::binary) << std::string(100, '\x01');

  const int waitsBefore = waits();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  wa = areas().current();
  ASSERT_TRUE(wa);
  EXPECT_EQ(waits(), waitsBefore) << "a question was asked";
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_EQ(wa->table().indexState(), dbf::IndexState::Sound);
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  EXPECT_TRUE(wa->seek(txt("A002"), false, false));
}

// ---- the repair in its window ----

// What the progress window of the table layer was asked to show.
struct ShownProgress {
  std::vector<std::string> texts;
  std::vector<int> percents;
  int open = 0;
};

class RecordedView : public ProgressView {
 public:
  explicit RecordedView(std::shared_ptr<ShownProgress> shown) : shown_(std::move(shown)) { ++shown_->open; }
  ~RecordedView() override { --shown_->open; }
  void showPercent(int percent) override { shown_->percents.push_back(percent); }

 private:
  std::shared_ptr<ShownProgress> shown_;
};

// An index whose writer stopped half way (its mark set, nothing in its
// journal) is rebuilt by the next open, in a window that shows the rebuild
// reach 100 % and goes away when it is over.
TEST_F(IndexRecoveryTest, AnIndexLeftHalfUpdatedIsRebuiltInAWindowThatCloses) {
  auto shown = std::make_shared<ShownProgress>();
  rt.service<ProgressDisplay>().setMaker([shown](Runtime&, std::string text) -> std::unique_ptr<ProgressView> {
    shown->texts.push_back(std::move(text));
    return std::make_unique<RecordedView>(shown);
  });
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea* wa = areas().current();
  for (const char* code : {"001", "002", "003"}) {
    ASSERT_TRUE(wa->append(false));
    wa->put(0, txt("A"));
    wa->put(1, txt(code));
    ASSERT_TRUE(wa->unlock(0));
  }
  const std::string cdxPath = dbf::Table::indexPath(wa->table().path());
  ASSERT_TRUE(areas().closeAll());
  ASSERT_EQ(shown->open, 0);
  shown->texts.clear();  // the index made when the table was created
  shown->percents.clear();
  std::string cdx = readBytes(cdxPath);
  cdx[dbf::CdxStore::kMarkerOffset] = '\x01';
  std::ofstream(cdxPath, std::ios::binary | std::ios::trunc) << cdx;
  std::filesystem::remove(cdxPath + ".jnl");  // nothing to replay: the index is rebuilt

  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  wa = areas().current();
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().indexState(), dbf::IndexState::Sound);
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  ASSERT_EQ(shown->texts.size(), 1u);
  EXPECT_NE(shown->texts[0].find("Riparazione dell'indice"), std::string::npos);
  ASSERT_FALSE(shown->percents.empty());
  EXPECT_EQ(shown->percents.back(), 100);
  EXPECT_EQ(shown->open, 0) << "the window stayed on screen";
  EXPECT_EQ(readBytes(cdxPath)[dbf::CdxStore::kMarkerOffset], '\0');
}

// ---- writers killed at random moments ----

constexpr int kWorkers = 4;
constexpr int kRounds = 10;

// The dictionary of the kill test: the definition of `boe` alone.
std::string boeContainer() {
  rescomp::ContainerWriter writer("KOB", "1.0");
  std::string path = KOB_SOURCE_DIR "/resources/tables/boe.tab";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  writer.add("fboe", rescomp::TableSource::compile(text.str(), path), path);
  return writer.finish();
}

// A workstation without screen: questions get their safe answers.
void prepareWorker(Runtime& rt, const std::string& dir) {
  registerStandardLibrary(rt);
  dbf::registerTableFunctions(rt);
  registerDataFunctions(rt);
  rt.functions().add("COMMONDATAPATH", commonDataPath);
  static const std::string container = boeContainer();
  rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
  rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
  rt.settings().defaultPath = dir;
  rt.settings().deleted = true;
  rt.settings().autOrder = 1;
  rt.settings().memoBlockSize = 1024;
}

// One line of the worker's report, written through at once (a kill keeps
// every line written before it).
void report(int fd, const std::string& line) {
  std::string l = line + "\n";
  ASSERT_EQ(::write(fd, l.data(), l.size()), static_cast<ssize_t>(l.size()));
}

// The worker: appends records and adds one to the counters of others, each
// under its record lock; "A"/"I" before a change, "a"/"i" once its release
// (and so its write) has gone through.
TEST(IndexKillWorker, Run) {
  const char* id = std::getenv("KOB_KILL_WORKER");
  const char* dir = std::getenv("KOB_KILL_DIR");
  if (!id || !dir) GTEST_SKIP() << "started by the kill test only";
  Runtime rt;
  prepareWorker(rt, dir);
  auto& areas = rt.service<dbf::WorkAreas>();
  int fd = ::open((std::string(dir) + "/report" + id).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_GE(fd, 0);
  std::mt19937 rng(static_cast<unsigned>(std::atoi(id) * 7919 + getpid()));
  bool open = false;
  for (long n = 0;; ++n) {
    try {
      if (!open) {
        Value list = Value::text("boe");
        Args a(std::span<Value>(&list, 1));
        Value v = rt.functions().find("NETAPRFILE")->fn(rt, a);
        open = v.isLogical() && v.asLogical();
        if (!open) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
          continue;
        }
      }
      dbf::WorkArea* wa = areas.current();
      if (rng() % 3 == 0) {
        std::string prot = std::string("W") + id + "-" + std::to_string(n);
        if (!wa->append(true)) continue;
        report(fd, "A " + prot);
        wa->put(0, Value::text(std::string(1, static_cast<char>('A' + std::atoi(id) % 26))));
        wa->put(3, Value::text(prot));
        wa->put(2, Value::text("000000"));
        wa->put(4, Value::text(prot));
        if (wa->unlock(0)) report(fd, "a " + prot);
      } else {
        uint32_t count = wa->table().recCount();
        if (count == 0) continue;
        uint32_t r = 1 + static_cast<uint32_t>(rng() % count);
        if (!wa->lockRecord(r, true)) continue;
        wa->goTo(r);
        if (wa->eof() || wa->deleted()) {
          wa->unlock(0);
          continue;
        }
        int value = std::atoi(wa->text("NDOC").c_str());
        report(fd, "I " + std::to_string(r));
        std::string text = std::to_string(value + 1);
        text.insert(0, text.size() < 6 ? 6 - text.size() : 0, '0');
        wa->put(2, Value::text(text));
        if (wa->unlock(0)) report(fd, "i " + std::to_string(r));
      }
    } catch (const ErrorUnwind&) {
      // An index found out of step (another writer was killed): leave the
      // table and open it again, which rebuilds it once nobody else has it.
      try {
        areas.closeAll();
      } catch (const ErrorUnwind&) {
      }
      open = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
    }
  }
}

class KillProcess {
 public:
  KillProcess(int id, const std::string& dir) {
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=IndexKillWorker.Run";
    std::string w = "KOB_KILL_WORKER=" + std::to_string(id), d = "KOB_KILL_DIR=" + dir;
    char* argv[] = {exe.data(), filter.data(), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(w.data());
    env.push_back(d.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    started_ = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~KillProcess() { kill(); }
  bool started() const { return started_; }
  void kill() {
    if (!started_ || done_) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    done_ = true;
  }

 private:
  pid_t pid_ = 0;
  bool started_ = false;
  bool done_ = false;
};

TEST_F(IndexRecoveryTest, KilledWritersLoseNothingAndLeaveSoundIndexes) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("boe")}));
  ASSERT_TRUE(areas().closeAll());
  std::mt19937 rng(20260);
  int kills = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::unique_ptr<KillProcess>> workers;
    std::vector<int> at;
    for (int w = 0; w < kWorkers; ++w) {
      workers.push_back(std::make_unique<KillProcess>(round * kWorkers + w + 1, dir));
      ASSERT_TRUE(workers.back()->started());
      at.push_back(400 + static_cast<int>(rng() % 1200));
    }
    auto start = Clock::now();
    for (int done = 0; done < kWorkers;) {
      std::this_thread::sleep_for(5ms);
      int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
      for (int w = 0; w < kWorkers; ++w)
        if (at[w] >= 0 && ms >= at[w]) {
          workers[w]->kill();
          at[w] = -1;
          ++done;
          ++kills;
        }
    }
  }

  // What the workers reported.
  long appendsDone = 0, incrementsDone = 0, incrementsTried = 0;
  std::set<std::string> appended;
  for (int id = 1; id <= kRounds * kWorkers; ++id) {
    std::ifstream in(file("report" + std::to_string(id)));
    std::string kind, what;
    while (in >> kind >> what) {
      if (kind == "a") ++appendsDone, appended.insert(what);
      if (kind == "i") ++incrementsDone;
      if (kind == "I") ++incrementsTried;
    }
  }
  std::printf("%d kills, %ld appends, %ld increments reported (%ld tried)\n", kills, appendsDone, incrementsDone,
              incrementsTried);
  EXPECT_GE(kills, kRounds * kWorkers);
  EXPECT_GT(appendsDone, 10);
  EXPECT_GT(incrementsDone, 10);

  // The program's own open; the indexes are checked as it leaves them.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("boe")}));
  dbf::WorkArea* wa = areas().current();
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().indexState(), dbf::IndexState::Sound);
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  long sum = 0;
  wa->setOrder(0);
  for (wa->goTop(); !wa->eof(); wa->skip(1)) sum += std::atol(wa->text("NDOC").c_str());
  EXPECT_GE(sum, incrementsDone) << "a reported update is missing";
  EXPECT_LE(sum, incrementsTried) << "an update nobody made";
  // Every reported record is found through its tags.
  wa->setOrder(3);
  for (const std::string& prot : appended) {
    std::string name = prot;
    name.resize(50, ' ');
    EXPECT_TRUE(wa->seek(txt(name), false, false)) << prot;
  }
}

}  // namespace
}  // namespace kob::data::test::recovery
