/*
 * Turns a customer order of type OC into a delivery note of type S through runOrderTransform. The
 * fixture's order() stores an order, then writes onto each of its article rows a reference back to
 * the order (CAUSO, NDOCO, DATAO). rowsOfOrder() reads that reference back through order 6, which
 * is how the rows can still be found after they have moved to the note. request() asks for a
 * deferred transformation from OC to S dated 10 April.
 */
#include <gtest/gtest.h>

#include "tests/books/warehouse/transform_fixture.h"

namespace kob::warehouse::test {
namespace {

class OrderTransform : public TransformTest {
 protected:
  void order(const std::string& number, Date date, const std::vector<Goods>& goods) {
    storeDocument("OC", 'O', number, date, "001", goods);
    dbf::WorkArea& m = area("mag");
    for (m.goTop(); !m.eof(); m.skip(1)) {
      // Skips other documents and the head (A) and VAT (R) rows, because only article rows get the
      // order reference.
      if (m.text("CAUS") != "OC" || m.text("NDOC") != number || m.text("RIGA") == "A" || m.text("RIGA") == "R") continue;
      ASSERT_TRUE(m.lockRecord(m.recno(), true));
      m.put("CAUSO", txt("OC"));
      m.put("NDOCO", txt(number));
      m.put("DATAO", Value::date(date));
      m.commit();
      m.unlock(0);
    }
  }
  TransformRequest request() {
    TransformRequest r = deferred(day(4, 10));
    r.sourceType = "OC";
    r.targetType = "S ";
    return r;
  }
  // The rows whose order reference names the order, as "type number".
  std::vector<std::string> rowsOfOrder(const std::string& number) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mag");
    m.setOrder(6);
    // Seeks OC+number and reads while the rows' CAUSO+NDOCO still equal it, so the loop stops at
    // the first row of another order.
    for (m.seek(txt("OC" + number), true, false); !m.eof() && m.text("CAUSO") + m.text("NDOCO") == "OC" + number;
         m.skip(1))
      out.push_back(m.text("CAUS") + m.text("NDOC") + " " + m.text("RIGA"));
    return out;
  }
};

TEST_F(OrderTransform, OrderBecomesAClosedDeliveryNoteWithoutJournalRows) {
  order("000001", day(4, 1), {{"ART001", 3, 30, 6.6}, {"ART002", 2, 20, 4.4}});
  // The bytes of mov001.dbf are kept so the test can show the transform writes no journal rows.
  const std::string movBefore = bytes("mov001.dbf");
  const TransformRequest r = request();
  const TransformResult result = runOrderTransform(rt, r, suspendedDocuments(rt, r));
  ASSERT_TRUE(result.ok()) << result.message;
  EXPECT_EQ(result.count, 1);
  EXPECT_NE(result.message.find("Sono stati emessi documenti\xA7S  dal n. 000001 al n. 000001"), std::string::npos);
  // The head total 61.00 is 30 + 20 of goods plus 6.6 + 4.4 of VAT; the R row carries the 11.00 of
  // VAT.
  EXPECT_EQ(magRows("S ", "000001"), (std::vector<std::string>{"A C 000001 61.00 0.00", "J M ART001 0.00 30.00",
                                                                "J M ART002 0.00 20.00", "R G 360101 0.00 11.00"}));
  EXPECT_EQ(magHeadDescr("S ", "000001"), "OC000001");
  // The order: only its head, closed; its rows still found by their reference.
  EXPECT_EQ(magRows("OC", "000001"), (std::vector<std::string>{"A C 000001 61.00 0.00"}));
  std::vector<SourceDocument> again = suspendedDocuments(rt, r);
  ASSERT_EQ(again.size(), 1u);
  // The order is still listed as a suspended document, now marked closed.
  EXPECT_TRUE(again[0].closed);
  // The two J rows now belong to S 000001 but still name the order.
  EXPECT_EQ(rowsOfOrder("000001"), (std::vector<std::string>{"S 000001 J", "S 000001 J"}));
  EXPECT_EQ(bytes("mov001.dbf"), movBefore);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
