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

}  // namespace
}  // namespace kob::ledgers::test
