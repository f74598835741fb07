// Several real processes on one table: appends and updates under record and
// append locks lose nothing and keep every tag sound; exclusive and shared
// opens exclude each other; a writer killed in the middle of appends leaves a
// table that opens with its earlier records intact.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "dbf_fixture.h"
#include "platform/dbf/table_error.h"

extern char** environ;

namespace kob::dbf {
namespace {

// A worker process with its standard output on a pipe. Killed when destroyed.
class Worker {
 public:
  explicit Worker(std::vector<std::string> args) {
    args.insert(args.begin(), KOB_DBF_WORKER);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Worker() {
    kill(SIGKILL);
    wait(std::chrono::seconds(5));
    if (out_ >= 0) close(out_);
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  bool started() const { return pid_ > 0; }
  void kill(int sig) {
    if (pid_ > 0 && !done_) ::kill(pid_, sig);
  }
  // Waits for the end of the process; false when it is still running at the deadline.
  bool wait(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && !done_) {
      drain(10);
      if (waitpid(pid_, &status_, WNOHANG) == pid_) done_ = true;
      else if (std::chrono::steady_clock::now() > end) return false;
    }
    drain(0);
    return true;
  }
  int exitCode() const { return done_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  // Reads what is available (waiting up to ms), returns everything read so far.
  const std::string& drain(int ms) {
    pollfd p{out_, POLLIN, 0};
    char buf[4096];
    while (out_ >= 0 && poll(&p, 1, ms) > 0) {
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text_.append(buf, static_cast<size_t>(n));
      ms = 0;
    }
    return text_;
  }
  // Waits until the output holds `what` or the time is up.
  bool waitFor(const std::string& what, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (drain(20).find(what) == std::string::npos)
      if (std::chrono::steady_clock::now() > end) return false;
    return true;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
  bool done_ = false;
  std::string text_;
};

class MultiProcessTest : public testing::DbfTest {
 protected:
  std::string makeTable(const std::string& name) {
    std::string path = tmp.file(name + ".dbf");
    EXPECT_TRUE(areas().create(path, {{"NAME", 'C', 20, 0}, {"COUNTER", 'N', 8, 0}, {"OWNER", 'N', 3, 0},
                                      {"NOTE", 'M', 10, 0}}));
    WorkArea* wa = areas().use(path, "", true, false);
    for (int i = 0; i < 20; ++i) {
      wa->append(true);
      wa->put(0, Value::text("seed" + std::to_string(i)));
      wa->put(1, Value::number(0));
    }
    int n = 0;
    for (auto [key, cond] : {std::pair{"name", ""}, {"counter", "counter > 2"}, {"owner", ""}}) {
      IndexRequest s;
      s.tag = "T" + std::to_string(++n);
      s.key = key;
      s.forCond = cond;
      EXPECT_TRUE(wa->createIndex(s));
    }
    areas().closeAll();
    return path;
  }
};

TEST_F(MultiProcessTest, FourWritersLoseNothing) {
  std::string path = makeTable("shared");
  std::vector<std::unique_ptr<Worker>> workers;
  for (int i = 1; i <= 4; ++i)
    workers.push_back(std::make_unique<Worker>(std::vector<std::string>{"stress", path, "1500", std::to_string(i)}));
  long appends = 0, increments = 0;
  for (auto& w : workers) {
    ASSERT_TRUE(w->started());
    ASSERT_TRUE(w->wait(std::chrono::seconds(60))) << "worker did not end";
    ASSERT_EQ(w->exitCode(), 0) << w->drain(0);
    long a = 0, n = 0;
    ASSERT_EQ(std::sscanf(w->drain(0).c_str(), "appends %ld increments %ld", &a, &n), 2) << w->drain(0);
    appends += a;
    increments += n;
  }
  std::printf("4 processes: %ld appends, %ld increments\n", appends, increments);
  EXPECT_GE(appends, 20);
  EXPECT_GE(increments, 20);
  WorkArea* wa = areas().use(path, "", true, false);
  ASSERT_TRUE(wa);
  EXPECT_EQ(wa->table().recCount(), 20u + static_cast<uint32_t>(appends));
  double sum = 0;
  wa->setOrder(0);
  for (wa->goTop(); !wa->eof(); wa->skip(1)) sum += wa->get(1).asNumber();
  EXPECT_EQ(static_cast<long>(sum), increments);
  EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  EXPECT_EQ(wa->orderCount(), 3);
}

TEST_F(MultiProcessTest, ExclusiveOpenElsewhereIsASharingViolation) {
  std::string path = makeTable("excl");
  {
    Worker holder({"exclusive", path, "10000"});
    ASSERT_TRUE(holder.waitFor("open", std::chrono::seconds(20)));
    auto e = testing::caught([&] { areas().use(path, "", false, false); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->genCode, eg::kOpen);
    EXPECT_EQ(e->subCode, sub::kTableOpen);
    EXPECT_EQ(e->osCode, 32);
    EXPECT_TRUE(areas().netErr());
  }
  // The other way round: we hold it shared, the other process asks for it exclusively.
  ASSERT_TRUE(areas().use(path, "", false, false));
  Worker asker({"exclusive", path, "0"});
  ASSERT_TRUE(asker.wait(std::chrono::seconds(20)));
  EXPECT_NE(asker.exitCode(), 0);
  EXPECT_NE(asker.drain(0).find("error"), std::string::npos);
  Worker sharer({"shared", path});
  ASSERT_TRUE(sharer.wait(std::chrono::seconds(20)));
  EXPECT_EQ(sharer.drain(0), "ok\n");
}

TEST_F(MultiProcessTest, KilledWriterLeavesAReadableTable) {
  std::string path = makeTable("killed");
  {
    Worker w({"appender", path});
    ASSERT_TRUE(w.waitFor("\n300\n", std::chrono::seconds(60)));
    w.kill(SIGKILL);
    ASSERT_TRUE(w.wait(std::chrono::seconds(10)));
  }
  WorkArea* wa = areas().use(path, "", true, false);
  ASSERT_TRUE(wa);
  uint32_t count = wa->table().recCount();
  ASSERT_GE(count, 320u);
  for (uint32_t r = 21; r <= 320; ++r) {
    wa->goTo(r);
    ASSERT_DOUBLE_EQ(wa->get(1).asNumber(), r - 20.0) << r;
    ASSERT_EQ(wa->get(0).asText(), ("R" + std::to_string(r - 20)).append(20 - std::to_string(r - 20).size() - 1, ' '));
  }
  // No rebuild is forced: the indexes are either in step with the records or
  // known not to be (the killed writer's mark), and then no write goes in.
  if (wa->table().indexState() == IndexState::Sound) {
    EXPECT_EQ(wa->orderCount(), 3);
    EXPECT_EQ(wa->verify(), std::vector<std::string>{});
  } else {
    EXPECT_EQ(wa->orderCount(), 0);
    auto e = testing::caught([&] { wa->append(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->subCode, sub::kIndexStale);
  }
}

}  // namespace
}  // namespace kob::dbf
