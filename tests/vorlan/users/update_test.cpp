// The update check against a local HTTPS update site with a throwaway
// certificate, and the archive version of `tabe`.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/console/keys.h"
#include "platform/dbf/work_area.h"
#include "platform/net/http_client.h"
#include "tests/support/https_test_server.h"
#include "tests/vorlan/users/users_fixture.h"
#include "vorlan/users/archive_version.h"
#include "vorlan/users/program_update.h"

namespace kob::users::test {
namespace {

namespace fs = std::filesystem;

TEST(UpdateOffer, DecisionTable) {
  struct Row {
    const char* latest;
    const char* running;
    bool force;
    UpdateOffer offer;
  } rows[] = {
      {"1.6.029", "1.6.029", false, UpdateOffer::None},     {"1.6.029", "1.6.029", true, UpdateOffer::AskAnyway},
      {"1.7.000", "1.6.029", false, UpdateOffer::AskNewer}, {"1.7.000", "1.6.029", true, UpdateOffer::AskNewer},
      {"1.6.000", "1.6.029", false, UpdateOffer::None},     {"1.6.000", "1.6.029", true, UpdateOffer::AskAnyway},
      {"0.0.000", "1.6.029", false, UpdateOffer::None},
  };
  for (const Row& r : rows) EXPECT_EQ(updateOffer(r.latest, r.running, r.force), r.offer) << r.latest << r.force;
}

TEST(VersionPage, MarkerInAnyCase) {
  EXPECT_EQ(versionInPage("<p>KOBVER=\"1.7.001\"</p>", "KOB"), "1.7.001");
  EXPECT_EQ(versionInPage("<p>kobver=\"1.7.002\"</p>", "KOB"), "1.7.002");
  EXPECT_EQ(versionInPage("<p>KobVer=\"1.7.003\" x</p>", "kob"), "1.7.003");
  EXPECT_EQ(versionInPage("<p>KOBVER=1.7.003</p>", "KOB"), "0.0.000");
  EXPECT_EQ(versionInPage("<p>KOBVER=\"1.7", "KOB"), "0.0.000");
  EXPECT_EQ(versionInPage("", "KOB"), "0.0.000");
}

inline constexpr char kUpdateSite[] = KOB_SOURCE_DIR "/tests/support/update_site.py";

class UpdateSiteTest : public kob::testing::HttpsSuiteOver<UsersTest, kUpdateSite> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(serverStarted()) << "the local HTTPS server did not start";
    registerUpdateFunctions(rt);
    rt.service<net::HttpClient>().setCaFile(server().cert());
    rt.settings().others[kUpdateUrlSetting] = Value::text(server().url("/"));
    fs::create_directories(server().dir() / "update");
    std::ofstream(server().dir() / "update/KOBUpdate.exe") << "#!/bin/sh\ntouch " << dir << "/ran\n";
  }
  void page(const std::string& text) { std::ofstream(server().dir() / "kob.html") << text; }

};


TEST_F(UpdateSiteTest, LatestVersionFromThePage) {
  page("<html>KOBVER=\"1.7.000\"</html>");
  std::string error;
  EXPECT_EQ(lastProgramVersion(rt, "KOB", &error), "1.7.000");
  EXPECT_EQ(error, "");
  page("<html>nothing</html>");
  EXPECT_EQ(lastProgramVersion(rt, "KOB", &error), "0.0.000");
}

TEST_F(UpdateSiteTest, AMissingPageOrAnUntrustedSiteIsNoVersion) {
  fs::remove(server().dir() / "kob.html");
  std::string error;
  EXPECT_EQ(lastProgramVersion(rt, "KOB", &error), "0.0.000");
  EXPECT_NE(error, "");
  page("<html>KOBVER=\"1.7.000\"</html>");
  rt.service<net::HttpClient>().setCaFile("");
  error.clear();
  EXPECT_EQ(lastProgramVersion(rt, "KOB", &error), "0.0.000");
  EXPECT_NE(error, "");
}

TEST_F(UpdateSiteTest, APlainHttpAddressIsRefused) {
  rt.settings().others[kUpdateUrlSetting] = Value::text("http://127.0.0.1:1/");
  std::string error;
  EXPECT_EQ(lastProgramVersion(rt, "KOB", &error), "0.0.000");
  EXPECT_NE(error.find("UPDATEURL"), std::string::npos);
}

TEST_F(UpdateSiteTest, ANewerVersionIsDownloadedAndNeverRun) {
  page("KOBVER=\"1.7.000\"");
  backend->key('s');
  backend->key(key::kEnter);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_TRUE(sawText("Disponibile aggiornamento alla versione 1.7.000"));
  EXPECT_TRUE(sawText("scaricato in"));
  EXPECT_TRUE(exists("Install.exe"));
  EXPECT_FALSE(exists("Install.exe.part"));
  EXPECT_FALSE(exists("ran"));
}

TEST_F(UpdateSiteTest, TheSameVersionAsksOnlyWhenForced) {
  page("KOBVER=\"1.6.029\"");
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_FALSE(sawText("ultima versione"));
  backend->key('n');
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", true));
  EXPECT_TRUE(sawText("gi\xC3\xA0 installata l'ultima versione"));
  EXPECT_FALSE(exists("Install.exe"));
}

TEST_F(UpdateSiteTest, NoSiteSetIsSilentAtStartAndSaidFromTheMenu) {
  rt.settings().others.erase(kUpdateUrlSetting);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_FALSE(sawText("UPDATEURL"));
  backend->key(key::kEnter);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", true));
  EXPECT_TRUE(sawText("UPDATEURL"));
}

class ArchiveVersionTest : public UsersTest {
 protected:
  void setRecorded(const std::string& v) {
    ASSERT_TRUE(archiveVersion(rt, "1.6.029", "100").ok);
    UserTable t = users();
    dbf::WorkArea& a = t.area();
    a.setOrder(1);
    ASSERT_TRUE(a.seek(Value::text("#100"), false, false));
    ASSERT_TRUE(a.lockRecord(a.recno(), false));
    a.put(a.fieldPos("DESCR") - 1, Value::text(v));
    a.commit();
    a.unlock(0);
  }
};

TEST_F(ArchiveVersionTest, Table) {
  ArchiveVersion absent = archiveVersion(rt, "1.6.029", "100");
  ASSERT_TRUE(absent.ok);
  EXPECT_EQ(absent.version, "0.0.000");
  setRecorded("1.6.010");
  EXPECT_EQ(archiveVersion(rt, "1.6.029", "100").version, "1.6.029");
  EXPECT_EQ(archiveVersion(rt, "1.6.030", "100").version, "1.6.030");
  setRecorded("1.5.000");
  EXPECT_EQ(archiveVersion(rt, "1.6.029", "100").version, "1.5.000");
  setRecorded("1.7.000");
  EXPECT_EQ(archiveVersion(rt, "1.6.029", "100").version, "1.7.000");
  EXPECT_EQ(archiveVersion(rt, "1.6.029").version, "0.0.000");
}

TEST_F(ArchiveVersionTest, ATabeThatCannotBeOpenedIsAnError) {
  ASSERT_TRUE(archiveVersion(rt, "1.6.029", "100").ok);
  areas().closeAll();
  ASSERT_TRUE(exists("tab001.dbf"));
  std::ofstream(file("tab001.dbf"), std::ios::trunc) << "garbage";
  for (int i = 0; i < 4; ++i) backend->key(key::kEsc);
  ArchiveVersion v = archiveVersion(rt, "1.6.029", "100");
  EXPECT_FALSE(v.ok);
  EXPECT_NE(v.error.find("tabe"), std::string::npos);
}

TEST_F(ArchiveVersionTest, ALockedRecordIsAnError) {
  setRecorded("1.6.010");
  areas().closeAll();
  Runtime other;
  data::test::prepareRuntime(other, dir);
  auto t = UserTable::open(other);
  ASSERT_TRUE(t.has_value());
  dbf::WorkArea& a = t->area();
  a.setOrder(1);
  ASSERT_TRUE(a.seek(Value::text("#100"), false, false));
  ASSERT_TRUE(a.lockRecord(a.recno(), false));
  rt.settings().lockRetryMs = 1;
  ArchiveVersion v = archiveVersion(rt, "1.6.029", "100");
  EXPECT_FALSE(v.ok);
  EXPECT_NE(v.error.find("in uso"), std::string::npos);
  other.service<dbf::WorkAreas>().closeAll();
}

}  // namespace
}  // namespace kob::users::test
