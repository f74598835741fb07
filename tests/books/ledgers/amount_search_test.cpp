// The amount search: the rows of one amount in the period, of one account or
// of all; its list's arrows stop on the farthest cell that leads on, and the
// function keys lead to the document or to the party.
#include "books/ledgers/amount_search.h"

#include <gtest/gtest.h>

#include <string>

#include "books/ledgers/list_browse.h"
#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

class AmountSearchTest : public ControlsTest {
 protected:
  AmountSearchTest() : ControlsTest({"trovimp"}, {"trovimp", "vidana"}) {}
  void rows() {
    row(day(2, 1), "V ", "V", "A", "C", "000001", 100, 0, "VENDITA");
    row(day(2, 1), "V ", "V", "J", "G", "400101", 0, 100, "C000001");
    row(day(3, 1), "P ", "P", "A", "G", "100104", 100, 0, "INCASSO");
    row(day(3, 1), "P ", "P", "R", "C", "000001", 0, 99.99, "INCASSO");
    row(day(4, 1), "P ", "P", "A", "G", "100104", 50, 50, "GIRO");
  }
  std::vector<std::string> found(const AmountSearch& s) {
    std::vector<std::string> out;
    dbf::WorkArea& mov = area("mov");
    for (uint32_t r : amountRows(rt, s)) {
      mov.goTo(r);
      out.push_back(mov.text("CONTIP") + mov.text("CODICE") + " " + mov.value("DATA").asDate().format("dd/mm"));
    }
    return out;
  }
  bool sawText(const std::string& what) const {
    for (const Screen& sc : backend->snapshots)
      if (sc.dumpText().find(what) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AmountSearchTest, WithAndWithoutAnAccount) {
  rows();
  const Cents hundred = Cents::whole(10000);
  EXPECT_EQ(found({day(1, 1), day(12, 31), hundred, "", ""}),
            (std::vector<std::string>{"C000001 01/02", "G400101 01/02", "G100104 01/03", "G100104 01/04"}));
  EXPECT_EQ(found({day(1, 1), day(12, 31), hundred, "G", "100104"}),
            (std::vector<std::string>{"G100104 01/03", "G100104 01/04"}));
  EXPECT_EQ(found({day(3, 2), day(12, 31), hundred, "G", "100104"}), (std::vector<std::string>{"G100104 01/04"}));
  EXPECT_EQ(found({day(1, 1), day(12, 31), Cents::whole(9999), "", ""}), (std::vector<std::string>{"C000001 01/03"}));
}

TEST(ListArrows, StopOnTheFarthestActionColumn) {
  const std::vector<bool> columns{false, true, false, false, true};
  struct Case {
    int at, step, expected;
  } cases[] = {{1, 1, 5}, {5, -1, 2}, {2, 1, 5}, {2, -1, 2}, {3, -1, 2}, {5, 1, 5}};
  for (const Case& c : cases) EXPECT_EQ(farthestAction(columns, c.at, c.step), c.expected) << c.at << " " << c.step;
  EXPECT_EQ(farthestAction({false, false}, 1, 1), 1);
}

TEST_F(AmountSearchTest, TheListLeadsToTheDocumentAndToTheParty) {
  rows();
  party("C", "000001", "ROSSI SPA", "01234567890");
  areas().closeAll();
  backend->keys({key::kEnter, key::kEnter});
  backend->text("100");
  backend->key(key::kF10);
  backend->key(key::kRight);  // on to "Descrizione", the farthest cell that leads on
  backend->key(key::kF4);     // the party of the first row: its master record
  backend->key(key::kEsc);    // left unchanged
  backend->key(key::kLeft);   // back on "Documento"
  backend->key(key::kF4);     // the document: the journal's entry
  backend->key(key::kEnter);  // the box
  backend->key(key::kEsc);    // the list
  backend->key(key::kEsc);    // the form
  call("PRG133");
  EXPECT_TRUE(sawText("Cerca importo dal 01/01/2026 al 31/12/2026"));
  EXPECT_TRUE(sawText("Rag.sociale/Cognome :"));
  // The journal's own entry runs (here without its form).
  EXPECT_TRUE(sawText("Maschera dei documenti non disponibile."));
  EXPECT_TRUE(sawText("ROSSI SPA"));
}

}  // namespace
}  // namespace kob::ledgers::test

namespace kob::ledgers::test {
namespace {

TEST_F(AmountSearchTest, TheKeysOfAListByNameNeedARunningList) {
  EXPECT_EQ(call("CELLACTION", {}).asNumber(), -1);
  EXPECT_EQ(call("BRWSKIP", {Value(), num(1)}).asNumber(), -1);
}

TEST_F(AmountSearchTest, TheContextMenuListsTheKeysAndGivesThePositionChosen) {
  backend->keys({key::kDown, key::kEnter});
  EXPECT_EQ(call("VRL_CONTEXTMENU", {txt("-3#Edita|.t.\xA7-8")}).asNumber(), 2);
  EXPECT_TRUE(sawText("Tasti attivi"));
  EXPECT_TRUE(sawText("Edita"));
  backend->key(key::kEsc);
  EXPECT_EQ(call("VRL_CONTEXTMENU", {txt("-3#Edita")}).asNumber(), 0);
}

}  // namespace
}  // namespace kob::ledgers::test
