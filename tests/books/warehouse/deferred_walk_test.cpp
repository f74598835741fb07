// The month of a small firm's deliveries, typed as a person types it: two
// delivery notes of one customer in "Prima Nota" (the number proposed, the
// customer, one article row with its VAT, F10, the transport data), then
// "Emissione fattura differita" with the customer typed as "1". The
// invoice carries the notes' VAT, and the payment code of the customer
// (the notes name none) with the first due date of that code: so it is in
// the due-date schedule and among the invoices offered for bank receipts.
// The next note takes the number after the invoiced ones; the books stay
// sound.
#include <gtest/gtest.h>

#include "books/bank/riba_issue.h"
#include "books/ledgers/due_dates.h"
#include "books/payments/payments_module.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "note_fixture.h"

namespace kob::warehouse::test {
namespace {

constexpr const char* kPayment = "077";  // the customer's: receipts, two instalments at month end

class DeferredWalk : public NoteFixture {
 protected:
  DeferredWalk() {
    for (const char* form : {"ricmov", "ricmmve", "rigmmag", "dtraspo", "ftdif"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    payments::registerPayments(rt);
  }
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "A"}, {"400101", "VENDITE MERCI", "E"}, {"360101", "IVA SU VENDITE", "P"}});
    NoteFixture::SetUp();
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("BIANCHI SPA")},
                       {"AGGANC", txt("120101")}, {"TIPPAG", txt(kPayment)}});
    appendAsIs("tabe", {{"TIPO", txt("P")}, {"CODICE", txt(kPayment)}, {"DESCR", txt("RI.BA. 30/60 F.M.")},
                        {"FILLER", txt("20302S   MP12")}});
    dbf::WorkArea& art = area("art");
    art.goTop();
    ASSERT_TRUE(art.lockRecord(art.recno(), false));
    art.put("LISTINO", num(2.5));
    ASSERT_TRUE(art.commit());
    art.unlock(0);
    rt.service<Variables>().setPublic("MAGA", yes(true));
  }

  // A note in "Prima Nota" with the proposed number: the date, customer
  // 000001 and its payment code, `quantity` of ART1 at the list price with
  // `vat` typed in its VAT column, F10 on the empty row that follows, the
  // transport data as proposed. The document form stays open for the next.
  void typeNote(const std::string& date, const std::string& quantity, const std::string& vat) {
    backend->text("S");
    backend->keys({key::kEnter, key::kEnter});  // the number as proposed
    backend->text(date);
    backend->key(key::kF10);
    backend->text("000001");  // the field full: on to the agent
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // on to "Cod.Pag."
    backend->text(kPayment);
    backend->keys({key::kEnter, key::kF10});
    backend->text("MART1");
    backend->key(key::kEnter);
    backend->text("22");
    backend->key(key::kEnter);
    backend->text(quantity);
    backend->keys({key::kEnter, key::kEnter, key::kEnter});  // price and amount as computed
    backend->text(vat);
    backend->keys({key::kEnter, key::kEnter});
    backend->key(key::kF10);
    backend->key(key::kF10);  // the transport data
  }
  void run(const char* entry) {
    try {
      call(entry);
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
    openWarehouse();
  }
  std::string year() const { return std::to_string(kYear); }

  // The head row of a document in `mov` (order 1).
  common::JournalRecord journalHead(const std::string& type, const std::string& number, Date date) {
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    EXPECT_TRUE(m.seek(txt(date.dtos() + type + number + "A"), false, false) && m.found()) << type << number;
    return common::journalRecordOf(m);
  }
};

TEST_F(DeferredWalk, TwoNotesInvoicedForTheCustomerTypedAsOne) {
  typeNote("0203" + year(), "10", "5,50");  // 25,00 + 5,50
  typeNote("0503" + year(), "4", "2,20");   // 10,00 + 2,20
  backend->key(key::kEsc);
  run("PRG11");
  ASSERT_EQ(magRows("S ", "000001", day(3, 2)), (std::vector<std::string>{"A C 000001 0.00 30.50 0.00",
                                                                          "J M ART1 10.00 0.00 25.00",
                                                                          "R G 360101 0.00 0.00 5.50"}));
  ASSERT_EQ(magRows("S ", "000002", day(3, 5)).size(), 3u);

  // "Emissione fattura differita": the values proposed up to the date of
  // the invoices, 31 March; the customer typed as "1"; F10; every note of
  // the list ticked, F10; the closing message; Esc.
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->text("3103" + year());  // the field full: on to the customer
  backend->text("1");
  backend->keys({key::kEnter, key::kF10});
  backend->key(key::kF10);
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  run("M_PRG6121");
  EXPECT_FALSE(sawText("Non esistono bolle sospese"));
  EXPECT_TRUE(sawText("BIANCHI SPA")) << "the customer's name beside the padded code";
  EXPECT_TRUE(sawText("Operazione terminata correttamente"));

  const Date invoiceDate = day(3, 31);
  EXPECT_EQ(stored("V ", "000001", invoiceDate),
            (std::vector<std::string>{"A C 000001 42.70 0.00", "J G 400101 0.00 35.00", "R G 360101 0.00 7.70"}));
  const common::JournalRecord head = journalHead("V ", "000001", invoiceDate);
  EXPECT_EQ(head.counterpart.substr(0, 3), kPayment);
  EXPECT_EQ(head.dueDate, day(4, 30)) << "the first due date of the customer's payment from the invoice date";
  expectSoundBooks();

  // The due-date schedule: two instalments of the invoice.
  const ledgers::DueSchedule due = ledgers::dueSchedule(rt, "C", day(1, 1), day(12, 31));
  ASSERT_TRUE(due.ok()) << due.message;
  std::vector<std::string> instalments;
  for (const ledgers::DueInstalment& i : due.instalments) instalments.push_back(i.due.dtos() + " " + i.amount.plain());
  EXPECT_EQ(instalments, (std::vector<std::string>{day(4, 30).dtos() + " 21.35", day(5, 30).dtos() + " 21.35"}));
  // Offered for bank receipts, first due 30 April.
  const bank::RibaList riba = bank::RibaIssue::candidates(rt, {}, false);
  ASSERT_TRUE(riba.ok()) << riba.message;
  ASSERT_EQ(riba.invoices.size(), 1u);
  EXPECT_EQ(riba.invoices[0].number, "000001");
  EXPECT_EQ(riba.invoices[0].firstDue, day(4, 30));

  // The next note takes the number after the invoiced ones.
  typeNote("0104" + year(), "1", "0,55");
  backend->key(key::kEsc);
  run("PRG11");
  EXPECT_FALSE(sawText("bolla fatturata"));
  EXPECT_EQ(magRows("S ", "000003", day(4, 1)).size(), 3u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
