// A restore killed (SIGKILL, in a child process) at each rename of its swap,
// then the recovery the next opener of the company runs: the company is
// either the one before the restore or the restored one, byte for byte, and
// nothing hidden is left beside it. The recovery itself killed at its first
// rename is taken up again by the next one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "books/archives/company_restore.h"
#include "books/archives/restore_swap.h"
#include "books/archives/backup_entries.h"
#include "books/archives/zip_store.h"
#include "tests/books/archives/company_files.h"
#include "vorlan/users/backup_password.h"

namespace kob::archives {
namespace {

namespace fs = std::filesystem;
using Digests = std::map<std::string, std::string>;

class RestoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kob_kill_" + std::to_string(getpid()));
    fs::remove_all(root_);
    company_ = root_ / "dati" / "2026" / "rossi.001";
    const fs::path source = root_ / "sorgente" / "2026" / "rossi.001";
    fs::create_directories(company_);
    fs::create_directories(source);
    test::writeCompany(rt_, company_.string(), {"001", "ROSSI MARIO SRL", "01234567897", 2026, "prima"});
    std::ofstream(company_ / "mov001.cdx") << "indice vecchio";
    std::ofstream(company_ / "logo.png") << "logo vecchio";
    std::ofstream(company_ / "note.txt") << "non archiviato";
    test::writeCompany(rt_, source.string(), {"001", "ROSSI MARIO SRL", "01234567897", 2026, "dopo il ripristino"});
    test::appendRow(rt_, (source / "mov001.dbf").string(), {{common::MovField::kDate, Value::date(Date::fromYmd(2026, 9, 1))}});
    zip_ = (root_ / "kob_001_2026_20261201_120000_mario.zip").string();
    ASSERT_TRUE(writeArchive(zip_, source.string(), backupEntries(source.string(), false), users::kDefaultBackupPassword).ok());
    fs::copy(company_, root_ / "copia", fs::copy_options::recursive);
    old_ = test::digests(company_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Back to the company before any restore.
  void resetCompany() {
    fs::remove_all(company_);
    for (const std::string& h : test::hiddenBeside(company_)) fs::remove_all(company_.parent_path() / h);
    fs::copy(root_ / "copia", company_, fs::copy_options::recursive);
    ASSERT_EQ(test::digests(company_), old_);
  }

  // A child process that runs `work` with KOB_RESTORE_KILL_AT=killAt (0:
  // none); true when it was killed by SIGKILL, false when it ended.
  template <class F>
  bool inChild(int killAt, F work) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (killAt > 0) setenv("KOB_RESTORE_KILL_AT", std::to_string(killAt).c_str(), 1);
      _exit(work() ? 0 : 1);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
      return true;
    }
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's work failed";
    return false;
  }
  bool restoreInChild(int killAt) {
    return inChild(killAt, [&] {
      return restoreArchive(rt_, zip_, {company_.string(), "kob", "001", "2026"}, users::kDefaultBackupPassword).ok();
    });
  }

  Runtime rt_;
  fs::path root_, company_;
  std::string zip_;
  Digests old_;
};

TEST_F(RestoreKillTest, EveryRenameKilledLeavesTheOldOrTheRestoredCompany) {
  ASSERT_FALSE(restoreInChild(0));
  const Digests restored = test::digests(company_);
  ASSERT_NE(restored, old_);
  EXPECT_TRUE(test::hiddenBeside(company_).empty());
  EXPECT_EQ(restored.count("mov001.cdx"), 0u);
  EXPECT_EQ(restored.at("note.txt"), old_.at("note.txt"));  // not a backup file: kept
  int killed = 0, mixed = 0, rolledBack = 0, finished = 0;
  for (int n = 1; n < 200; ++n) {
    resetCompany();
    if (!restoreInChild(n)) break;  // the restore ran past its last rename
    ++killed;
    const Digests now = test::digests(company_);
    if (now != old_ && now != restored) ++mixed;
    EXPECT_FALSE(test::hiddenBeside(company_).empty()) << n;
    // The recovery killed at its own first rename (when it has one) ...
    inChild(1, [&] { return finishInterruptedRestore(company_).mayOpen(); });
    // ... and the next opener's.
    const RestoreRecovery r = finishInterruptedRestore(company_);
    EXPECT_TRUE(r.mayOpen()) << n << r.message;
    rolledBack += r.kind == RestoreRecovery::Kind::RolledBack;
    finished += r.kind == RestoreRecovery::Kind::Finished;
    const Digests after = test::digests(company_);
    EXPECT_TRUE(after == old_ || after == restored) << "killed at rename " << n;
    EXPECT_TRUE(test::hiddenBeside(company_).empty()) << n;
    EXPECT_EQ(finishInterruptedRestore(company_).kind, RestoreRecovery::Kind::Nothing) << n;
  }
  // Marker, each old file aside and each new one in, the marker again.
  EXPECT_GE(killed, 2 * 5 + 2);
  EXPECT_GT(mixed, 0);  // left alone, a killed swap is neither company
  EXPECT_GT(rolledBack + finished, 0);
}

TEST_F(RestoreKillTest, ALiveRestoreIsNotTouchedAndAStrayWorkFolderIsRemoved) {
  {
    RestoreLock held(company_);
    ASSERT_TRUE(held.held());
    fs::create_directory(company_.parent_path() / ".rossi.001.ripristino.999999");
    // Another process finds the lock taken.
    EXPECT_FALSE(inChild(0, [&] { return finishInterruptedRestore(company_).kind == RestoreRecovery::Kind::Busy; }));
    EXPECT_TRUE(fs::exists(company_.parent_path() / ".rossi.001.ripristino.999999"));
  }
  const RestoreRecovery r = finishInterruptedRestore(company_);
  EXPECT_EQ(r.kind, RestoreRecovery::Kind::Cleaned);
  EXPECT_NE(r.message.find("rossi.001"), std::string::npos) << r.message;
  EXPECT_TRUE(test::hiddenBeside(company_).empty());
  EXPECT_EQ(test::digests(company_), old_);
}

}  // namespace
}  // namespace kob::archives
