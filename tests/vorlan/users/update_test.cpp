// The update check against a local HTTPS update site with a throwaway
// certificate, and the archive version of `tabe`.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/console/keys.h"
#include "platform/dbf/work_area.h"
#include "platform/net/http_client.h"
#include "tests/support/https_test_server.h"
#include "tests/support/tree_digest.h"
#include "tests/vorlan/users/users_fixture.h"
#include "vorlan/users/archive_version.h"
#include "vorlan/users/program_update.h"

namespace kob::users::test {
namespace {

namespace fs = std::filesystem;

// A newer latest version is offered with or without force. An equal or older one is offered only
// when forced, as AskAnyway. "0.0.000", the value for no version known, is not offered when
// unforced.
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

// The marker is the prefix plus "VER=", matched without regard to case, and the value must be in
// double quotes. An unquoted value, an unterminated quote or an empty page all give "0.0.000".
TEST(VersionPage, MarkerInAnyCase) {
  EXPECT_EQ(versionInPage("<p>KOBVER=\"1.7.001\"</p>", "KOB"), "1.7.001");
  EXPECT_EQ(versionInPage("<p>kobver=\"1.7.002\"</p>", "KOB"), "1.7.002");
  EXPECT_EQ(versionInPage("<p>KobVer=\"1.7.003\" x</p>", "kob"), "1.7.003");
  EXPECT_EQ(versionInPage("<p>KOBVER=1.7.003</p>", "KOB"), "0.0.000");
  EXPECT_EQ(versionInPage("<p>KOBVER=\"1.7", "KOB"), "0.0.000");
  EXPECT_EQ(versionInPage("", "KOB"), "0.0.000");
}

inline constexpr char kUpdateSite[] = KOB_SOURCE_DIR "/tests/support/update_site.py";

// The suite runs the update-site script as its HTTPS server around the UsersTest fixture.
class UpdateSiteTest : public kob::testing::HttpsSuiteOver<UsersTest, kUpdateSite> {
 protected:
  // The client trusts only the server's throwaway certificate, and UPDATEURL points at the server
  // root. The fake KOBUpdate.exe would create "ran" in the company folder if it were ever
  // executed, so a missing "ran" shows that the download is never run.
  void SetUp() override {
    ASSERT_TRUE(serverStarted()) << "the local HTTPS server did not start";
    registerUpdateFunctions(rt);
    rt.service<net::HttpClient>().setCaFile(server().cert());
    rt.settings().others[kUpdateUrlSetting] = Value::text(server().url("/"));
    fs::create_directories(server().dir() / "update");
    std::ofstream(server().dir() / "update/KOBUpdate.exe") << "#!/bin/sh\ntouch " << dir << "/ran\n";
  }
  // Writes kob.html, the version page that the check reads from the site.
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

// A missing page and a certificate no longer trusted (CA file cleared) both give "0.0.000" and
// fill in the error text.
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

// The pause lets the page arrive before 's' accepts the offer. The second pause lets the download
// end before Enter dismisses the message. testForUpdate returns false even though the file was
// saved as Install.exe and no ".part" file is left behind.
TEST_F(UpdateSiteTest, ANewerVersionIsDownloadedAndNeverRun) {
  page("KOBVER=\"1.7.000\"");
  backend->pause(1);  // typed once the page has come
  backend->key('s');
  backend->pause(1);  // once the download is over
  backend->key(key::kEnter);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_TRUE(sawText("Disponibile aggiornamento alla versione 1.7.000"));
  EXPECT_TRUE(sawText("scaricato in"));
  EXPECT_TRUE(exists("Install.exe"));
  EXPECT_FALSE(exists("Install.exe.part"));
  EXPECT_FALSE(exists("ran"));
}

// With the same version, the unforced check says nothing. The forced check asks, and 'n' declines,
// so nothing is downloaded.
TEST_F(UpdateSiteTest, TheSameVersionAsksOnlyWhenForced) {
  page("KOBVER=\"1.6.029\"");
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_FALSE(sawText("ultima versione"));
  backend->pause(1);
  backend->key('n');
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", true));
  EXPECT_TRUE(sawText("gi\xC3\xA0 installata l'ultima versione"));
  EXPECT_FALSE(exists("Install.exe"));
}

// Without UPDATEURL, the check at start (force false) is silent. The forced check from the menu
// names the setting, and the queued Enter dismisses that message.
TEST_F(UpdateSiteTest, NoSiteSetIsSilentAtStartAndSaidFromTheMenu) {
  rt.settings().others.erase(kUpdateUrlSetting);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_FALSE(sawText("UPDATEURL"));
  backend->key(key::kEnter);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", true));
  EXPECT_TRUE(sawText("UPDATEURL"));
}

// Lowercase hex digest, the same form that installerInPage gives for KOBSHA256.
std::string sha256Of(const std::string& bytes) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < n; ++i) {
    static const char* digits = "0123456789abcdef";
    hex += digits[d[i] >> 4];
    hex += digits[d[i] & 15];
  }
  return hex;
}

// The site's answers that are not the installer, through the update check
// as the user meets it at start: what is said, nothing saved, the data
// folder unchanged, the program still going; then the good file is kept.
struct SiteCase {
  const char* name;
  std::string body;       // the installer's bytes on the site
  // Going by the cases, this side file sets the server's answer for the installer: the content
  // type, an announced length, or a stall after the headers.
  std::string beside;     // ".type", ".length" or ".stall"
  std::string besideText;
  std::string pageExtra;  // more of the version page
  // Applied after the stall and timeout settings are cleared, so each case sees only its own
  // limits.
  std::vector<std::pair<const char*, const char*>> settings;
  bool esc;               // Esc pressed during the download
  const char* said;
};

TEST_F(UpdateSiteTest, WhatIsNotTheInstallerIsRefusedAndNothingIsSaved) {
  const std::string installer = "MZ" + std::string(5000, '\x90');
  const std::string otherHash = sha256Of("another file");
  const SiteCase cases[] = {
      {"stalls after its headers, Esc", installer, ".stall", "", "", {}, true, "interrotto dall'utente"},
      {"stalls, the low-speed limit", installer, ".stall", "", "", {{kUpdateStallSetting, "2"}}, false,
       "troppo lento"},
      {"stalls, the total limit", installer, ".stall", "", "", {{kUpdateTimeoutSetting, "2"}}, false, "troppo lento"},
      {"an HTML page", "<!DOCTYPE html><html><body>Pagina non trovata</body></html>", ".type", "text/html", "", {},
       false, "tipo text/html"},
      {"an HTML page called a program", "\n<html><body>Manutenzione</body></html>", "", "", "", {}, false,
       "non con il programma di installazione"},
      {"shorter than announced", installer, ".length", "9000", "", {}, false, "curl: (18)"},
      {"not the size of the page", installer, "", "", " KOBSIZE=\"4000\"", {}, false, "dimensione indicata"},
      {"not the hash of the page", installer, "", "", " KOBSHA256=\"" + otherHash + "\"", {}, false,
       "SHA-256 del file ricevuto"},
  };
  const fs::path exe = server().dir() / "update/KOBUpdate.exe";
  for (const SiteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the side files of the previous case, so only this case's file shapes the answer.
    for (const char* suffix : {".type", ".length", ".stall"}) fs::remove(exe.string() + suffix);
    std::ofstream(exe, std::ios::binary | std::ios::trunc) << c.body;
    if (!c.beside.empty()) std::ofstream(exe.string() + c.beside) << c.besideText;
    page("KOBVER=\"1.7.000\"" + c.pageExtra);
    rt.settings().others.erase(kUpdateStallSetting);
    rt.settings().others.erase(kUpdateTimeoutSetting);
    for (const auto& [name, value] : c.settings) rt.settings().others[name] = Value::text(value);
    // Clears the screens, so sawText looks only at what this case showed.
    backend->snapshots.clear();
    backend->pause(1);
    backend->key('s');
    // Esc queued straight after 's' is read while the download stalls, which ends it as
    // interrupted by the user.
    if (c.esc) backend->key(key::kEsc);
    backend->pause(1);
    backend->key(key::kEnter);
    // A digest of the whole company folder, compared after the check to show that no partial or
    // refused file was left.
    const auto before = kob::testing::treeDigest(dir);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
    // The 2-second limits and the Esc must end the stalls well before this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(sawText(c.said));
    EXPECT_FALSE(sawText("scaricato in"));
    // Every queued key was read, so the dialogs ran as scripted.
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_EQ(kob::testing::treeDigest(dir), before) << "something was saved";
  }
  for (const char* suffix : {".type", ".length", ".stall"}) fs::remove(exe.string() + suffix);
  // The accepted case: the page gives the true size and hash, and the file is then saved byte for
  // byte as Install.exe.
  std::ofstream(exe, std::ios::binary | std::ios::trunc) << installer;
  page("KOBVER=\"1.7.000\" KOBSIZE=\"" + std::to_string(installer.size()) + "\" KOBSHA256=\"" +
       sha256Of(installer) + "\"");
  backend->snapshots.clear();
  backend->pause(1);
  backend->key('s');
  backend->pause(1);
  backend->key(key::kEnter);
  EXPECT_FALSE(testForUpdate(rt, "KOB", "1.6.029", false));
  EXPECT_TRUE(sawText("scaricato in"));
  std::ifstream in(file("Install.exe"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), installer);
  EXPECT_FALSE(exists("Install.exe.part"));
}

// Marker names match in any case, and the hash is lowered to lowercase. A short hash or a size
// with a non-digit gives a problem text, and a page with no size gives -1.
TEST(VersionPage, InstallerFacts) {
  const InstallerFacts f = installerInPage("KOBVER=\"1.7.000\" kobsize=\"123\" KobSha256=\"" + std::string(64, 'A') + "\"", "KOB");
  EXPECT_EQ(f.size, 123);
  EXPECT_EQ(f.sha256, std::string(64, 'a'));
  EXPECT_EQ(f.problem, "");
  EXPECT_NE(installerInPage("KOBSHA256=\"abc\"", "KOB").problem, "");
  EXPECT_NE(installerInPage("KOBSIZE=\"12x\"", "KOB").problem, "");
  EXPECT_EQ(installerInPage("KOBVER=\"1.7.000\"", "KOB").size, -1);
}

class ArchiveVersionTest : public UsersTest {
 protected:
  // The first archiveVersion call makes sure record "#100" exists. Its DESCR is then overwritten
  // under a record lock. fieldPos counts from 1 and put counts from 0, so one is taken off.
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

// No record gives "0.0.000". A recorded 1.6.010 is reported as the running 1.6.029, and later as
// 1.6.030. A recorded 1.5.000 or 1.7.000 is reported as it stands. A call without a code gives
// "0.0.000".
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

// tab001.dbf is filled with garbage. The four Esc keys answer the prompts the failed open may
// show, and the error names tabe.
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

// A second Runtime over the same folder holds the lock on "#100". A 1 ms retry makes the refusal
// quick, and the error says "in uso". The other runtime closes its areas at the end, which drops
// the lock.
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
