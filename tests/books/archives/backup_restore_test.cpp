// Company backups and their restore on real files: the entry table, the
// archive checked by the zip tool, and restores that refuse unsafe or broken
// archives without touching the company folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/archives/backup_entries.h"
#include "books/archives/company_restore.h"
#include "books/archives/zip_store.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/books/archives/company_files.h"
#include "vorlan/users/backup_password.h"

namespace kob::archives {
namespace {

namespace fs = std::filesystem;
using users::kDefaultBackupPassword;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each row pairs a file name and the attachments flag with whether the backup takes the file.
// Tables and memo files are kept in any letter case, and so are images and signed .p7m files.
// Indexes are never kept, nor unknown or missing extensions. The all* files go in only when
// attachments is true: "all2024.dbf" is dropped with false and kept with true, while "all2024.cdx"
// is dropped either way.
TEST(BackupEntries, Table) {
  struct Row {
    const char* name;
    bool attachments;
    bool kept;
  } rows[] = {{"mov2024.dbf", false, true},  {"MOV2024.DBF", false, true}, {"tab001.dbt", false, true},
              {"mov2024.fpt", false, true},  {"mov2024.cdx", false, false}, {"logo.jpg", false, true},
              {"logo.PNG", false, true},     {"fat.xml.p7m", false, true}, {"all2024.dbf", false, false},
              {"all2024.fpt", false, false}, {"all2024.dbf", true, true},  {"all2024.fpt", true, true},
              {"all2024.cdx", true, false},  {"notes.txt", false, false}, {"mov2024", false, false}};
  // The name and the flag are streamed into the failure so a broken row can be told apart from its
  // neighbours.
  for (const Row& r : rows) EXPECT_EQ(isBackupEntry(r.name, r.attachments), r.kept) << r.name << r.attachments;
}

TEST(BackupEntries, ArchiveNameLosesSeparators) {
  // The user part is trimmed at both ends and each "/", "\", ":" and "." becomes "_", so "
  // a/b\\c:d..e  " gives "a_b_c_d__e", while the inner space of "Mario Rossi" stays.
  EXPECT_EQ(archiveName("kob", "999", "2024", "20241231", "235959", "Mario Rossi"),
            "kob_999_2024_20241231_235959_Mario Rossi.zip");
  EXPECT_EQ(archiveName("kob", "999", "2024", "20241231", "235959", "  a/b\\c:d..e  "),
            "kob_999_2024_20241231_235959_a_b_c_d__e.zip");
  // The user name is cut to 20 characters: "Amministratore di si" is exactly 20.
  EXPECT_EQ(safeUserName("Amministratore di sistema lungo"), "Amministratore di si");
  // The prefix matches in any letter case, but both the year and the company code must match.
  EXPECT_TRUE(archiveOf("KOB_999_2024_20241231_235959_x.zip", "kob", "999", "2024"));
  EXPECT_FALSE(archiveOf("kob_999_2023_20241231_235959_x.zip", "kob", "999", "2024"));
  EXPECT_FALSE(archiveOf("kob_998_2024_20241231_235959_x.zip", "kob", "999", "2024"));
}

TEST(BackupEntries, BareNames) {
  // An entry must be a plain file name: empty or dot-only names, any "/" or "\" and a drive prefix
  // are all refused.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/abs", "c:\\x", "sub\\x"}) EXPECT_FALSE(bareEntryName(bad)) << bad;
  EXPECT_TRUE(bareEntryName("mov2024.dbf"));
}

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id and the test name so that runs side by side never
    // share files, and the first remove_all clears anything an earlier run left.
    root_ = fs::temp_directory_path() / ("kob_arch_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    company_ = root_ / "2024" / "pilota.999";
    fs::create_directories(company_);
    table("mov2024.dbf", "rossi");
    table("all2024.dbf", "allegato");
    std::ofstream(company_ / "mov2024.cdx") << "index";
    // The length is given as 7 because the literal holds a NUL byte that would otherwise end the
    // string.
    std::ofstream(company_ / "logo.png", std::ios::binary) << std::string("\x89PNG\0\1\2", 7);
    test::writeCompany(rt_, company_.string(), {"999", "AZIENDA PILOTA", "", 2024});
    target_ = {company_.string(), "kob", "999", "2024"};
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates an empty one-field table, then appends raw bytes after it, so a restore must bring
  // back those exact bytes. A failed ASSERT here returns only from this helper.
  void table(const std::string& name, const std::string& value) {
    Ref<ErrorObject> err;
    ASSERT_TRUE(dbf::Table::create(rt_.service<files::FileSystem>(), (company_ / name).string(),
                                   {{"DESCR", 'C', 20, 0, 0}}, 64, err));
    std::ofstream(company_ / name, std::ios::binary | std::ios::app) << value;  // bytes that must come back
  }
  // The default name carries code 999 and year 2024, the same as target_. The archive is written
  // in root_, outside the company folder, so snapshot never sees it.
  std::string backup(const std::string& name = "kob_999_2024_20241231_120000_mario.zip", bool attachments = false) {
    const std::string zip = (root_ / name).string();
    EXPECT_TRUE(writeArchive(zip, company_.string(), backupEntries(company_.string(), attachments), kDefaultBackupPassword).ok());
    return zip;
  }
  // Each file is recorded as its name and whole content, so adding, removing or changing any file
  // changes the string.
  std::string snapshot() {
    std::string out;
    for (const auto& e : fs::directory_iterator(company_)) out += e.path().filename().string() + "=" + readAll(e.path()) + ";";
    return out;
  }

  Runtime rt_;
  fs::path root_, company_;
  RestoreTarget target_;
};

TEST_F(RestoreTest, EveryEntryOpensWithTheZipToolAndThePassword) {
  const std::string zip = backup("kob_999_2024_20241231_120000_mario.zip", true);
  const std::string unzip = kob::testing::findInPath("unzip");
  KOB_REQUIRE_OUTSIDE(!unzip.empty(), "unzip is not installed");
  int code = -1;
  std::string out = kob::testing::runProgram({unzip, "-P", kDefaultBackupPassword, "-t", zip}, code);
  EXPECT_EQ(code, 0) << out;
  for (const char* n : {"mov2024.dbf", "all2024.dbf", "logo.png"}) EXPECT_NE(out.find(n), std::string::npos) << n;
  // The index in the company folder must not be in the archive.
  EXPECT_EQ(out.find(".cdx"), std::string::npos);
  kob::testing::runProgram({unzip, "-P", "wrongpass", "-t", zip}, code);
  EXPECT_NE(code, 0);
  // Without attachments the all2024 table must be missing from the listing.
  out = kob::testing::runProgram({unzip, "-P", kDefaultBackupPassword, "-t", backup("kob_999_2024_x_y_n.zip", false)}, code);
  EXPECT_EQ(out.find("all2024"), std::string::npos);
}

TEST_F(RestoreTest, BackUpChangeRestoreGivesTheSameBytesAndNoIndex) {
  const std::string zip = backup();
  // The index is removed before the snapshot is taken, so the state a restore should produce has
  // no index. The stale index added below must then be deleted by the restore.
  fs::remove(company_ / "mov2024.cdx");
  const std::string before = snapshot();
  std::ofstream(company_ / "mov2024.dbf", std::ios::app) << "changed";
  fs::remove(company_ / "logo.png");
  std::ofstream(company_ / "mov2024.cdx") << "stale index";
  common::Outcome o = restoreArchive(rt_, zip, target_, kDefaultBackupPassword);
  ASSERT_TRUE(o.ok()) << o.message;
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(fs::exists(company_ / "mov2024.cdx"));
  // The year folder must hold nothing but the company folder, so the restore leaves no working
  // folder beside it.
  for (const auto& e : fs::directory_iterator(company_.parent_path())) EXPECT_EQ(e.path(), company_);
}

TEST_F(RestoreTest, UnsafeEntriesWriteNothing) {
  // Archives written with the password whose second entry names a folder,
  // the parent folder or an absolute path.
  fs::create_directories(company_ / "sub");
  std::ofstream(company_ / "sub" / "x.dbf") << "evil";
  std::ofstream(root_ / "2024" / "up.dbf") << "evil";
  const std::string absolute = (root_ / "abs.dbf").string();
  std::ofstream(absolute) << "evil";
  const std::string zip = (root_ / "kob_999_2024_20241231_120000_bad.zip").string();
  struct Row {
    std::string folder, entry;
    fs::path wouldWrite;
  } rows[] = {{company_.string(), "sub/x.dbf", company_ / "sub" / "x.dbf"},
              {company_.string(), "../up.dbf", root_ / "2024" / "up.dbf"},
              {"", absolute, absolute}};
  for (const Row& r : rows) {
    std::ofstream(company_ / "ok.dbt") << "fine";
    ASSERT_TRUE(writeArchive(zip, r.folder.empty() ? company_.string() : r.folder, {"ok.dbt"}, kDefaultBackupPassword).ok());
    // A good entry comes before the unsafe one, and ok.dbt is removed before the snapshot.
    // Restoring even the good entry would therefore change the snapshot, which proves the whole
    // archive is refused before anything is written.
    ASSERT_TRUE(writeArchive(zip, r.folder, {r.folder.empty() ? "." + company_.string() + "/ok.dbt" : "ok.dbt", r.entry},
                             kDefaultBackupPassword)
                    .ok())
        << r.entry;
    fs::remove(company_ / "ok.dbt");
    // The file the unsafe entry points at is removed first, so its absence afterwards shows
    // nothing reached it.
    fs::remove(r.wouldWrite);
    const std::string before = snapshot();
    common::Outcome o = restoreArchive(rt_, zip, target_, kDefaultBackupPassword);
    EXPECT_FALSE(o.ok()) << r.entry;
    EXPECT_NE(o.message.find("nome non ammesso"), std::string::npos) << o.message;
    EXPECT_EQ(snapshot(), before) << r.entry;
    EXPECT_FALSE(fs::exists(r.wouldWrite)) << r.entry;
    std::ofstream(r.wouldWrite) << "evil";
  }
}

TEST_F(RestoreTest, AnotherYearsArchiveIsRefused) {
  // The content is this company's, but the name says 2023, so the restore refuses it and names the
  // target's year in the message.
  const std::string zip = backup("kob_999_2023_20231231_120000_mario.zip");
  const std::string before = snapshot();
  common::Outcome o = restoreArchive(rt_, zip, target_, kDefaultBackupPassword);
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("2024"), std::string::npos);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RestoreTest, ATruncatedArchiveLeavesTheOldFiles) {
  const std::string zip = backup();
  const auto size = fs::file_size(zip);
  // Half the archive is cut off, including the end of the zip file, where the zip format keeps its
  // directory.
  fs::resize_file(zip, size / 2);
  std::ofstream(company_ / "mov2024.dbf", std::ios::app) << "newer";
  const std::string before = snapshot();
  EXPECT_FALSE(restoreArchive(rt_, zip, target_, kDefaultBackupPassword).ok());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(RestoreTest, AWrongPasswordOrABrokenTableRestoresNothing) {
  const std::string zip = backup();
  std::ofstream(company_ / "mov2024.dbf", std::ios::app) << "newer";
  const std::string before = snapshot();
  // A wrong password must fail before any file is replaced.
  EXPECT_FALSE(restoreArchive(rt_, zip, target_, "another").ok());
  EXPECT_EQ(snapshot(), before);
  std::ofstream(company_ / "broken.dbf") << "not a table";
  const std::string zip2 = backup("kob_999_2024_20241231_130000_mario.zip");
  // The invalid table is in the archive but no longer in the folder, so writing it during the
  // restore would show in the snapshot. The message must name it.
  fs::remove(company_ / "broken.dbf");
  const std::string before2 = snapshot();
  common::Outcome o = restoreArchive(rt_, zip2, target_, kDefaultBackupPassword);
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("broken.dbf"), std::string::npos);
  EXPECT_EQ(snapshot(), before2);
}

TEST_F(RestoreTest, AnArchiveThatCannotBeCreatedIsReported) {
  // The parent folder "missing" is never created, so the archive cannot be opened for writing.
  common::Outcome o = writeArchive((root_ / "missing" / "x.zip").string(), company_.string(),
                                   backupEntries(company_.string(), false), kDefaultBackupPassword);
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("Impossibile creare il file di destinazione"), std::string::npos);
}

}  // namespace
}  // namespace kob::archives
