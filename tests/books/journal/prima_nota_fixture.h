// "Prima Nota" through the real form engine and the headless console: the
// document form "ricmov", the journal grid "rigmov" and the template form
// loaded from the program's resources, three chart accounts, and helpers
// that type a document's key and its rows as a user types them.
#pragma once

#include <tuple>

#include "journal_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::journal::test {

class PrimaNota : public JournalTest {
 protected:
  void SetUp() override {
    for (const char* f : {"ricmov", "rigmov", "ccaupn", "getcprt"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<Variables>().setPublic("MAGA", yes(false));
    writeAccounts();
  }
  void writeAccounts() { addAccounts({{"100104", "CASSA", "1"}, {"160201", "BANCA", "1"}, {"400101", "RICAVI", "4"}}); }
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

}  // namespace kob::journal::test
