// A company another workstation is at work on is skipped by the archive
// upgrade: a second real process holds its user's login on the company's
// code table; the upgrade names the company in use and leaves its folder
// byte for byte; once that program has ended the upgrade goes through.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/books/archives/upgrade_fixture.h"
#include "tests/support/workstation.h"
#include "vorlan/users/login_lock.h"
#include "vorlan/users/user_table.h"

namespace kob::archives::test {
namespace {

// The second workstation: holds the login of user "002" on the code table
// it is given until the first one is done.
class UpgradeHolder : public UpgradeTest {};

TEST_F(UpgradeHolder, Run) {
  const char* table = std::getenv("KOB_UPGRADE_HOLD");
  if (!table) GTEST_SKIP() << "started by the two-workstation test only";
  users::LoginLock lock(rt);
  lock.hold(table, "002");
  ASSERT_TRUE(lock.held());
  const std::string year = fs::path(table).parent_path().parent_path().string();
  kob::testing::touchFile(year + "/held");
  ASSERT_TRUE(kob::testing::waitForFile(year + "/done"));
}

class CompanyInUse : public UpgradeTest {};

TEST_F(CompanyInUse, TheUpgradeSkipsItUntilItsProgramHasEnded) {
  std::string table;
  {
    std::optional<users::UserTable> t = users::UserTable::open(rt);
    ASSERT_TRUE(t.has_value());
    users::UserRecord r;
    r.name = "VERDI";
    r.filler[0] = '*';  // logged in
    ASSERT_TRUE(t->append("002", r));
    table = t->tablePath();
  }
  areas().closeAll();
  setCode("#", "100", "1.5.000");
  const std::string year = fs::path(company).parent_path().string();
  kob::testing::Workstation holder("UpgradeHolder.Run", {"KOB_UPGRADE_HOLD=" + table}, dir + "/holder.log");
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(holder.waitFor(year + "/held")) << holder.log();
  const auto before = snapshot();
  upgrade(false);
  EXPECT_EQ(snapshot(), before);
  EXPECT_NE(releaseLog().find("   Azienda pilota.001 Anno 2026 in uso (VERDI): non aggiornata"), std::string::npos)
      << releaseLog();
  EXPECT_EQ(releaseLog().find("Aggiornamento azienda pilota.001"), std::string::npos) << releaseLog();
  EXPECT_EQ(code("#", "100"), "1.5.000");
  kob::testing::touchFile(year + "/done");
  EXPECT_EQ(holder.join(), 0) << holder.log();
  upgrade(false);
  EXPECT_EQ(code("#", "100"), "1.6.000");
  EXPECT_NE(releaseLog().find("   Aggiornamento azienda pilota.001 Anno 2026 dalla vers. 1.5.000 alla vers. 1.6.000"),
            std::string::npos)
      << releaseLog();
}

}  // namespace
}  // namespace kob::archives::test
