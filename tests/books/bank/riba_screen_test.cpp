// The bank-receipt issue and withdrawal driven through the headless console
// as a person does: the range form confirmed, an invoice ticked in the list,
// the sending confirmed; then withdrawn from its own list.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "books/company/settings/settings_functions.h"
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
    // The company's bank and SIA code, proposed by the form; its bank
    // account; its name on two lines and its VAT number.
    setting("A101", "FILLER", std::string(kIbanOwn) + "AB123");
    companyBank("001", kIbanOwn);
    setting("A000", "DESCR", kName1);
    setting("A000", "FILLER", kName2);
    setting("A002", "DESCR", "01234567897");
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
  // The name of the issue's file of today.
  std::string todaysFile() const { return Date::today().dtos() + ".txt"; }
  static constexpr const char* kName1 = "ROSSI FORNITURE INDUSTRIALI SRL";  // 31 characters
  static constexpr const char* kName2 = "VIA DELLE INDUSTRIE 12 - 10100 TORINO";
  uint32_t record = 0;
};

// Characters from..to (1-based, both included) of a record.
std::string at(const std::string& rec, size_t from, size_t to) { return rec.substr(from - 1, to - from + 1); }
std::string blanks(size_t n) { return std::string(n, ' '); }
std::string ddmmyy(Date d) {
  const std::string t = d.format("dd/mm/yyyy");
  return t.substr(0, 2) + t.substr(3, 2) + t.substr(8, 2);
}
// Zero-filled digits of a whole number.
std::string digits(long long n, size_t width) {
  std::string s = std::to_string(n);
  return std::string(width - s.size(), '0') + s;
}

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

// Two invoices issued through the screens, one with three due dates: the
// file read record by record against the interbank layout of 120
// characters, the expectations written from the layout itself.
TEST_F(RibaScreenTest, TheFileOfInvoicesWithDueDatesFollowsTheLayout) {
  invoice("000002", "000001", 1000, "014");  // three due dates
  areas().closeAll();
  backend->key(key::kF10);                 // the form as proposed: the company's IBAN
  backend->keys({key::kF6, key::kF10});    // every invoice ticked, the list confirmed
  backend->key(key::kEnter);               // the sending confirmed
  backend->key(key::kEsc);
  call("M_PRG571");
  const std::string text = readFile(file(todaysFile()));
  ASSERT_FALSE(text.empty());
  std::vector<std::string> recs;
  for (size_t from = 0; from < text.size();) {
    const size_t end = text.find("\r\n", from);
    ASSERT_NE(end, std::string::npos) << "a record without CR LF";
    recs.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  ASSERT_EQ(recs.size(), 30u);  // IB, 4 dispositions of 7 records, EF
  for (const std::string& r : recs) ASSERT_EQ(r.size(), 120u) << r;
  const Date today = Date::today();
  const std::string sia = "AB123", abi = "03069", cab = "09606";
  // IB: head of the file.
  const std::string& ib = recs.front();
  EXPECT_EQ(at(ib, 1, 3), " IB");
  EXPECT_EQ(at(ib, 4, 8), sia);
  EXPECT_EQ(at(ib, 9, 13), abi);
  EXPECT_EQ(at(ib, 14, 19), ddmmyy(today));
  EXPECT_EQ(at(ib, 20, 37), sia + abi + today.dtos());  // support name: SIA, ABI, the day
  EXPECT_EQ(at(ib, 40, 113), blanks(74));
  EXPECT_EQ(at(ib, 114, 114), "E");
  EXPECT_EQ(at(ib, 115, 120), blanks(6));
  struct Expected {
    const char* number;
    int instalment, instalments;
    Date due;
    long long cents;
  };
  const Date issued = day(1, 31);
  const Expected dispositions[] = {{"000001", 1, 1, issued.plusDays(30), 10000},
                                   {"000002", 1, 3, issued.plusDays(30), 33333},
                                   {"000002", 2, 3, issued.plusDays(60), 33333},
                                   {"000002", 3, 3, issued.plusDays(90), 33334}};
  for (size_t d = 0; d < 4; ++d) {
    const Expected& e = dispositions[d];
    const std::string n = digits(static_cast<long long>(d + 1), 7);
    const std::string& r14 = recs[1 + d * 7];
    const std::string& r20 = recs[2 + d * 7];
    const std::string& r30 = recs[3 + d * 7];
    const std::string& r40 = recs[4 + d * 7];
    const std::string& r50 = recs[5 + d * 7];
    const std::string& r51 = recs[6 + d * 7];
    const std::string& r70 = recs[7 + d * 7];
    SCOPED_TRACE("disposition " + n);
    EXPECT_EQ(at(r14, 1, 3), " 14");
    EXPECT_EQ(at(r14, 4, 10), n);
    EXPECT_EQ(at(r14, 11, 22), blanks(12));
    EXPECT_EQ(at(r14, 23, 28), ddmmyy(e.due));
    EXPECT_EQ(at(r14, 29, 33), "30000");
    EXPECT_EQ(at(r14, 34, 46), digits(e.cents, 13));
    EXPECT_EQ(at(r14, 47, 47), "-");
    EXPECT_EQ(at(r14, 48, 52), abi);
    EXPECT_EQ(at(r14, 53, 57), cab);
    EXPECT_EQ(at(r14, 58, 69), blanks(12));
    EXPECT_EQ(at(r14, 70, 74), "05428");  // the customer's bank and branch
    EXPECT_EQ(at(r14, 75, 79), "11101");
    EXPECT_EQ(at(r14, 80, 91), blanks(12));
    EXPECT_EQ(at(r14, 92, 96), sia);
    EXPECT_EQ(at(r14, 97, 97), "4");
    EXPECT_EQ(at(r14, 98, 119), blanks(22));
    EXPECT_EQ(at(r14, 120, 120), "E");
    EXPECT_EQ(at(r20, 1, 10), " 20" + n);
    EXPECT_EQ(at(r20, 11, 34), "ROSSI FORNITURE INDUSTRI");
    EXPECT_EQ(at(r20, 35, 58), "ALI SR" + blanks(18));  // characters 25-30 of the first line
    EXPECT_EQ(at(r20, 59, 82), "VIA DELLE INDUSTRIE 12 -");
    EXPECT_EQ(at(r20, 83, 106), " 10100 TORI" + blanks(13));  // characters 25-35 of the second
    EXPECT_EQ(at(r20, 107, 120), blanks(14));
    EXPECT_EQ(at(r30, 1, 10), " 30" + n);
    EXPECT_EQ(at(r30, 11, 40), "CLIENTE UNO SPA" + blanks(15));
    EXPECT_EQ(at(r30, 41, 70), blanks(30));
    EXPECT_EQ(at(r30, 71, 86), "09876543210" + blanks(5));
    EXPECT_EQ(at(r30, 87, 120), blanks(34));
    EXPECT_EQ(at(r40, 1, 10), " 40" + n);
    EXPECT_EQ(at(r40, 11, 40), "VIA VERDI 2" + blanks(19));
    EXPECT_EQ(at(r40, 41, 45), "20100");
    EXPECT_EQ(at(r40, 46, 68), "MILANO" + blanks(17));
    EXPECT_EQ(at(r40, 69, 70), "MI");
    EXPECT_EQ(at(r40, 71, 120), blanks(50));
    const std::string ref = "Ft. " + std::string(e.number) + " del 31/01/2026 - Rata " +
                            std::to_string(e.instalment) + "/" + std::to_string(e.instalments);
    EXPECT_EQ(at(r50, 1, 10), " 50" + n);
    EXPECT_EQ(at(r50, 11, 50), ref + blanks(40 - ref.size()));
    EXPECT_EQ(at(r50, 51, 100), blanks(50));
    EXPECT_EQ(at(r50, 101, 116), "01234567897" + blanks(5));
    EXPECT_EQ(at(r50, 117, 120), blanks(4));
    EXPECT_EQ(at(r51, 1, 10), " 51" + n);
    EXPECT_EQ(at(r51, 11, 16), e.number);
    EXPECT_EQ(at(r51, 17, 20), digits(e.instalments, 4));
    EXPECT_EQ(at(r51, 21, 40), "ROSSI FORNITURE INDU");
    EXPECT_EQ(at(r51, 41, 120), blanks(80));
    EXPECT_EQ(r70, " 70" + n + blanks(110));
  }
  // EF: the trailer with its counts and total.
  const std::string& ef = recs.back();
  EXPECT_EQ(at(ef, 1, 3), " EF");
  EXPECT_EQ(at(ef, 4, 39), at(ib, 4, 39));  // SIA, ABI, day and support name as in IB
  EXPECT_EQ(at(ef, 40, 45), blanks(6));
  EXPECT_EQ(at(ef, 46, 52), "0000004");
  EXPECT_EQ(at(ef, 53, 67), digits(110000, 15));
  EXPECT_EQ(at(ef, 68, 82), digits(0, 15));
  EXPECT_EQ(at(ef, 83, 89), "0000030");
  EXPECT_EQ(at(ef, 90, 113), blanks(24));
  EXPECT_EQ(at(ef, 114, 114), "E");
  EXPECT_EQ(at(ef, 115, 120), blanks(6));
  EXPECT_EQ(issuedState(), "S");
  expectSoundBooks();
}

// A creditor's IBAN that is not a company bank account with right check
// digits is refused on the form, before anything is written: the
// proposed one (the company's setting) as well as one typed over it.
TEST_F(RibaScreenTest, AWrongIbanIsRefusedBeforeAnyFile) {
  struct Case {
    const char* proposed;  // the company's setting
    const char* typed;     // typed over it; "" none
    const char* told;
  };
  const Case cases[] = {{"IT99", "", "Codice IBAN non valido: IT99"},
                        {"IT02L1234512345123456789012", "", "Codice IBAN non valido: IT02L1234512345123456789012"},
                        {kIbanOwn, "IT99", "Codice IBAN non valido: IT99"},
                        {kIbanOwn, kIban1, "non \xC3\xA8 di un conto bancario aziendale"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.proposed) + " / " + c.typed);
    backend->snapshots.clear();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    setting("A101", "FILLER", std::string(c.proposed) + "AB123");
    areas().closeAll();
    if (*c.typed) {
      backend->keys({key::kEnter, key::kEnter, key::kEnter});  // type and range as proposed
      backend->text(c.typed);
    }
    backend->key(key::kF10);
    backend->key(key::kEnter);  // the reason read
    backend->key(key::kEsc);    // the form left
    call("M_PRG571");
    EXPECT_TRUE(sawText(c.told));
    EXPECT_FALSE(sawText("Selezionare le fatture"));
    EXPECT_FALSE(exists(todaysFile()));
    EXPECT_EQ(issuedState(), "");
  }
}

// F2 on the IBAN lists the company's bank accounts: the one chosen replaces
// a wrong IBAN proposed, and the issue goes on to the list of invoices.
TEST_F(RibaScreenTest, F2ChoosesTheIbanOfACompanyAccount) {
  company::registerCompanySettingsFunctions(rt);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  setting("A101", "FILLER", "IT99");
  areas().closeAll();
  backend->keys({key::kEnter, key::kEnter, key::kEnter});  // type and range as proposed
  backend->key(key::kF2);     // the bank accounts
  backend->key(key::kEnter);  // the only one chosen
  backend->key(key::kF10);
  backend->key(key::kEsc);    // the list of invoices left
  backend->key(key::kEnter);  // "none chosen" read
  call("M_PRG571");
  EXPECT_TRUE(sawText("Selezione codici IBAN"));
  EXPECT_TRUE(sawText(kIbanOwn));
  EXPECT_TRUE(sawText("Selezionare le fatture"));
  EXPECT_FALSE(sawText("Codice IBAN non valido"));
  EXPECT_FALSE(exists(todaysFile()));
}

// The total of the ticked invoices follows the ticks, F6 and F5 included,
// and goes with the list.
TEST_F(RibaScreenTest, TheTotalOfTheTickedFollowsTheTicksAndGoesWithTheList) {
  invoice("000002", "000001", 250.5);
  areas().closeAll();
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the first ticked
  backend->key(key::kF6);     // all ticked
  backend->key(key::kF5);     // none
  backend->key(key::kDown);
  backend->key(key::kEnter);  // the second ticked
  backend->key(key::kF10);    // the list confirmed: the sending asked
  backend->key(key::kRight);
  backend->key(key::kEnter);  // not sent: back to the form
  backend->key(key::kEsc);
  call("M_PRG571");
  auto totalAt = [this](size_t wait) {
    const Screen& s = backend->snapshots.at(wait);
    const std::string row = s.rowText(4);
    const size_t p = row.find("Totale RiBa selezionate: ");
    return p == std::string::npos ? std::string("(nessuno)") : trimmed(row.substr(p + 25, 14));
  };
  // Waits: 0 the form, 1 the list, then one after each key of the list.
  EXPECT_EQ(totalAt(2), "100,00");
  EXPECT_EQ(totalAt(3), "350,50");
  EXPECT_EQ(totalAt(4), "0,00");
  EXPECT_EQ(totalAt(6), "250,50");
  EXPECT_EQ(totalAt(7), "(nessuno)");  // the question of the sending, the list gone
  EXPECT_TRUE(backend->snapshots.at(7).dumpText().find("Confermi l'invio definitivo") != std::string::npos);
  for (const Screen& s : backend->snapshots) {
    const std::string t = s.dumpText();
    if (t.find("Confermi l'invio") != std::string::npos || t.find("Emissione Ri.Ba.") != std::string::npos) {
      EXPECT_EQ(t.find("Totale RiBa selezionate"), std::string::npos) << t;
    }
  }
}

}  // namespace
}  // namespace kob::bank::test
