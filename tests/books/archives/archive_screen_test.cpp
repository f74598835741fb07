// The backup and restore functions as a person drives them on the headless
// console: form "pkcopy", the questions, the refusal while another
// workstation holds the company's code table open, and no wait window left
// drawn by either, from their menu entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/archives/archives_module.h"
#include "books/archives/backup_entries.h"
#include "platform/console/keys.h"
#include "tests/books/archives/company_files.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/long_runs.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/users/backup_password.h"
#include "tests/vorlan/users/users_fixture.h"

namespace kob::archives {
namespace {

namespace fs = std::filesystem;

class ArchiveScreenTest : public users::test::UsersTest {
 protected:
  ArchiveScreenTest() {
    registerArchives(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("pkcopy"));
    addUser("000", "GESTORE", 0xFFFF);
    state().setCode(rt, "000");
    areas().closeAll();
    test::writeCompany(rt, dir, {});
    std::ofstream(file("mov2026.dbt"), std::ios::binary) << "righe di prima nota";
    std::ofstream(file("all2026.dbt"), std::ios::binary) << "allegato";
    backupFolder = (fs::path(dir).parent_path() / ("kob_bk_" + fs::path(dir).filename().string())).string();
    rt.service<Variables>().setPublic("DDRIVE", Value::text(backupFolder));
  }
  ~ArchiveScreenTest() override {
    std::error_code ec;
    fs::remove_all(backupFolder, ec);
  }
  std::vector<fs::path> archives() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(backupFolder, ec)) out.push_back(e.path());
    return out;
  }
  // Types the archive folder into "pkcopy", attachments as given, saves,
  // says No to the copy on the server and closes the box naming the archive.
  void typeBackupForm(const std::string& attachments) {
    for (char c : backupFolder) backend->key(static_cast<unsigned char>(c));
    backend->key(key::kEnter);
    backend->key(static_cast<unsigned char>(attachments[0]));
    backend->key(key::kEnter);
    backend->key(key::kF10);
    backend->key('n');
    backend->key(key::kEnter);
  }

  std::string backupFolder;
};

TEST_F(ArchiveScreenTest, BackupThenRestoreBringsTheFilesBack) {
  typeBackupForm("N");
  ASSERT_TRUE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(sawText("Salvo anche su cloud?"));
  auto made = archives();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(archiveOf(made[0].filename().string(), "kob", "001", "2026")) << made[0];
  std::ofstream(file("mov2026.dbt"), std::ios::binary | std::ios::trunc) << "cambiato";
  ASSERT_TRUE(ok("ESPLODIFILE", {Value::text(made[0].string())}));
  std::ifstream in(file("mov2026.dbt"), std::ios::binary);
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, "righe di prima nota");
}

// The archive is written with the installation's BACKUPPWD, opens with the
// zip tool and that password only, is readable by its owner only, and is
// restored with it; with the default password the backup screen says so.
TEST_F(ArchiveScreenTest, TheInstallationsPasswordWritesAndReadsTheArchive) {
  const std::string unzip = kob::testing::findInPath("unzip");
  KOB_REQUIRE_OUTSIDE(!unzip.empty(), "unzip is not installed");
  rt.settings().others[users::kBackupPasswordSetting] = Value::text("Nostra#2026");
  typeBackupForm("N");
  ASSERT_TRUE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_FALSE(sawText("BACKUPPWD"));
  auto made = archives();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(fs::status(made[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  int code = -1;
  const std::string out = kob::testing::runProgram({unzip, "-P", "Nostra#2026", "-t", made[0].string()}, code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("mov001.dbf"), std::string::npos) << out;
  kob::testing::runProgram({unzip, "-P", users::kDefaultBackupPassword, "-t", made[0].string()}, code);
  EXPECT_NE(code, 0);
  std::ofstream(file("mov2026.dbt"), std::ios::binary | std::ios::trunc) << "cambiato";
  ASSERT_TRUE(ok("ESPLODIFILE", {Value::text(made[0].string())}));
  std::ifstream in(file("mov2026.dbt"), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "righe di prima nota");
  fs::remove(made[0]);
  rt.settings().others.erase(users::kBackupPasswordSetting);
  typeBackupForm("N");
  ASSERT_TRUE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(sawText("(BACKUPPWD)"));
  EXPECT_TRUE(sawText("ancora quella di installazione"));
}

// Enter on "Salvo anche su cloud?" is No: nothing is sent (a Yes would have
// found no server and said so); the last box gives the archive's full path.
TEST_F(ArchiveScreenTest, TheCloudCopyDefaultsToNoAndTheArchivesPathIsGiven) {
  for (char c : backupFolder) backend->key(static_cast<unsigned char>(c));
  backend->key(key::kEnter);
  backend->key('N');
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->key(key::kEnter);  // "Salvo anche su cloud?"
  backend->key(key::kEnter);  // the box naming the archive
  ASSERT_TRUE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(sawText("Salvo anche su cloud?"));
  EXPECT_FALSE(sawText("Server FTP"));
  EXPECT_FALSE(sawText("Upload su cloud"));
  const auto made = archives();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(sawText("Copia di sicurezza salvata nel file"));
  EXPECT_TRUE(sawText(made[0].string())) << made[0];
}

TEST_F(ArchiveScreenTest, NoWindowIsLeftByTheBackupOrTheRestore) {
  using kob::testing::LongRun;
  const std::vector<LongRun> runs = {
      {"copia compressa",
       [this] {
         typeBackupForm("N");
         EXPECT_TRUE(ok("PRG5132"));
         EXPECT_EQ(archives().size(), 1u);
       }},
      {"copia compressa, Esc sul modulo",
       [this] {
         backend->key(key::kEsc);
         EXPECT_FALSE(ok("PRG5132"));
         EXPECT_EQ(archives().size(), 1u);
       }},
      {"recupero archivi compressi",
       [this] {
         std::ofstream(file("mov2026.dbt"), std::ios::binary | std::ios::trunc) << "cambiato";
         backend->keys({key::kDown, key::kDown, key::kEnter});  // the typed path, "../", the archive
         call("PRG5133");
         std::ifstream in(file("mov2026.dbt"), std::ios::binary);
         EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                   "righe di prima nota");
       }},
      {"recupero archivi compressi, Esc sulla scelta del file",
       [this] {
         backend->key(key::kEsc);
         call("PRG5133");
       }},
  };
  kob::testing::expectNoWindowLeft(rt, *backend, runs);
}

TEST_F(ArchiveScreenTest, EscOnTheFormWritesNothing) {
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(archives().empty());
}

TEST_F(ArchiveScreenTest, ARelativeFolderIsRefused) {
  rt.service<Variables>().setPublic("DDRIVE", Value::text("relativo_kob"));
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the refusal
  EXPECT_FALSE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(sawText("percorso completo"));
  EXPECT_FALSE(fs::exists("relativo_kob"));
}

TEST_F(ArchiveScreenTest, RestoreIsRefusedWhileAnotherWorkstationIsIn) {
  Runtime other;
  data::test::prepareRuntime(other, dir);
  ASSERT_TRUE(users::UserTable::open(other).has_value());
  for (int i = 0; i < 4; ++i) backend->key(key::kEsc);
  EXPECT_FALSE(ok("UNZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(sawText("Recupero archivi consentito"));
  other.service<dbf::WorkAreas>().closeAll();
}

TEST_F(ArchiveScreenTest, RestoreFromTheServerTakesTheChosenCopy) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::FtpServer::python().empty(), "python3-pyftpdlib is not installed");
  kob::testing::FtpServer server("kob", "p@ss:w/rd%");
  ASSERT_TRUE(server.start());
  rt.settings().others["FTPSERVER"] = Value::text(server.server());
  rt.settings().others["FTPUSER"] = Value::text("kob");
  rt.settings().others["FTPPASSWORD"] = Value::text("p@ss:w/rd%");
  rt.settings().others["FTPROOT"] = Value::text("studio");
  backend->key(key::kEnter);  // the server has no folder of the company yet
  backend->key(key::kEnter);  // "Non trovati ..."
  call("RESTOREFROMFTP");
  EXPECT_TRUE(sawText("Non trovati file di backup"));
  typeBackupForm("N");
  ASSERT_TRUE(ok("ZIPAZ", {Value::text("kob")}));
  auto made = archives();
  ASSERT_EQ(made.size(), 1u);
  std::string folderName = fs::path(dir).filename().string();
  for (char& c : folderName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const fs::path remote = server.root() / "studio/dati/BackupFtp" / folderName;
  fs::create_directories(remote);
  fs::copy_file(made[0], remote / made[0].filename());
  std::ofstream(remote / "kob_001_2026_20000101_000000_old.zip") << "older copy";
  std::ofstream(file("mov2026.dbt"), std::ios::binary | std::ios::trunc) << "cambiato";
  backend->key(key::kEnter);  // the newest, first in the list
  call("RESTOREFROMFTP");
  EXPECT_TRUE(sawText("File e data di backup"));
  std::ifstream in(file("mov2026.dbt"), std::ios::binary);
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, "righe di prima nota");
}

}  // namespace
}  // namespace kob::archives
