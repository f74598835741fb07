// The month of a small firm's warehouse, typed as a person types it in
// "Prima Nota": a goods receipt of the supplier, two delivery notes of one
// customer (the number proposed, the customer, the article rows whose VAT
// comes from the article's code with Enter, one row split from a gross
// amount with Ctrl+Enter, F10, the transport data), then "Emissione
// fattura differita" with the customer typed as "1". Neither the VAT nor
// the payment code is ever typed: the notes take the customer's payment
// code by themselves, and the invoice carries the notes' VAT and the due
// dates of that code, so it is in the due-date schedule and among the
// invoices offered for bank receipts. The second note goes beyond the stock
// and shows it; the next note takes the number after the invoiced ones; a
// negative quantity on a delivery note is refused; the books stay sound.
#include <gtest/gtest.h>

#include "books/bank/riba_issue.h"
#include "books/ledgers/due_dates.h"
#include "books/payments/payments_module.h"
#include "books/warehouse/stock.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "editor_fixture.h"

namespace kob::warehouse::test {
namespace {

constexpr const char* kPayment = "077";  // the customer's: receipts, two instalments at month end
constexpr uint8_t kWarning = 0x4F;       // w+/r

class DeferredWalk : public EditorFixture {
 protected:
  DeferredWalk() {
    for (const char* form : {"ricmov", "ftdif"}) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    payments::registerPayments(rt);
  }
  void SetUp() override {
    addAccounts({{"800101", "VENDITE MERCI", "E"}, {"360101", "IVA SU VENDITE", "P"}});
    EditorFixture::SetUp();
    appendAsIs("tabe", {{"TIPO", txt("P")}, {"CODICE", txt(kPayment)}, {"DESCR", txt("RI.BA. 30/60 F.M.")},
                        {"FILLER", txt("20302S   MP12")}});
    dbf::WorkArea& ana = area("ana");
    ana.setOrder(1);
    ASSERT_TRUE(ana.seek(txt("C000001"), false, false) && ana.found());
    ASSERT_TRUE(ana.lockRecord(ana.recno(), false));
    ana.put("TIPPAG", txt(kPayment));
    ASSERT_TRUE(ana.commit());
    ana.unlock(0);
    rt.service<Variables>().setPublic("MAGA", yes(true));
  }

  // "Prima Nota": the type, the number as proposed, the date, F10.
  void document(const std::string& type, const std::string& date) {
    backend->text(padRight(type, 2));  // over the type of the last document; full, on to the number
    backend->key(key::kEnter);
    backend->text(date);
    backend->key(key::kF10);
  }
  // A delivery note of the customer: the code typed in full, F10 on the
  // header (nothing else typed in it).
  void noteHeader(const std::string& date) {
    document("S ", date);
    backend->text("000001");
    backend->key(key::kF10);
  }
  // An article row: the code, Enter over the VAT code the article
  // proposes, the quantity, the price (Enter over the list price when
  // empty), Enter over the amount and over the VAT computed.
  void row(const std::string& code, const std::string& quantity, const std::string& price = "") {
    typeArticleUpToPrice(code, quantity);
    backend->text(price);
    backend->keys({key::kEnter, key::kEnter, key::kEnter});
  }
  // F10 on the empty row that follows, the transport data as proposed.
  void saveNote() { backend->keys({key::kF10, key::kF10}); }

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
  // The payment code and first due date on the head row of a document of `mag`.
  std::string magHeadPayment(const std::string& type, const std::string& number, Date date) {
    dbf::WorkArea& m = area("mag");
    m.setOrder(1);
    if (!m.seek(txt(date.dtos() + type + number), true, false) || m.text("RIGA") != "A") return "none";
    return trimmed(m.text("CODPAG")) + " " + m.date("DSCADE").dtos();
  }
  // The VAT of the goods rows of the stored notes, in cents.
  Cents notesVat(const std::vector<std::pair<std::string, Date>>& notes) {
    Cents vat;
    for (const auto& [number, date] : notes)
      for (const std::string& r : goodsWithVat("S ", number, date))
        vat += Cents::ofFieldText(r.substr(r.rfind(' ') + 1)).value_or(Cents::whole(-999999));
    return vat;
  }
  // Whether a snapshot showed the quantity `quantity` of the row of
  // `article` in the warning colour.
  bool warned(const std::string& article, const std::string& quantity) const {
    for (const Screen& s : backend->snapshots)
      if (attrOf(s, "M " + article, quantity) == kWarning) return true;
    return false;
  }
};

TEST_F(DeferredWalk, ReceiptTwoNotesAndTheirDeferredInvoiceAsTyped) {
  // The goods receipt of the supplier: 12 screws at 2,00 and 5 bolts at
  // 4,00; the supplier's document date and number.
  document("CI", "0103" + year());
  backend->text("000002");
  backend->text("0103" + year());
  backend->text("B12");
  backend->key(key::kF10);
  row("ART1", "12", "2");
  row("ART2", "5", "4");
  backend->key(key::kF10);
  // Two notes: 10 screws at the list price and a bolt for 110,00 VAT
  // included; then 4 screws, 2 more than the stock.
  noteHeader("0203" + year());
  row("ART1", "10");
  typeArticleUpToPrice("ART2", "1");
  backend->key(key::kEnter);
  backend->text("110");
  backend->keys({key::kCtrlEnter, key::kEnter});
  saveNote();
  noteHeader("0503" + year());
  row("ART1", "4");
  saveNote();
  backend->key(key::kEsc);
  run("PRG11");
  EXPECT_EQ(backend->scriptLeft(), 0u);

  EXPECT_EQ(goodsWithVat("CI", "000001", day(3, 1)),
            (std::vector<std::string>{"ART1 12.00 24.00 22 5.28", "ART2 5.00 20.00 10 2.00"}));
  EXPECT_EQ(goodsWithVat("S ", "000001", day(3, 2)),
            (std::vector<std::string>{"ART1 10.00 25.00 22 5.50", "ART2 1.00 100.00 10 10.00"}));
  EXPECT_EQ(goodsWithVat("S ", "000002", day(3, 5)), (std::vector<std::string>{"ART1 4.00 10.00 22 2.20"}));
  EXPECT_EQ(magRows("S ", "000001", day(3, 2)).front(), "A C 000001 0.00 140.50 0.00");
  // The customer's payment code and its first due date from the note's date.
  EXPECT_EQ(magHeadPayment("S ", "000001", day(3, 2)), std::string(kPayment) + " " + day(4, 30).dtos());
  EXPECT_EQ(magHeadPayment("S ", "000002", day(3, 5)), std::string(kPayment) + " " + day(4, 30).dtos());
  // Stock 12 - 10 is no warning, 2 - 4 is.
  EXPECT_FALSE(warned("ART1", "10,00"));
  EXPECT_FALSE(warned("ART2", "1,00"));
  EXPECT_TRUE(warned("ART1", "4,00"));
  EXPECT_DOUBLE_EQ(Stock::article(rt, "ART1"), -2);
  const Cents vatOfNotes = notesVat({{"000001", day(3, 2)}, {"000002", day(3, 5)}});
  EXPECT_EQ(vatOfNotes, Cents::whole(1770));
  expectSoundBooks();

  // "Emissione fattura differita": the values proposed up to the date of
  // the invoices, 31 March; the customer typed as "1"; F10; every note of
  // the list ticked, F10; the closing message; Esc.
  backend->snapshots.clear();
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
  const std::vector<std::string> invoice = stored("V ", "000001", invoiceDate);
  ASSERT_FALSE(invoice.empty());
  EXPECT_EQ(invoice.front(), "A C 000001 152.70 0.00");
  EXPECT_EQ(invoice.back(), "R G 360101 0.00 17.70");
  EXPECT_EQ(Cents::ofFieldText(invoice.back().substr(invoice.back().rfind(' ') + 1)), vatOfNotes)
      << "the invoice's VAT is the VAT of the notes' rows";
  const common::JournalRecord head = journalHead("V ", "000001", invoiceDate);
  EXPECT_EQ(head.counterpart.substr(0, 3), kPayment);
  EXPECT_EQ(head.dueDate, day(4, 30)) << "the first due date of the customer's payment from the invoice date";
  expectSoundBooks();

  // The due-date schedule: two instalments of the invoice.
  const ledgers::DueSchedule due = ledgers::dueSchedule(rt, "C", day(1, 1), day(12, 31));
  ASSERT_TRUE(due.ok()) << due.message;
  std::vector<std::string> instalments;
  for (const ledgers::DueInstalment& i : due.instalments) instalments.push_back(i.due.dtos() + " " + i.amount.plain());
  EXPECT_EQ(instalments, (std::vector<std::string>{day(4, 30).dtos() + " 76.35", day(5, 30).dtos() + " 76.35"}));
  // Offered for bank receipts, first due 30 April.
  const bank::RibaList riba = bank::RibaIssue::candidates(rt, {}, false);
  ASSERT_TRUE(riba.ok()) << riba.message;
  ASSERT_EQ(riba.invoices.size(), 1u);
  EXPECT_EQ(riba.invoices[0].number, "000001");
  EXPECT_EQ(riba.invoices[0].firstDue, day(4, 30));

  // The next note takes the number after the invoiced ones; a note of -5
  // pieces is refused with the field named and leaves nothing behind.
  backend->snapshots.clear();
  noteHeader("0104" + year());
  row("ART1", "1");
  saveNote();
  noteHeader("0204" + year());
  typeArticleUpToPrice("ART1", "-5");
  backend->keys({key::kEnter, key::kEsc, key::kEsc});  // the message closed, the note left
  backend->key(key::kEsc);
  run("PRG11");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_FALSE(sawText("bolla fatturata"));
  EXPECT_EQ(goodsWithVat("S ", "000003", day(4, 1)), (std::vector<std::string>{"ART1 1.00 2.50 22 0.55"}));
  EXPECT_TRUE(sawText("Quantit\xC3\xA0: il valore non pu\xC3\xB2 essere negativo."));
  EXPECT_TRUE(magRows("S ", "000004", day(4, 2)).empty());
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
