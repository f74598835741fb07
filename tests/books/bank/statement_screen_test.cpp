// The bank statement import driven as a person does: the protocol
// confirmed, the workbook chosen, the statement's cells and columns typed,
// the rows imported and one of them given an account in the grid and
// booked; a second statement of the same bank account takes the columns of
// the first, and the same workbook imports nothing and is not kept.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "books/bank/statement_import.h"
#include "books/bank/statement_store.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "tests/support/snapshot_backend.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::bank::test {
namespace {

// The headless back end that also keeps, at every wait for input, the text
// of what had been shown to the user (the presented frame, not the screen
// being drawn).
class ShownBackend : public kob::testing::SnapshotBackend {
 public:
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    std::string text;
    for (const Cell& c : lastFrame()) text += c.glyph < 128 ? static_cast<char>(c.glyph) : '?';
    shown.push_back(std::move(text));
    return SnapshotBackend::pump(queue, timeoutMs, screen);
  }
  std::vector<std::string> shown;
};

struct StatementApp : Object {
  std::string_view className() const override { return "STATEMENTAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

class StatementScreenTest : public BankTest {
 protected:
  void SetUp() override {
    python = kob::testing::findPythonWith("openpyxl");
    KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with openpyxl not found");
    kob::testing::installFakeApp<StatementApp>(rt, {{"cOutPath", &StatementApp::cOutPath},
                                                    {"cTmpPath", &StatementApp::cTmpPath},
                                                    {"cUser", &StatementApp::cUser}});
    StatementApp& app = kob::testing::fakeApp<StatementApp>(rt);
    app.cOutPath = app.cTmpPath = dir + "/";
    addAccounts({{"400101", "RICAVI", "4"}, {"180101", "BANCA", "1"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    ASSERT_NE(appendAsIs("tabe", {{"TIPO", txt("N")}, {"CODICE", txt("001")}, {"DESCR", txt(kIbanOwn)},
                                  {"FILLER", txt("P 180101")}}),
              0u);
    areas().closeAll();
    for (const char* f : {"impcc", "vidcc", "tabec", "editdec"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    path = file("estratto.xlsx");
    int status = -1;
    const std::string out = kob::testing::runProgram(
        {python, std::string(KOB_SOURCE_DIR) + "/tests/books/bank/make_statement.py", path, "basic"}, status);
    ASSERT_EQ(status, 0) << out;
  }
  // The workbook chosen by typing its path in the chooser.
  void chooseWorkbook() {
    backend->key(key::kEnter);
    backend->text(path);
    backend->key(key::kF10);
  }
  void openTables() { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7" "ecc\xA7" "ecr\xA7" "ecd")})); }
  // A customer's charge of 80.00 on 10/01 (its open item) and statement
  // 001 of the workbook imported; the charge's number.
  std::string chargeAndStatement() {
    addAccounts({{"140101", "CLIENTI", "1"}});
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7*tmov\xA7mov")}));
    customer("000001", "CLIENTE UNO SPA", kIban1);
    const std::string charge =
        saveNew("P ", day(1, 10), {{"C", "000001", "D", 80, "addebito"}, {"G", "400101", "A", 80, "ricavo"}});
    areas().closeAll();
    openTables();
    StatementHead first{"001", "001", "prima", "estratto.xlsx", "ABCDE", "B3", 6};
    EXPECT_TRUE(StatementStore::save(rt, first, std::string()).ok());
    EXPECT_EQ(StatementImporter::run(rt, "001", readFile(path), Cents()).count, 6);
    areas().closeAll();
    return charge;
  }
  std::string python, path;
};

TEST_F(StatementScreenTest, ImportedThroughTheFormsAndBookedFromTheGrid) {
  backend->key(key::kF10);  // protocol 001 as proposed
  chooseWorkbook();
  backend->text("001");        // the bank account, full: on to the note
  backend->text("prova");
  backend->key(key::kEnter);
  backend->text("B3");         // full: on to the first row
  backend->text("6");
  backend->key(key::kEnter);
  backend->text("ABCDE");      // five one-letter columns, each ending by itself
  backend->key(key::kF10);     // saved: the rows are imported
  backend->key(key::kEnter);   // the count of the imported rows
  backend->key(key::kEnter);   // grid: past the description
  backend->text("G");
  backend->text("400101");
  backend->key(key::kEnter);   // the first row given an account
  backend->key(key::kF10);     // booked
  backend->key(key::kEsc);     // the protocol form left
  call("IMPORTEC");
  EXPECT_TRUE(sawText("Sono state importate 6 righe di estratto conto."));
  openTables();
  EXPECT_EQ(stored("P ", "000001", day(1, 15)),
            (std::vector<std::string>{"A G 180101 0.00 50.00", "R G 400101 50.00 0.00"}));
  std::optional<StatementHead> head = StatementStore::find(rt, "001");
  ASSERT_TRUE(head);
  EXPECT_EQ(trimmed(head->columns), "ABCDE");
  EXPECT_EQ(StatementStore::rows(rt, "001").rows, 6);
  EXPECT_EQ(StatementStore::rows(rt, "001").waiting, 5);
  dbf::WorkArea& ecc = area("ecc");
  ecc.setOrder(1);
  ASSERT_TRUE(ecc.seek(txt(std::string(kIbanOwn).substr(5, 5) + "BONIFICO"), false, false) && ecc.found());
  EXPECT_EQ(ecc.text("CONTO"), "400101");  // the causal learned its account
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(StatementScreenTest, FileChoiceIsShownBeforeTheFirstKey) {
  auto own = std::make_unique<ShownBackend>();
  ShownBackend* shows = own.get();
  rt.service<Console>().setBackend(std::move(own));
  backend = shows;
  backend->key(key::kF10);  // protocol 001 as proposed: the choice opens at once
  backend->key(key::kEsc);  // no file chosen
  backend->key(key::kEsc);  // the statement form left
  backend->key(key::kEsc);  // the protocol form left
  call("IMPORTEC");
  ASSERT_GE(shows->shown.size(), 2u);
  // The wait right after F10 is the choice's own: it and the statement's
  // form under it must already be on view.
  EXPECT_NE(shows->shown[1].find("Seleziona file XLSX del c/c da importare"), std::string::npos);
  EXPECT_NE(shows->shown[1].find("Nome file di importazione"), std::string::npos);
}

TEST_F(StatementScreenTest, SameWorkbookAgainImportsNothingAndIsNotKept) {
  openTables();
  StatementHead first{"001", "001", "prima", "estratto.xlsx", "ABCDE", "B3", 6};
  ASSERT_TRUE(StatementStore::save(rt, first, std::string()).ok());
  ASSERT_EQ(StatementImporter::run(rt, "001", readFile(path), Cents()).count, 6);
  areas().closeAll();
  backend->key(key::kF10);  // protocol 002 as proposed
  chooseWorkbook();
  backend->text("001");  // the cell, the row and the columns of statement 001 follow
  backend->text("seconda");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // "already imported"
  backend->key(key::kEsc);
  call("IMPORTEC");
  EXPECT_TRUE(sawText("File gi\xC3\xA0 importato con altro numero di protocollo"));
  openTables();
  EXPECT_FALSE(StatementStore::find(rt, "002"));
  EXPECT_EQ(StatementStore::rows(rt, "001").rows, 6);
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(StatementScreenTest, CustomerRowPaysItsOpenItemAndDeletionTakesTheDocumentsAway) {
  const std::string charge = chargeAndStatement();
  if (HasFatalFailure()) return;
  backend->text("001");
  backend->key(key::kF10);     // the statement kept: its form
  backend->key(key::kF10);     // saved as it is: the grid of its rows
  backend->key(key::kDown);    // the credit of 80.00 of 16/01
  backend->key(key::kEnter);
  backend->text("C");
  backend->text("000001");
  backend->key(key::functionKey(2, key::kAlt));  // its open items
  backend->key(key::kEnter);   // the charge of 10/01 chosen
  backend->key(key::kEnter);
  backend->key(key::kF10);     // booked
  backend->text("001");
  backend->key(key::kF10);
  backend->key(key::kF3);      // the statement deleted...
  backend->keys({key::kLeft, key::kEnter});  // ...with its documents
  backend->key(key::kEsc);
  call("IMPORTEC");
  openTables();
  EXPECT_FALSE(StatementStore::find(rt, "001"));
  EXPECT_EQ(StatementStore::rows(rt, "001").rows, 0);
  EXPECT_TRUE(stored("P ", "000002", day(1, 16)).empty());
  EXPECT_EQ(stored("P ", charge, day(1, 10)).size(), 2u);
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(StatementScreenTest, CustomerRowRefersToItsOpenItem) {
  const std::string charge = chargeAndStatement();
  if (HasFatalFailure()) return;
  backend->text("001");
  backend->key(key::kF10);     // the statement kept: its form
  backend->key(key::kF10);     // saved as it is: the grid of its rows
  backend->key(key::kDown);
  backend->key(key::kEnter);
  backend->text("C");
  backend->text("000001");
  backend->key(key::functionKey(2, key::kAlt));
  backend->key(key::kEnter);
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->key(key::kEsc);
  call("IMPORTEC");
  openTables();
  EXPECT_EQ(stored("P ", "000002", day(1, 16)),
            (std::vector<std::string>{"A G 180101 80.00 0.00", "R C 000001 0.00 80.00"}));
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(1, 16).dtos() + "P 000002R"), false, false) && m.found());
  EXPECT_EQ(m.text("CDOCUM") + m.text("NDOCUM"), "P " + charge);
  EXPECT_EQ(trimmed(m.text("DESCR")), "Rif. P " + charge + " del 10/01/2026");
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::bank::test
