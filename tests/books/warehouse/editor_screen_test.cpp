// The warehouse editor driven as a person does: the header form of a
// delivery note, the grid with two articles, F10 on the empty row that
// follows them, the transport data confirmed with F10; the note is stored
// and opened again with its rows.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

class EditorScreen : public WarehouseTest {
 protected:
  EditorScreen() {
    for (const char* form : {"ricmmve", "rigmmag", "dtraspo"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "A"}});
    openWarehouse();
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("BIANCHI SPA")}, {"AGGANC", txt("120101")}});
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI")}, {"CPARTV", txt("800101")}, {"LISTINO", num(2.5)}});
    appendAsIs("art", {{"CODICE", txt("ART2")}, {"DENOMI", txt("BULLONI")}, {"CPARTV", txt("800101")}, {"LISTINO", num(4)}});
  }
  // The values the "Prima Nota" form keeps for the editors it calls.
  void declareJournalForm() {
    Variables& v = rt.service<Variables>();
    for (const char* name : {"MEXCLIFOR", "MCAUSPN", "MAGENTE", "LASTSCONTO", "MPDF"}) v.setPublic(name, txt("      "));
    v.setPublic("MCPARTE", txt("       "));
    v.setPublic("MTIPCAUSPN", txt(" "));
    v.setPublic("MPAGATO", yes(false));
    v.setPublic("LLOTTI", yes(false));
    v.setPublic("DOCMAG", txt("S"));
    v.setPublic("LESISTEMAG", yes(false));
    v.setPublic("MMAGANUM", txt("01"));
    v.setPublic("MAGA", yes(true));
  }
  // One article row of the grid: kind, code, VAT code, quantity, and
  // Enter over the proposed price, amount and VAT.
  void typeArticle(const std::string& code, const std::string& quantity) {
    backend->text("M" + code);
    backend->key(key::kEnter);
    backend->text("22");
    backend->key(key::kEnter);
    backend->text(quantity);
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  }
  // The note of two articles saved through the screens.
  void twoArticleNote() {
    editDocument("S ", "000001", day(4, 8));
    declareJournalForm();
    backend->text("000001");
    backend->keys({key::kEnter, key::kF10});  // the header: the grid
    typeArticle("ART1", "10");
    typeArticle("ART2", "5");
    backend->key(key::kF10);
    backend->key(key::kF10);  // the transport data as proposed
    call("GSTMOVMAG");
  }
};

TEST_F(EditorScreen, NoteOfTwoArticlesSavedWithF10OnTheEmptyRow) {
  twoArticleNote();
  EXPECT_FALSE(sawText("Valore errato"));
  EXPECT_EQ(magRows("S ", "000001", day(4, 8)),
            (std::vector<std::string>{"A C 000001 0.00 45.00 0.00", "J M ART1 10.00 0.00 25.00",
                                      "J M ART2 5.00 0.00 20.00"}));
  expectSoundBooks();
  // Opened again: its two rows in the edit copy.
  reload("S ", "000001", day(4, 8));
  const std::vector<MagEditRow> rows = readMagEditRows(area("tmag"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(trimmed(rows[0].code), "ART1");
  EXPECT_EQ(trimmed(rows[1].code), "ART2");
}

// A note opened again for change shows both its rows in the grid, each
// whole (the row's description line below it takes nothing from the next).
TEST_F(EditorScreen, ANoteOpenedAgainShowsEveryRowInTheGrid) {
  twoArticleNote();
  backend->snapshots.clear();
  editDocument("S ", "000001", day(4, 8));
  declareJournalForm();
  backend->key(key::kF10);  // the header as stored: the grid
  backend->keys({key::kEsc, key::kEsc, key::kEsc, key::kEsc});
  call("GSTMOVMAG");
  bool both = false;
  for (const Screen& sc : backend->snapshots) {
    bool first = false, second = false;
    for (int r = 0; r < sc.rows(); ++r) {
      const std::string row = sc.rowText(r);
      first = first || (row.find("M ART1   VITI") != std::string::npos && row.find("10,00") != std::string::npos);
      second = second || (row.find("M ART2   BULLONI") != std::string::npos && row.find("5,00") != std::string::npos &&
                          row.find("20,00") != std::string::npos);
    }
    both = both || (first && second);
  }
  EXPECT_TRUE(both);
  EXPECT_EQ(magRows("S ", "000001", day(4, 8)),
            (std::vector<std::string>{"A C 000001 0.00 45.00 0.00", "J M ART1 10.00 0.00 25.00",
                                      "J M ART2 5.00 0.00 20.00"}));
}

}  // namespace
}  // namespace kob::warehouse::test
