#include <gtest/gtest.h>

#include "tests/books/warehouse/transform_fixture.h"

namespace kob::warehouse::test {
namespace {

class DeferredInvoicing : public TransformTest {
 protected:
  // Notes 1 and 2 with payment 001, note 3 with payment 002, one customer.
  void threeNotes() {
    storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}});
    storeDocument("S ", 'S', "000002", day(3, 2), "001", {{"ART002", 1, 50, 11}, {"ART001", 1, 10, 2.2}});
    storeDocument("S ", 'S', "000003", day(3, 3), "002", {{"ART001", 5, 250, 55}});
  }
  TransformResult run(const TransformRequest& r) { return runTransform(rt, r, suspendedDocuments(rt, r)); }
};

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
  m.setOrder(5);
  ASSERT_TRUE(m.seek(txt("S 000002J"), true, false));
  EXPECT_EQ(m.text("CAUS") + m.text("NDOC"), "V 000001");
  EXPECT_EQ(m.text("CDOCUM") + m.text("NDOCUM"), "S 000002");
  EXPECT_EQ(m.date("DATAB").dtos(), day(3, 2).dtos());
}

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

TEST_F(DeferredInvoicing, EarlierDatedTargetNumberIsSkipped) {
  threeNotes();
  storeJournalHead("V ", "000001", day(2, 10));
  const TransformResult r = run(deferred(day(3, 31)));
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.first, "000002");
  EXPECT_EQ(r.last, "000003");
}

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

}  // namespace
}  // namespace kob::warehouse::test
