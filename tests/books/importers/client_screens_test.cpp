// The client importers as a person starts them by name: each refused
// outside its company, the files named in the installation's settings, the
// summary confirmed, the end told; the analytic fix only in company 997.
// No wait window is left drawn by an import however it ends, and the log
// of an import's problems is kept with the reports, where its box says,
// after the next start has emptied the program's output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/importers/client_importers.h"
#include "platform/console/keys.h"
#include "tests/support/fake_app.h"
#include "tests/support/long_runs.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"
#include "tests/books/importers/holpen_lines.h"
#include "tests/books/importers/client_import_fixture.h"

namespace kob::importers::test {
namespace {

namespace fs = std::filesystem;

// Runs the client importers as a person would: the backend's answers are queued first, then the
// command is called by name and the tests check the screen and the company folder.
class ClientScreens : public ClientImportTest {
 protected:
  // Each test starts with no table open and with the supervisor code as the current user.
  ClientScreens() {
    areas().closeAll();
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  }

  // The company's tables moved into a folder of that name, made current.
  void intoCompany(const std::string& folder) {
    // Closed first, so no work area still points at the folder being left.
    areas().closeAll();
    company = dir + "/" + folder;
    fs::create_directories(company);
    // Only the regular files at the top of `dir` are copied. Company folders made earlier, and the
    // `dati` and `cache` trees, are skipped, so a second call gets the base tables, not the first
    // company's.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) fs::copy_file(e.path(), company + "/" + e.path().filename().string());
    // The trailing slash is kept. The screens judge the company by this folder: the import is
    // refused in "altra.001" and accepted in "fuxal.001" below.
    rt.settings().defaultPath = company + "/";
  }
  // An importer finds its input file under this setting's name, stored as text.
  void setting(const char* name, const std::string& path) { rt.settings().others[name] = Value::text(path); }
  // Queued text is consumed by the next questions the called screen asks, in order.
  void type(const std::string& text) { backend->text(text); }

  // Reads the journal of company "001" from the real disk. A failed read fails the test with the
  // reader's own problem text.
  size_t rowsIn(const std::string& folder) {
    books::BookData d;
    std::string problem;
    files::FileSystem fs;
    EXPECT_TRUE(d.read(fs, folder + "/", "001", problem)) << problem;
    return d.rows.size();
  }
  // Both an overall problem and each single violation found by the book checker fail the test.
  void expectSound(const std::string& folder) {
    files::FileSystem fs;
    const books::BookReport r = books::BookCheck::run(fs, folder + "/", "001", kYear);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    for (const std::string& v : r.violations) ADD_FAILURE() << "checker: " << v;
  }

  // The folder made current by the latest `intoCompany`, without the trailing slash.
  std::string company;
};

// One supplier, 7, and one invoice of 100.05 for it. That invoice is what becomes the three
// journal rows the tests count.
const char* const kDump =
    "INSERT INTO `fornitori` VALUES (7,'Olio Spa','Via Po 2','Torino','10100',0,0,'011',0,'','02222222222','');\n"
    "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','FT12',7,0,'100.05');\n";

TEST_F(ClientScreens, NaftaImportsTheDumpNamedInTheSettings) {
  intoCompany("fuxal.001");
  writeFile(dir + "/nafta.txt", kDump);
  setting(kNaftaSetting, dir + "/nafta.txt");
  type("s");                  // "Confermi l'importazione?"
  backend->key(key::kEnter);  // the counts
  // The answers were queued above because the screen reads them while the call runs: "s" to
  // confirm, Enter to dismiss the counts.
  call("NAFTA");
  EXPECT_TRUE(sawText("Confermi l'importazione?"));
  EXPECT_TRUE(sawText("Importazione terminata."));
  // One invoice gives three rows.
  EXPECT_EQ(rowsIn(company), 3u);
  expectSound(company);
}

// A hostile dump through the screen: a statement inside a comment is not
// imported, a zero byte is refused with its line, UTF-8 names are stored in
// the tables' code page, and the books stay sound.
TEST_F(ClientScreens, NaftaHostileDumpSaysWhyAndImportsOnlyTheCode) {
  intoCompany("fuxal.001");
  writeFile(dir + "/nafta.txt",
            "INSERT INTO `fornitori` VALUES (7,'Caff\xC3\xA8 Spa','Via Po 2','Torino','10100',0,0,'011',0,'','02222222222','');\r"
            "/*\rINSERT INTO `fatture_fornitori` VALUES (9,'2026-03-04','FT9',7,0,'999.00');\r*/\r"
            "INSERT INTO `fatture_fornitori` VALUES (2,'2026-03-05','FT\\0',7,0,'5.00');\r"
            "INSERT INTO `fatture_fornitori` VALUES (1,'2026-03-05','FT12',7,0,'100.05'); -- the good one\r");
  setting(kNaftaSetting, dir + "/nafta.txt");
  type("s");                  // "Confermi l'importazione?"
  backend->key(key::kEnter);  // the counts
  call("NAFTA");
  // Every queued answer was consumed, so the refusal added no question that needed a key.
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("nafta.txt, riga 5: Istruzione INSERT non valida: carattere di controllo 0x00"));
  EXPECT_TRUE(sawText("Importazione terminata."));
  EXPECT_EQ(rowsIn(company), 3u);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea& ana = area("ana");
  ana.setOrder(0);
  std::string names;
  for (ana.goTop(); !ana.eof(); ana.skip(1)) names += trimmed(ana.text("RAGSOC")) + "|";
  // Closed before the checker below reads the folder on its own.
  areas().closeAll();
  EXPECT_NE(names.find("CAFF\xE8 SPA|"), std::string::npos) << names;  // upper case as the import stores names
  expectSound(company);
}

// In the wrong company the refusal names the right one. In the right company with no file set, the
// refusal leaves the journal empty.
TEST_F(ClientScreens, NaftaRefusedOutsideItsCompanyOrWithoutItsFile) {
  intoCompany("altra.001");
  // Dismisses the refusal box.
  backend->key(key::kEnter);
  call("NAFTA");
  EXPECT_TRUE(sawText("Posizionarsi sull'azienda FUXAL"));
  intoCompany("fuxal.001");
  backend->key(key::kEnter);
  call("NAFTA");
  EXPECT_TRUE(sawText("File da importare non impostato"));
  EXPECT_EQ(rowsIn(company), 0u);
}

// Document type "AU" must exist in `tabe`, because the "AUOLV" header below is booked under it.
TEST_F(ClientScreens, HolpenCleanFileEndsWithoutErrors) {
  intoCompany("holpen.001");
  for (const char* type : {"AU"}) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt(type)}, {"DESCR", txt("X")}, {"FILLER", txt("A1       AG N")}});
    // Closed again, so the import opens the tables itself and sees the new row.
    areas().closeAll();
  }
  HolpenPartyLine supplier;
  supplier.kind = "F";
  supplier.code = "Q2";
  writeFile(dir + "/Produt.txt", supplier.text() + "\r\n");
  // A purchase totalling 61.00 (credit 6100) split into 50.00 on "ACSAN" and 11.00 of VAT at 22%
  // on a taxable of 50.00, which makes three journal rows.
  writeFile(dir + "/Quendar.txt",
            HolpenDocLine::header("20260312", "AUOLV", "3", "20260301", 'F', "Q2", "01234567890", 0, 6100).text() +
                "\r\n" + HolpenDocLine::detail("2026", "ACSAN ", "", 0, 5000, 0).text() + "\r\n" +
                HolpenDocLine::detail("2026", "IVAAC ", "22", 5000, 1100, 0).text() + "\r\n");
  setting(kHolpenPartiesSetting, dir + "/Produt.txt");
  setting(kHolpenDocumentsSetting, dir + "/Quendar.txt");
  type("s");
  backend->key(key::kEnter);
  call("HOLPEN");
  // Q2 is not yet in `ana`, so the summary counts it among the parties to add.
  EXPECT_TRUE(sawText("Anagrafiche da aggiungere: 1"));
  EXPECT_TRUE(sawText("Elaborazione terminata senza errori"));
  EXPECT_EQ(rowsIn(company), 3u);
  expectSound(company);
}

// A lone header of unknown type "BOH" books nothing, but it ends the run with warnings instead of
// the clean message.
TEST_F(ClientScreens, HolpenProblemsEndInTheLog) {
  intoCompany("holpen.001");
  HolpenPartyLine supplier;
  supplier.kind = "F";
  supplier.code = "Q2";
  writeFile(dir + "/Produt.txt", supplier.text() + "\r\n");
  writeFile(dir + "/Quendar.txt",
            HolpenDocLine::header("20260312", "BOH", "3", "20260301", 'F', "Q2", "01234567890", 0, 6100).text());
  setting(kHolpenPartiesSetting, dir + "/Produt.txt");
  setting(kHolpenDocumentsSetting, dir + "/Quendar.txt");
  type("s");
  backend->key(key::kEnter);
  call("HOLPEN");
  EXPECT_TRUE(sawText("Tipo documento BOH non riconosciuto"));  // in the summary
  EXPECT_TRUE(sawText("Importazione terminata con segnalazioni"));
  EXPECT_FALSE(sawText("Elaborazione terminata senza errori"));
  EXPECT_EQ(rowsIn(company), 0u);
  expectSound(company);
}

// The three runs share state and must keep their order. The second run expects 3 rows only because
// the first, answered "n", wrote none. The third moves the company to "holpen.001".
TEST_F(ClientScreens, NoWindowIsLeftByAnImport) {
  using kob::testing::LongRun;
  intoCompany("fuxal.001");
  writeFile(dir + "/nafta.txt", kDump);
  setting(kNaftaSetting, dir + "/nafta.txt");
  const std::vector<LongRun> runs = {
      {"importazione, No alla conferma",
       [this] {
         // A "n" answer stops before the counts, so no Enter is queued.
         type("n");
         call("NAFTA");
         EXPECT_EQ(rowsIn(company), 0u);
       }},
      {"importazione",
       [this] {
         type("s");
         backend->key(key::kEnter);  // the counts
         call("NAFTA");
         EXPECT_EQ(rowsIn(company), 3u);
       }},
      {"importazione con segnalazioni nel registro",
       [this] {
         intoCompany("holpen.001");
         HolpenPartyLine supplier;
         supplier.kind = "F";
         supplier.code = "Q2";
         writeFile(dir + "/Produt.txt", supplier.text() + "\r\n");
         writeFile(dir + "/Quendar.txt",
                   HolpenDocLine::header("20260312", "BOH", "3", "20260301", 'F', "Q2", "01234567890", 0, 6100).text());
         setting(kHolpenPartiesSetting, dir + "/Produt.txt");
         setting(kHolpenDocumentsSetting, dir + "/Quendar.txt");
         type("s");
         backend->key(key::kEnter);
         call("HOLPEN");
         EXPECT_TRUE(sawText("Importazione terminata con segnalazioni"));
       }},
  };
  kob::testing::expectNoWindowLeft(rt, *backend, runs);
  // By now `company` is the "holpen.001" folder set by the third run.
  expectSound(company);
}

class KeptLogApp : public Object {
 public:
  std::string_view className() const override { return "IMPORTKEPTAPP"; }
  std::string cOutPath, cTmpPath, cDocPath, cUser;
};

TEST_F(ClientScreens, TheLogOfAnImportOutlivesTheNextStart) {
  kob::testing::installFakeApp<KeptLogApp>(
      rt, {{"cOutPath", &KeptLogApp::cOutPath}, {"cTmpPath", &KeptLogApp::cTmpPath},
           {"cDocPath", &KeptLogApp::cDocPath}, {"cUser", &KeptLogApp::cUser}});
  KeptLogApp& app = kob::testing::fakeApp<KeptLogApp>(rt);
  // Output and scratch sit under `cache`, which the test removes later as a new start would. The
  // documents folder stays outside it.
  app.cOutPath = dir + "/cache/kob/tmp/";
  app.cTmpPath = dir + "/cache/kob/scratch/";
  app.cDocPath = dir + "/home/Documenti/KOB/";
  fs::create_directories(app.cOutPath);
  fs::create_directories(app.cTmpPath);
  fs::create_directories(dir + "/dati/2026");
  // The kept log's folder is built from this path: "dati/2026/holpen.001" leads to
  // "001-holpen/2026" under the documents folder, as the check below expects.
  intoCompany("dati/2026/holpen.001");
  HolpenPartyLine supplier;
  supplier.kind = "F";
  supplier.code = "Q2";
  writeFile(dir + "/Produt.txt", supplier.text() + "\r\n");
  writeFile(dir + "/Quendar.txt",
            HolpenDocLine::header("20260312", "BOH", "3", "20260301", 'F', "Q2", "01234567890", 0, 6100).text());
  setting(kHolpenPartiesSetting, dir + "/Produt.txt");
  setting(kHolpenDocumentsSetting, dir + "/Quendar.txt");
  type("s");
  backend->key(key::kEnter);
  call("HOLPEN");
  const fs::path kept = fs::path(dir) / "home/Documenti/KOB/001-holpen/2026";
  ASSERT_TRUE(fs::is_directory(kept)) << "nothing kept in " << kept;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kept)) files.push_back(e.path());
  // Exactly one file, the log of this import.
  ASSERT_EQ(files.size(), 1u);
  // `rfind` at position 0 tests only that the name starts with this prefix.
  EXPECT_EQ(files[0].filename().string().rfind("registro_holpen_001_2", 0), 0u) << files[0];
  EXPECT_TRUE(sawText("Il file \xC3\xA8 stato creato in"));
  // A new start empties the program's own folders.
  fs::remove_all(dir + "/cache");
  // The log was kept outside `cache`, so removing the program's folders leaves it in place.
  ASSERT_TRUE(fs::exists(files[0]));
  std::ifstream in(files[0]);
  std::stringstream text;
  text << in.rdbuf();
  // The log holds both the refused type and the closing line.
  EXPECT_NE(text.str().find("BOH"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Importazione terminata il "), std::string::npos) << text.str();
}

// "prova.001" is refused, and the refusal comes before any search for rows. "prova.997" runs and
// finds nothing to correct.
TEST_F(ClientScreens, KrevoNewRefusedOutsideCompany997) {
  intoCompany("prova.001");
  backend->key(key::kEnter);
  call("KREVONEW");
  EXPECT_TRUE(sawText("Applicabile solo all'azienda 997"));
  EXPECT_FALSE(sawText("Nessuna riga da correggere."));
  intoCompany("prova.997");
  backend->key(key::kEnter);
  call("KREVONEW");
  EXPECT_TRUE(sawText("Nessuna riga da correggere."));
}

// A doubled quote inside a text becomes one quote, and NULL becomes empty text. An unclosed quote
// shows a box, dismissed by the queued Enter, and returns an empty array.
TEST_F(ClientScreens, ReadSqlInsertSplitsTheValues) {
  const Value one = call("READSQLINSERT", {txt("1,'l''oste',NULL")});
  ASSERT_TRUE(one.isArray());
  ASSERT_EQ(one.asArray()->items.size(), 3u);
  EXPECT_EQ(one.asArray()->items[1].textCopy(), "l'oste");
  EXPECT_EQ(one.asArray()->items[2].textCopy(), "");
  backend->key(key::kEnter);
  const Value bad = call("READSQLINSERT", {txt("1,'a")});
  EXPECT_TRUE(sawText("Valori non validi"));
  ASSERT_TRUE(bad.isArray());
  EXPECT_TRUE(bad.asArray()->items.empty());
}

}  // namespace
}  // namespace kob::importers::test
