// The bank-receipt issue and withdrawal driven through the headless console
// as a person does: the range form confirmed, an invoice ticked in the list,
// the sending confirmed; then withdrawn from its own list.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "platform/console/keys.h"
#include "tests/support/fake_app.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::bank::test {
namespace {

struct RibaApp : Object {
  std::string_view className() const override { return "RIBAAPP"; }
  std::string cOutPath, cTmpPath, cUser;
};

class RibaScreenTest : public BankTest {
 protected:
  void SetUp() override {
    kob::testing::installFakeApp<RibaApp>(rt, {{"cOutPath", &RibaApp::cOutPath},
                                               {"cTmpPath", &RibaApp::cTmpPath},
                                               {"cUser", &RibaApp::cUser}});
    RibaApp& app = kob::testing::fakeApp<RibaApp>(rt);
    app.cOutPath = app.cTmpPath = dir + "/";
    addAccounts({{"140101", "CLIENTI", "1"}, {"120103", "EFFETTI ATTIVI", "1"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana\xA7mag")}));
    customer("000001", "CLIENTE UNO SPA", kIban1);
    // The company's bank and SIA code, proposed by the form.
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("A101"), false, false) && t.found());
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos("FILLER") - 1, txt(std::string(kIbanOwn) + "AB123"));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
    record = invoice("000001", "000001", 100);
    areas().closeAll();
    for (const char* f : {"riba", "ariba"}) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
  }
  std::string issuedState() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mag")}));
    const std::string s = state(record);
    areas().closeAll();
    return s;
  }
  uint32_t record = 0;
};

TEST_F(RibaScreenTest, IssueAndWithdrawAnInvoice) {
  backend->key(key::kF10);                    // the range form as proposed
  backend->keys({key::kEnter, key::kF10});    // the invoice ticked, the list confirmed
  backend->key(key::kEnter);                  // the sending confirmed
  backend->key(key::kEsc);                    // the form again: left
  call("M_PRG571");
  EXPECT_FALSE(sawText("Documento non memorizzato."));
  EXPECT_EQ(issuedState(), "S");
  EXPECT_TRUE(exists(Date::today().dtos() + ".txt"));
  backend->key(key::kF10);
  backend->keys({key::kEnter, key::kF10});
  backend->key(key::kEnter);                  // the withdrawal confirmed
  backend->key(key::kEsc);
  call("M_PRG572");
  EXPECT_EQ(issuedState(), "");
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::bank::test
