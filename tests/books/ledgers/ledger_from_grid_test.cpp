// The ledger of the account of the row being typed in the journal grid
// (Shift+F2 "Mastrino"): shown, and the document goes on to be saved.
#include <gtest/gtest.h>

#include "books/ledgers/ledgers_module.h"
#include "tests/books/journal/prima_nota_fixture.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers::test {
namespace {

constexpr int kShiftF2 = -11;

class LedgerFromGrid : public journal::test::PrimaNota {
 protected:
  LedgerFromGrid() {
    forms::registerPickListFunctions(rt);
    report::registerReportFunctions(rt);
    registerLedgers(rt);
  }
};

TEST_F(LedgerFromGrid, ShiftF2OnATypedAccountShowsItsLedger) {
  openJournal();
  saveNew("P ", day(3, 10), {{"G", "100104", "D", 40, "PRIMO INCASSO"}, {"G", "160201", "A", 40, "PRIMO"}});
  areas().closeAll();
  openDocument("", "15032026");
  backend->text("G");
  backend->text("100104");  // full: on to the side
  backend->text("D");
  backend->keys({key::kShiftTab, key::kShiftTab});  // back on the account typed, the row not yet left
  backend->key(kShiftF2);
  backend->key(key::kEsc);  // the ledger closed
  backend->keys({key::kEnter, key::kEnter});
  backend->text("100");
  backend->key(key::kEnter);
  backend->text("INCASSO");
  backend->key(key::kEnter);
  accountRow("160201", nullptr, "", "VERSAMENTO");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Mastrino del conto : G100104"));
  EXPECT_TRUE(sawText("PRIMO INCASSO"));
  EXPECT_EQ(rowsOf("000002"), (std::vector<std::string>{"A G 100104 100.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();
}

// The journal grid under the ledger is on view again, cell for cell, once
// the ledger is left with Esc.
TEST_F(LedgerFromGrid, LeavingTheLedgerGivesBackTheGrid) {
  openJournal();
  saveNew("P ", day(3, 10), {{"G", "100104", "D", 40, "PRIMO INCASSO"}, {"G", "160201", "A", 40, "PRIMO"}});
  areas().closeAll();
  openDocument("", "15032026");
  backend->text("G");
  backend->text("100104");
  backend->text("D");
  backend->keys({key::kShiftTab, key::kShiftTab});
  backend->key(kShiftF2);
  backend->key(key::kEsc);  // the ledger closed: the wait after it is the grid's
  backend->key(key::kEsc);    // the grid left...
  backend->key(key::kEnter);  // ...without saving
  backend->keys({key::kEsc, key::kEsc, key::kEsc});
  run();
  const std::vector<Screen>& shots = backend->snapshots;
  size_t first = shots.size(), last = 0;
  for (size_t i = 0; i < shots.size(); ++i)
    if (shots[i].dumpText().find("Mastrino del conto : G100104") != std::string::npos) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_TRUE(first > 0 && first < shots.size() && last + 1 < shots.size());
  EXPECT_TRUE(shots[last + 1].dumpText() == shots[first - 1].dumpText()) << shots[last + 1].dumpText();
  EXPECT_TRUE(shots[last + 1].cells() == shots[first - 1].cells());
}

}  // namespace
}  // namespace kob::ledgers::test
