// The backup and restore functions as a person drives them on the headless
// console: form "pkcopy", the questions, and the refusal while another
// workstation holds the company's code table open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/archives/archives_module.h"
#include "books/archives/backup_entries.h"
#include "platform/console/keys.h"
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
    std::ofstream(file("mov2026.dbt"), std::ios::binary) << "righe di prima nota";
    std::ofstream(file("all2026.dbt"), std::ios::binary) << "allegato";
    backupFolder = (fs::path(dir).parent_path() / ("kob_bk_" + fs::path(dir).filename().string())).string();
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
  // Types the archive folder into "pkcopy", attachments as given, saves, and
  // says No to the copy on the server.
  void typeBackupForm(const std::string& attachments) {
    for (char c : backupFolder) backend->key(static_cast<unsigned char>(c));
    backend->key(key::kEnter);
    backend->key(static_cast<unsigned char>(attachments[0]));
    backend->key(key::kEnter);
    backend->key(key::kF10);
    backend->key('n');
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

TEST_F(ArchiveScreenTest, EscOnTheFormWritesNothing) {
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(archives().empty());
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

}  // namespace
}  // namespace kob::archives
