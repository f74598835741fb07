/*
 * Deferred invoicing: suspendedDocuments picks the delivery notes ("S ") for a request, and
 * runTransform turns them into sales invoices ("V "). It writes their warehouse rows, their
 * journal documents and their payment data. The tests cover grouping by party and payment, a trial
 * run, refusals that leave the ledger bytes unchanged, numbering around existing journal heads,
 * and the SWAPBLFT step that rewrites a row's identity.
 */
#include <gtest/gtest.h>

#include "tests/books/warehouse/transform_fixture.h"
#include "vorlan/data/table_open.h"

namespace kob::warehouse::test {
namespace {

// Notes dated 1 to 3 March.
class DeferredInvoicing : public TransformTest {
 protected:
  // Notes 1 and 2 with payment 001, note 3 with payment 002, one customer.
  void threeNotes() {
    storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}});
    storeDocument("S ", 'S', "000002", day(3, 2), "001", {{"ART002", 1, 50, 11}, {"ART001", 1, 10, 2.2}});
    storeDocument("S ", 'S', "000003", day(3, 3), "002", {{"ART001", 5, 250, 55}});
  }
  // Always invoices exactly the notes the request selects.
  TransformResult run(const TransformRequest& r) { return runTransform(rt, r, suspendedDocuments(rt, r)); }
};

// Notes 1 and 2 share payment 001 and become invoice 000001; note 3 becomes 000002. Invoice 1
// totals 100 + 50 + 10 = 160 net plus 22 + 11 + 2.2 = 35.20 VAT, so 195.20. In the journal its
// three article rows fold into one 400101 row.
TEST_F(DeferredInvoicing, OneInvoicePerPartyAndPaymentListingItsNotes) {
  threeNotes();
  const TransformResult r = run(deferred(day(3, 31)));
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.first, "000001");
  EXPECT_EQ(r.last, "000002");
  EXPECT_NE(r.message.find("Operazione terminata correttamente"), std::string::npos);
  EXPECT_EQ(magHeadDescr("V ", "000001"), "S 000001+S 000002");
  EXPECT_EQ(magHeadDescr("V ", "000002"), "S 000003");
  EXPECT_EQ(magRows("V ", "000001"),
            (std::vector<std::string>{"A C 000001 195.20 0.00", "J M ART001 0.00 100.00", "J M ART002 0.00 50.00",
                                      "J M ART001 0.00 10.00", "R G 360101 0.00 35.20"}));
  // The notes are gone: their heads and VAT rows deleted, their rows moved.
  EXPECT_TRUE(magRows("S ", "000001").empty());
  EXPECT_TRUE(magRows("S ", "000003").empty());
  // The journal: head, account rows totalled by account and VAT code, VAT.
  EXPECT_EQ(stored("V ", "000001", day(3, 31)),
            (std::vector<std::string>{"A C 000001 195.20 0.00", "J G 400101 0.00 160.00", "R G 360101 0.00 35.20"}));
  expectSoundBooks();
}

TEST_F(DeferredInvoicing, MovedRowsKeepTheirDeliveryNoteReference) {
  threeNotes();
  ASSERT_TRUE(run(deferred(day(3, 31))).ok());
  dbf::WorkArea& m = area("mag");
  // Order 5 is keyed by the original note's type, number and row letter.
  m.setOrder(5);
  ASSERT_TRUE(m.seek(txt("S 000002J"), true, false));
  // The row now belongs to the invoice but keeps the note's type and number, and its date in
  // DATAB.
  EXPECT_EQ(m.text("CAUS") + m.text("NDOC"), "V 000001");
  EXPECT_EQ(m.text("CDOCUM") + m.text("NDOCUM"), "S 000002");
  EXPECT_EQ(m.date("DATAB").dtos(), day(3, 2).dtos());
}

// The second argument false asks for a trial run. The commit comes first so the snapshot holds
// flushed data. The planned invoices are still reported in `issued`.
TEST_F(DeferredInvoicing, TrialRunWritesNothing) {
  threeNotes();
  area("mag").commit();
  const std::string before = ledgerBytes();
  const TransformResult r = run(deferred(day(3, 31), false));
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(r.issued.size(), 2u);
  EXPECT_EQ(r.issued[0].sources, "S 000001+S 000002");
  EXPECT_EQ(ledgerBytes(), before);
}

// A journal head V 000002 already exists on 15 April, after the 31 March invoice date. The run
// stops with kDateSequence, the ledger unchanged and note 1's rows still in place.
TEST_F(DeferredInvoicing, LaterDatedTargetNumberStopsBeforeAnyWrite) {
  threeNotes();
  storeJournalHead("V ", "000002", day(4, 15));
  const std::string before = ledgerBytes();
  const TransformResult r = run(deferred(day(3, 31)));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, kDateSequence);
  EXPECT_EQ(ledgerBytes(), before);
  EXPECT_EQ(magRows("S ", "000001").size(), 3u);
}

// One note with an unusable article stops every invoice. The message is kNotAllIssued, a separator
// byte, then the article's error.
TEST_F(DeferredInvoicing, ArticleWithoutSalesAccountStopsBeforeAnyWrite) {
  threeNotes();
  appendAsIs("art", {{"CODICE", txt("ART003")}, {"DENOMI", txt("DADI")}, {"GRUPPO", txt("003")},
                     {"CPARTA", txt("500101")}, {"UM", txt("PZ")}});
  storeDocument("S ", 'S', "000004", day(3, 4), "002", {{"ART003", 1, 20, 4.4}});
  const std::string before = ledgerBytes();
  const TransformResult r = run(deferred(day(3, 31)));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, std::string(kNotAllIssued) +
                           "\xA7" "Articolo ART003 senza conto di contropartita vendite nell'anagrafica articoli.");
  EXPECT_EQ(ledgerBytes(), before);
  EXPECT_EQ(magRows("S ", "000004").size(), 3u);
  expectSoundBooks();
}

// An existing V 000001 dated 10 February comes before the invoice date, so that number is skipped
// and the invoices take 000002 and 000003.
TEST_F(DeferredInvoicing, EarlierDatedTargetNumberIsSkipped) {
  threeNotes();
  storeJournalHead("V ", "000001", day(2, 10));
  const TransformResult r = run(deferred(day(3, 31)));
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.first, "000002");
  EXPECT_EQ(r.last, "000003");
}

// An unknown party selects no note. The fixture's customer selects all three, and an end date of 2
// March keeps only notes 1 and 2.
TEST_F(DeferredInvoicing, OnlyThePartyAskedFor) {
  threeNotes();
  TransformRequest r = deferred(day(3, 31));
  r.party = "000077";
  EXPECT_TRUE(suspendedDocuments(rt, r).empty());
  r.party = kCustomer;
  EXPECT_EQ(suspendedDocuments(rt, r).size(), 3u);
  r.to = day(3, 2);
  EXPECT_EQ(suspendedDocuments(rt, r).size(), 2u);
}

// SWAPBLFT on the current row of `fat` (a copy of `mag`): the new document's
// date, type, number and class; an article row also its warehouse number,
// row letter, the party as description and, asked so, the quantity negated;
// a description row keeps the rest as it was.
TEST_F(DeferredInvoicing, SwapBlFtGivesTheRowOfFatTheNewIdentity) {
  // Opens a second area on a copy of `mag`, aliased `fat`, in a scratch file.
  ASSERT_TRUE(data::getAreaAlias(rt, "mag", "fat", "", dir + "/_tmp_fat", true, false));
  dbf::WorkArea& fat = area("fat");
  const auto row = [&](const char* kind, const char* code, const char* descr) {
    ASSERT_TRUE(fat.append(false));
    for (const auto& [f, v] : std::vector<std::pair<const char*, Value>>{
             {"DATA", Value::date(day(3, 1))}, {"CAUS", txt("CD")}, {"NDOC", txt("000007")}, {"CDOC", txt("C")},
             {"RIGA", txt("I")}, {"CONTIP", txt(kind)}, {"CODICE", txt(code)}, {"QUANT", num(5)},
             {"NMAGAZ", txt("03")}, {"DESCR", txt(descr)}, {"CLIFOR", txt("F000009")}})
      fat.put(f, v);
    ASSERT_TRUE(fat.commit());
  };
  row("M", "ART001", "");
  row("D", "", "CONSEGNA DEL 1 MARZO");
  // SWAPBLFT reads the new date, type and number from these private variables.
  PrivateScope scope(rt);
  scope.declare("MDATAFT", Value::date(day(3, 31)));
  scope.declare("MTDOC", txt("A "));
  scope.declare("MNDOC", txt("000004"));
  const auto identity = [&] {
    return fat.date("DATA").dtos() + " " + fat.text("CAUS") + fat.text("NDOC") + fat.text("CDOC") + " " +
           fat.text("NMAGAZ") + fat.text("RIGA") + " " + trimmed(fat.text("DESCR")) + " " + money(fat.number("QUANT"));
  };
  for (uint32_t recno : {1u, 2u}) {
    ASSERT_TRUE(fat.goTo(recno));
    EXPECT_TRUE(ok("SWAPBLFT", {txt("A"), txt("01"), txt("I"), yes(true)}));
  }
  fat.goTo(1);
  // The article row takes warehouse 01, the party F000009 as description, and quantity −5. The
  // description row keeps warehouse 03, its text and its quantity.
  EXPECT_EQ(identity(), day(3, 31).dtos() + " A 000004A 01I F000009 -5.00");
  fat.goTo(2);
  EXPECT_EQ(identity(), day(3, 31).dtos() + " A 000004A 03I CONSEGNA DEL 1 MARZO 5.00");
}

// The payment of a deferred invoice: the notes' own code, or for notes that
// name none the customer's, as a sales invoice proposes it; the journal's
// head carries it with the first due date of that code from the invoice's
// date. Codes: 077 two instalments at month end after 30 days, 078 one
// after 10 days.
struct PaymentCase {
  // Each case names the customer's payment code, one note per entry with its own code, and the
  // expected "code dd/mm" of each invoice in number order.
  const char* name;
  const char* customerPayment;
  std::vector<const char*> notePayments;
  std::vector<std::string> invoices;  // per invoice "payment due-date"
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const PaymentCase& c, std::ostream* os) { *os << c.name; }

class DeferredPayment : public TransformTest, public ::testing::WithParamInterface<PaymentCase> {
 protected:
  // A customer account for the customer record, and payment codes 077 and 078 in the table of
  // payments.
  void SetUp() override {
    addAccounts({{"120101", "CLIENTI", "A"}});
    openAll();
    appendAsIs("tabe", {{"TIPO", txt("P")}, {"CODICE", txt("077")}, {"FILLER", txt("20302S   MP12")}});
    appendAsIs("tabe", {{"TIPO", txt("P")}, {"CODICE", txt("078")}, {"FILLER", txt("10101")}});
  }
};

TEST_P(DeferredPayment, InvoiceHeadTakesPaymentAndFirstDueDate) {
  const PaymentCase& c = GetParam();
  appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(kCustomer)}, {"RAGSOC", txt("BIANCHI SPA")},
                     {"AGGANC", txt("120101")}, {"TIPPAG", txt(c.customerPayment)}});
  int n = 0;
  for (const char* payment : c.notePayments) {
    ++n;
    // Note n is numbered n and dated n March.
    storeDocument("S ", 'S', documentNumber(n), day(3, n), payment, {{"ART001", 1, 100, 22}});
  }
  const TransformRequest request = deferred(day(3, 31));
  const TransformResult r = runTransform(rt, request, suspendedDocuments(rt, request));
  ASSERT_TRUE(r.ok()) << r.message;
  std::vector<std::string> heads;
  dbf::WorkArea& mov = area("mov");
  mov.setOrder(1);
  for (int i = 1; i <= r.count; ++i) {
    // Finds invoice i's journal head by date, type, number and head letter. Its counterpart field
    // holds the payment code.
    ASSERT_TRUE(mov.seek(txt(day(3, 31).dtos() + "V " + documentNumber(i) + "A"), false, false) && mov.found());
    const common::JournalRecord head = common::journalRecordOf(mov);
    dbf::WorkArea& mag = area("mag");
    mag.setOrder(3);
    ASSERT_TRUE(mag.seek(txt("V " + documentNumber(i)), true, false));
    EXPECT_EQ(mag.text("CODPAG"), trimmed(head.counterpart)) << "the warehouse head names the same payment";
    EXPECT_EQ(mag.date("DSCADE"), head.dueDate);
    // An invoice without a due date is written as "-".
    heads.push_back(trimmed(head.counterpart) + " " + (head.dueDate.empty() ? "-" : head.dueDate.format("dd/mm")));
  }
  EXPECT_EQ(heads, c.invoices);
  expectSoundBooks();
}

// From the 31 March invoice date: 077 gives 30/04 and 078 gives 10/04. The default 001 falls due
// on 31/03 itself. In the last case the note without a code takes 077, so it joins the 077 note
// and two invoices result.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeferredPayment,
    ::testing::Values(PaymentCase{"NotesWithoutPaymentTakeTheCustomers", "077", {"", ""}, {"077 30/04"}},
                      PaymentCase{"CustomerWithoutPaymentGives001", "", {""}, {"001 31/03"}},
                      PaymentCase{"TheNotesOwnPaymentStays", "077", {"078"}, {"078 10/04"}},
                      PaymentCase{"NoteWithoutPaymentJoinsTheNoteOfTheCustomersPayment", "077", {"", "077", "078"},
                                  {"077 30/04", "078 10/04"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::warehouse::test
