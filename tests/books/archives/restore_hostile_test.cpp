// Hostile archives through the screens a user restores with: "Recupero
// archivi compressi" (UNZIPAZ: the file chooser) and "Recupero archivi
// remoti" (RESTOREFROMFTP against a local FTP server). For each case: what is
// said, the data root byte for byte where nothing may change, the program
// going on (the company's card still read afterwards), and the checker of
// the books finding the company sound before the case and after it, refused
// or restored.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "books/archives/backup_entries.h"
#include "books/archives/restore_checks.h"
#include "books/archives/zip_store.h"
#include "books/common/book_check.h"
#include "platform/net/ftp_client.h"
#include "books/company/company_names.h"
#include "platform/console/keys.h"
#include "tests/books/archives/company_files.h"
#include "tests/books/archives/company_folders_fixture.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/outside_tools.h"
#include "vorlan/users/backup_password.h"

namespace kob::archives {
namespace {

namespace fs = std::filesystem;

// Bytes that do not compress.
std::string noise(size_t n) {
  // Fixed seed, so every run writes the same bytes and builds archives of the same size.
  std::mt19937 gen(7);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen());
  return out;
}

// Bumped by the replacement company selection; RestoreFtpTest resets it in SetUp.
int selections = 0;  // company selections run after a restore
Value countSelection(Runtime&, Args&) {
  ++selections;
  return Value::nil();
}

// The company on disk before every case: code 001, year 2026, with a marker text.
const test::CompanyFiles kRossi{"001", "ROSSI MARIO SRL", "01234567897", 2026, "nostra"};

class RestoreHostileTest : public test::CompanyFoldersTest {
 protected:
  // Puts that company in the current folder and registers the pkcopy form that ZIPAZ shows.
  RestoreHostileTest() {
    test::writeCompany(rt, current, kRossi);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("pkcopy"));
    source = dir + "/sorgente/rossi.001";
  }
  // An archive named for company 001 of 2026 made from files written by `fill`.
  std::string archive(const std::function<void(const std::string&)>& fill, const std::string& name = "kob_001_2026_20261201_120000_x.zip") {
    fs::remove_all(source);
    fs::create_directories(source);
    fill(source);
    const std::string zip = dir + "/" + name;
    // Written with the default backup password and the entries backupEntries lists for the folder.
    EXPECT_TRUE(writeArchive(zip, source, backupEntries(source, true), users::kDefaultBackupPassword).ok());
    return zip;
  }
  // UNZIPAZ with the archive typed into the file chooser; then `keys`.
  void restoreThroughChooser(const std::string& zip, const std::vector<int>& keys) {
    // Enter opens the chooser, the path is typed and F10 confirms; the extra keys answer whatever
    // follows.
    backend->key(key::kEnter);
    type(zip);
    backend->key(key::kF10);
    for (int k : keys) backend->key(k);
    call("UNZIPAZ", {Value::text("kob")});
    areas().closeAll();
  }
  // Every captured screen, row by row, for failure messages.
  std::string screens() {
    std::string out;
    for (const Screen& sc : backend->snapshots)
      for (int r = 0; r < sc.rows(); ++r) out += sc.rowText(r) + "\n";
    return out;
  }
  std::string cardName() {
    auto c = readCompanyCard(rt, current + "/tab001.dbf");
    // Reads the card from tab001 of the current folder, or a fixed text when it cannot be read.
    return c ? c->name : "(nessuna scheda)";
  }
  // The checker of the books over company 001 of `folder` for `year`.
  void expectSound(const std::string& folder, int year = 2026) {
    areas().closeAll();
    // Runs the book checker over company 001 of the folder; a problem text or any violation fails
    // the test, with the folder named.
    const books::BookReport r = books::BookCheck::run(rt.service<files::FileSystem>(), folder + "/", "001", year);
    EXPECT_TRUE(r.problem.empty()) << folder << ": " << r.problem;
    for (const std::string& v : r.violations) ADD_FAILURE() << folder << ": checker: " << v;
  }

  std::string source;
};

TEST_F(RestoreHostileTest, HostileArchivesAreRefusedAndNothingChanges) {
  // Each case pairs what the archive holds with the text the refusal must show.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> fill;
    const char* said;
  } cases[] = {
      {"another firm, No (the default)",
       [&](const std::string& f) { test::writeCompany(rt, f, {"001", "BIANCHI SPA", "09876543210", 2026}); },
       "BIANCHI SPA (P.IVA 09876543210)"},
      {"2025 tables in an archive named 2026",
       [&](const std::string& f) { test::writeCompany(rt, f, {"001", kRossi.name, kRossi.vat, 2025}); }, "dell'anno 2025"},
      {"only the code table", [&](const std::string& f) {
         test::writeCompany(rt, f, kRossi);
         // Only tab001 remains, so the first missing table named is pdc001.
         for (const char* n : {"pdc001.dbf", "mov001.dbf", "fel001.dbf", "fel001.fpt"}) fs::remove(f + "/" + n);
       }, "manca la tabella pdc001.dbf"},
      {"a broken memo file", [&](const std::string& f) {
         test::writeCompany(rt, f, kRossi);
         fs::resize_file(f + "/fel001.fpt", 512);  // the memo's block is gone
       }, "fel001.dbf (o il suo file dei memo)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string zip = archive(c.fill);
    // Checked before each case too, so a later failure points at the restore.
    expectSound(current);
    // Digest of every file under the root; equality afterwards shows the refusal wrote nothing.
    const auto before = test::digests(root());
    backend->snapshots.clear();
    restoreThroughChooser(zip, {key::kEnter, key::kEnter});  // the question (No), the box
    EXPECT_TRUE(sawText(c.said)) << c.said;
    EXPECT_EQ(test::digests(root()), before);
    // Nothing is found by hiddenBeside next to the company folder.
    EXPECT_TRUE(test::hiddenBeside(current).empty());
    EXPECT_EQ(cardName(), kRossi.name);
    expectSound(current);
  }
}

TEST_F(RestoreHostileTest, AnotherFirmIsRestoredOnlyOnYesWithBothNamesShown) {
  const std::string zip = archive([&](const std::string& f) { test::writeCompany(rt, f, {"001", "BIANCHI SPA", "09876543210", 2026}); });
  expectSound(current);
  // "S" answers yes to the other-firm question.
  restoreThroughChooser(zip, {'S'});
  EXPECT_TRUE(sawText("un'altra ditta"));
  EXPECT_TRUE(sawText("BIANCHI SPA (P.IVA 09876543210)"));
  EXPECT_TRUE(sawText("ROSSI MARIO SRL (P.IVA 01234567897)"));
  EXPECT_EQ(cardName(), "BIANCHI SPA");
  // The memo file arrives byte for byte.
  EXPECT_EQ(test::sha256(current + "/fel001.fpt"), test::sha256(source + "/fel001.fpt"));
  EXPECT_TRUE(test::hiddenBeside(current).empty());
  expectSound(current);
}

TEST_F(RestoreHostileTest, TheSameFirmsArchiveIsRestoredWithoutAQuestion) {
  const std::string zip = archive([&](const std::string& f) {
    test::writeCompany(rt, f, {"001", kRossi.name, kRossi.vat, 2026, "salvata"});
  });
  // A stale index that is not in the archive: restoring the same firm removes it.
  std::ofstream(current + "/mov001.cdx") << "indice";
  expectSound(current);
  restoreThroughChooser(zip, {});
  EXPECT_FALSE(sawText("un'altra ditta"));
  for (const char* n : {"tab001.dbf", "pdc001.dbf", "mov001.dbf", "fel001.dbf", "fel001.fpt"})
    EXPECT_EQ(test::sha256(current + "/" + n), test::sha256(source + "/" + n)) << n;
  EXPECT_FALSE(fs::exists(current + "/mov001.cdx"));
  expectSound(current);
}

class RestoreFtpTest : public RestoreHostileTest {
 protected:
  void SetUp() override {
    // Skips when pyftpdlib is missing. Otherwise it starts the local server, points the FTP
    // settings at it and creates the remote folder the restore lists.
    KOB_REQUIRE_OUTSIDE(!kob::testing::FtpServer::python().empty(), "python3-pyftpdlib is not installed");
    ASSERT_TRUE(server.start());
    rt.settings().others["FTPSERVER"] = Value::text(server.server());
    rt.settings().others["FTPUSER"] = Value::text("kob");
    rt.settings().others["FTPPASSWORD"] = Value::text("pw");
    rt.settings().others["FTPROOT"] = Value::text("studio");
    remote = server.root() / "studio/dati/BackupFtp/pilota.001";
    fs::create_directories(remote);
    rt.functions().add(company::names::kPrg511, countSelection);  // the company selection's form is tested elsewhere
    selections = 0;
  }
  kob::testing::FtpServer server{"kob", "pw"};
  fs::path remote;
};

TEST_F(RestoreFtpTest, ABadSizeInTheListingIsNamedAndSkipped) {
  const std::string zip = archive([&](const std::string& f) { test::writeCompany(rt, f, {"001", kRossi.name, kRossi.vat, 2026, "dal server"}); });
  fs::copy_file(zip, remote / fs::path(zip).filename());
  // Extra listing lines: a 23-digit size, beyond any 64-bit value, and a size with a letter. Both
  // must be named and skipped, leaving the real archive as the only choice.
  std::ofstream(remote / ".elenco_aggiunto")
      << "-rw-r--r--   1 kob kob 99999999999999999999999 Dec 15 10:00 kob_001_2026_20261231_000000_enorme.zip\n"
         "-rw-r--r--   1 kob kob 12a4 Dec 15 10:00 kob_001_2026_20261230_000000_lettere.zip\n";
  expectSound(current);
  backend->key(key::kEnter);  // the skipped lines
  backend->key(key::kEnter);  // the only archive left in the list
  call("RESTOREFROMFTP");
  EXPECT_TRUE(sawText("dimensione non valida"));
  EXPECT_TRUE(sawText("99999999999999999999999"));
  EXPECT_TRUE(sawText("12a4"));
  // The restore went on to the company selection exactly once.
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(test::sha256(current + "/fel001.fpt"), test::sha256(source + "/fel001.fpt"));
  EXPECT_EQ(cardName(), kRossi.name);
  expectSound(current);
}

TEST_F(RestoreFtpTest, AnArchiveOverTheDownloadCapIsNotDownloaded) {
  const fs::path big = remote / "kob_001_2026_20261231_235959_grande.zip";
  std::ofstream(big).close();
  fs::resize_file(big, net::kMaxDownloadBytes + 1);  // sparse: no disk taken
  expectSound(current);
  const auto before = test::digests(root());
  backend->key(key::kEnter);  // the list
  backend->key(key::kEnter);  // the refusal
  call("RESTOREFROMFTP");
  // A file one byte over the cap is refused before any download: neither remote.zip nor its .part
  // file appears.
  EXPECT_TRUE(sawText("supera il limite di 2048 MB"));
  EXPECT_EQ(test::digests(root()), before);
  EXPECT_FALSE(fs::exists(dir + "/remote.zip"));
  EXPECT_FALSE(fs::exists(dir + "/remote.zip.part"));
  EXPECT_EQ(cardName(), kRossi.name);
  expectSound(current);
}

// A small disk (tmpfs) mounted for the test; skipped where mounting is not
// allowed.
class SmallDisk {
 public:
  // Mounts a tmpfs of the given size; mounting needs the right to mount, so failure is recorded
  // rather than thrown.
  SmallDisk(const std::string& where, const std::string& size) : where_(where) {
    fs::create_directories(where);
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    // Detached unmount, so a handle still open does not keep the mount busy.
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // Fills the disk but for about `leave` bytes.
  void fill(size_t leave) {
    std::ofstream out(where_ + "/riempimento", std::ios::binary);
    const std::string block(4096, 'x');
    // Writes 4096-byte blocks until free space falls to at most leave plus one block, or a write
    // fails.
    while (fs::space(where_).available > leave + block.size() && out.write(block.data(), block.size())) {
    }
  }

 private:
  std::string where_;
  bool mounted_ = false;
};

TEST_F(RestoreHostileTest, AFullDiskIsSaidAsSuchWithItsFolder) {
  const std::string folder = dir + "/piccolo";
  // A 256 KB disk, later filled to about 8 KB free.
  SmallDisk disk(folder, "256k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk is not allowed here";
  // The backup onto a full disk.
  expectSound(current);
  disk.fill(8192);
  // DDRIVE is where ZIPAZ writes, here the nearly full disk.
  rt.service<Variables>().setPublic("DDRIVE", Value::text(folder));
  backend->key(key::kF10);    // "pkcopy" as it comes
  backend->key(key::kEnter);  // the refusal
  // 300,000 incompressible bytes make the archive larger than the space left.
  std::ofstream(current + "/grande.dbt", std::ios::binary) << noise(300000);
  EXPECT_FALSE(ok("ZIPAZ", {Value::text("kob")}));
  EXPECT_TRUE(sawText("Disco pieno nella cartella " + folder)) << screens();
  // The failure is named as a full disk, not as an unreadable file.
  EXPECT_FALSE(sawText("non leggibile"));
  fs::remove(current + "/grande.dbt");
  expectSound(current);
  // The restore into a company whose disk fills while extracting.
  const std::string zip = archive([&](const std::string& f) {
    test::writeCompany(rt, f, {"001", kRossi.name, kRossi.vat, 2027, noise(400000)});
  }, "kob_001_2027_20271201_120000_x.zip");
  // The 2027 root gets its own 192 KB disk, smaller than the 400,000 incompressible bytes inside
  // the archive, so extraction runs out of space; it asserts rather than skips, because mounting
  // has already worked once.
  SmallDisk yearDisk(root() + "2027", "192k");
  ASSERT_TRUE(yearDisk.mounted());
  const std::string small = makeCompany("2027", "pilota.001");
  areas().closeAll();
  test::writeCompany(rt, small, {"001", kRossi.name, kRossi.vat, 2027});
  expectSound(small, 2027);
  const auto before = test::digests(root() + "2027");
  backend->snapshots.clear();
  // Enter dismisses the failure box.
  restoreThroughChooser(zip, {key::kEnter});
  EXPECT_TRUE(sawText("Disco pieno nella cartella")) << screens();
  // A write failure must not be reported as a wrong password.
  EXPECT_FALSE(sawText("password errata"));
  // The 2027 company is unchanged and nothing is left beside it.
  EXPECT_EQ(test::digests(root() + "2027"), before);
  EXPECT_TRUE(test::hiddenBeside(small).empty());
  expectSound(small, 2027);
}

TEST_F(RestoreFtpTest, ADownloadOntoAFullDiskIsSaidAsSuch) {
  const std::string folder = dir + "/piccolo";
  SmallDisk disk(folder, "128k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk is not allowed here";
  // The program's folder, where the download is written, is the 128 KB disk.
  kob::testing::fakeApp<test::RootApp>(rt).cExePath = folder + "/";
  const std::string zip = archive([&](const std::string& f) {
    test::writeCompany(rt, f, kRossi);
    // An incompressible photo makes the archive larger than the disk.
    std::ofstream(f + "/foto.jpg", std::ios::binary) << noise(300000);
  });
  fs::copy_file(zip, remote / fs::path(zip).filename());
  expectSound(current);
  const auto before = test::digests(root());
  backend->key(key::kEnter);  // the list
  backend->key(key::kEnter);  // the failure
  call("RESTOREFROMFTP");
  EXPECT_TRUE(sawText("Disco pieno nella cartella " + folder));
  // Not reported as a connection failure.
  EXPECT_FALSE(sawText("Impossibile connettersi"));
  EXPECT_EQ(test::digests(root()), before);
  EXPECT_FALSE(fs::exists(folder + "/remote.zip.part"));
  // The download failed, so the company selection never ran.
  EXPECT_EQ(selections, 0);
  expectSound(current);
}

}  // namespace
}  // namespace kob::archives
