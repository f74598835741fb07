// The grid of a journal document with article rows typed as a person types
// it: Enter on the description of a complete row goes on to the next row,
// and the document saved with F10 holds the rows as typed.
#include <gtest/gtest.h>

#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

class ArticleGridScreenTest : public WarehouseTest {
 protected:
  void SetUp() override {
    for (const char* f : {"ricmov", "rigmovm", "ccaupn"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(true));
    rt.service<Variables>().setPublic("LLOTTI", yes(false));
    addAccounts({{"100104", "CASSA", "1"}, {"160201", "BANCA", "1"}});
  }
  void accountRow(const char* code, const char* side, const char* amount, const char* descr) {
    backend->text("G");
    backend->text(code);  // full: on to the side
    backend->text(side);  // one letter: on to the amount
    backend->text(amount);
    backend->key(key::kEnter);
    backend->text(descr);
    backend->key(key::kEnter);  // the row complete: on to the next one
  }
};

TEST_F(ArticleGridScreenTest, EnterOnTheDescriptionGoesOnToTheNextRow) {
  backend->text("RI");        // full: on to the number
  backend->key(key::kEnter);  // the number proposed
  backend->text("02042026");
  backend->key(key::kF10);
  accountRow("100104", "D", "100", "PRIMA RIGA");
  accountRow("160201", "A", "100", "SECONDA RIGA");
  backend->key(key::kF10);  // saved
  backend->key(key::kEsc);
  try {
    call("PRG11");
  } catch (const InputExhausted& e) {
    FAIL() << e.screenDump();
  }
  openWarehouse();
  EXPECT_EQ(magRows("RI", "000001", day(4, 2)),
            (std::vector<std::string>{"A G 100104 0.00 100.00 0.00", "R G 160201 0.00 0.00 100.00"}));
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
