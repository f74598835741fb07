// "Prima Nota" through the real form engine: the document form, the
// journal grid and the save, typed as a user types them; the checker of the
// books after every scenario.
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/form_engine_catalog.h"

namespace kob::journal::test {
namespace {

class PrimaNota : public JournalTest {
 protected:
  void SetUp() override {
    for (const char* f : {"ricmov", "rigmov", "ccaupn", "getcprt"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(false));
    writeAccounts();
  }
  void writeAccounts() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    dbf::WorkArea* p = areas().current();
    for (auto [code, name, type] : {std::tuple{"100104", "CASSA", "1"}, {"160201", "BANCA", "1"}, {"400101", "RICAVI", "4"}}) {
      p->append(false);
      p->put(p->fieldPos("CODICE") - 1, txt(code));
      p->put(p->fieldPos("DENOMI") - 1, txt(name));
      p->put(p->fieldPos("TIPO") - 1, txt(type));
    }
    p->commit();
    areas().closeAll();
  }
  // Type, number (blank: the proposed one) and date in "ricmov", then F10.
  void openDocument(const std::string& number, const std::string& date) {
    backend->text("P");
    backend->key(key::kEnter);
    if (!number.empty()) backend->text(number);
    backend->key(key::kEnter);
    backend->text(date);
    backend->key(key::kF10);
  }
  // One account row of the grid: kind, code, side, amount, description.
  void accountRow(const std::string& code, const char* side, const std::string& amount, const std::string& descr) {
    backend->text("G");
    backend->text(code);
    if (side) backend->text(side);
    else backend->key(key::kEnter);
    if (!amount.empty()) backend->text(amount);
    backend->key(key::kEnter);
    backend->text(descr);
    backend->key(key::kEnter);
  }
  void run() {
    try {
      call("PRG11");
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
  }
  std::vector<std::string> rowsOf(const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    auto out = stored("P ", number, day(3, 15));
    areas().closeAll();
    return out;
  }
};

TEST_F(PrimaNota, TypedSavedReopenedChangedAndSavedAgain) {
  openDocument("", "15032026");
  accountRow("100104", "D", "100", "INCASSO");
  accountRow("160201", nullptr, "", "VERSAMENTO");  // side and amount proposed
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A G 100104 100.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();

  // Reopened by number: a description row and a third account row added,
  // the amounts changed so that it still balances.
  backend->clearScript();
  openDocument("1", "15032026");
  backend->keys({key::kDown, key::kDown});
  backend->text("D");
  backend->text("NOTA");
  backend->key(key::kEnter);
  accountRow("400101", "A", "20", "RICAVO");
  // Up on the blank fifth row removes it; up to the first row, its amount.
  backend->keys({key::kUp, key::kUp, key::kUp, key::kUp, key::kEnter, key::kEnter, key::kEnter});
  backend->text("120");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A G 100104 120.00 0.00", "D D        0.00 0.00",
                                                         "R G 160201 0.00 100.00", "R G 400101 0.00 20.00"}));
  expectSoundBooks();
}

TEST_F(PrimaNota, TheGridsAccountFieldsAreTheSharedOnes) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea* ana = areas().current();
  ana->append(false);
  for (auto [field, value] : {std::pair{"TIPO", "C"}, {"CODICE", "000012"}, {"RAGSOC", "ROSSI SPA"}, {"SCONTO", "N"},
                              {"AGGANC", "120101"}})
    ana->put(ana->fieldPos(field) - 1, txt(value));
  ana->commit();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc")}));  // the customer's link account
  dbf::WorkArea* pdc = areas().current();
  pdc->append(false);
  pdc->put(pdc->fieldPos("CODICE") - 1, txt("120101"));
  pdc->put(pdc->fieldPos("DENOMI") - 1, txt("CLIENTI"));
  pdc->commit();
  areas().closeAll();
  openDocument("", "15032026");
  // A customer found by the beginning of its name; its name beside the code.
  backend->text("C");
  backend->text("ROSS");
  backend->key(key::kEnter);
  backend->text("D");
  backend->text("100");
  backend->key(key::kEnter);
  backend->text("FATTURA");
  backend->key(key::kEnter);
  accountRow("160201", nullptr, "", "INCASSO");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("ROSSI SPA"));
  EXPECT_EQ(rowsOf("000001"), (std::vector<std::string>{"A C 000012 100.00 0.00", "R G 160201 0.00 100.00"}));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::journal::test
