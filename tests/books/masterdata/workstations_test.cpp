// Two workstations on one VAT code, as two real processes: this test starts
// a copy of its own program (posix_spawn) that runs VatWorker.Run as the
// second workstation. The first opens the code, the second opens it, saves
// another name and ends; the first one's F10 is then refused by the
// record's change counter and its form shows the stored values.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "masterdata_fixture.h"

extern char** environ;

namespace kob::masterdata::test {
namespace {

using namespace kob::key;
using namespace std::chrono_literals;

// A headless console that runs one step when the program waits for a key
// with nothing left to type.
class SteppedBackend : public kob::testing::SnapshotBackend {
 public:
  std::function<void(SteppedBackend&)> step;

  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    if (timeoutMs < 0 && scriptLeft() == 0 && step) {
      auto run = std::move(step);
      step = nullptr;
      run(*this);
    }
    return SnapshotBackend::pump(queue, timeoutMs, screen);
  }
};

// Runs VatWorker.Run in a child process over `dir`; its exit code, -1 when
// it could not be started or overran the bound.
int runSecondWorkstation(const std::string& dir) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=VatWorker.Run";
  std::string envDir = "KOB_VAT_DIR=" + dir;
  char* argv[] = {exe.data(), filter.data(), nullptr};
  std::vector<char*> env;
  for (char** p = environ; *p; ++p) env.push_back(*p);
  env.push_back(envDir.data());
  env.push_back(nullptr);
  const std::string log = dir + "/worker.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return -1;
  const auto until = std::chrono::steady_clock::now() + 60s;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class VatWorker : public MasterDataTest {};

// The second workstation's side, run only by the test below.
TEST_F(VatWorker, Run) {
  const char* shared = std::getenv("KOB_VAT_DIR");
  if (!shared) GTEST_SKIP() << "started by the two-workstation test only";
  rt.settings().defaultPath = shared;
  ASSERT_TRUE(runWithKeys("TABIVA", join({typed("22"), {kEnter}, typed("SECONDA POSTAZIONE"), {kF10, kEsc}})));
}

class WorkstationsTest : public MasterDataTest {
 protected:
  WorkstationsTest() {
    auto b = std::make_unique<SteppedBackend>();
    stepped = b.get();
    rt.service<Console>().setBackend(std::move(b));
    backend = stepped;
  }
  SteppedBackend* stepped = nullptr;
};

TEST_F(WorkstationsTest, TheSecondSaveOfTheSameVatCodeIsRefused) {
  addCode("I", " 22", "IVA 22%", "22.00N");
  int workerExit = -2;
  // The first workstation has the code open and a new name typed when the
  // second one comes in, saves and ends; then its own F10 is refused, the
  // message closed, and both forms left.
  stepped->step = [&](SteppedBackend& b) {
    workerExit = runSecondWorkstation(dir);
    for (int k : {kF10, kEnter, kEsc, kEsc}) b.key(k);
  };
  ASSERT_TRUE(runWithKeys("TABIVA", join({typed("22"), {kEnter}, typed("PRIMA POSTAZIONE")})));
  EXPECT_EQ(workerExit, 0) << sourceText(dir + "/worker.log");
  EXPECT_TRUE(sawText("I dati sono stati modificati da un altro utente"));
  EXPECT_TRUE(sawText("SECONDA POSTAZIONE")) << "the form shows the stored values";
  EXPECT_EQ(trimmed(code("I 22").at("DESCR")), "SECONDA POSTAZIONE");
}

}  // namespace
}  // namespace kob::masterdata::test
