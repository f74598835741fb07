// The removal of a warehouse document: an invoice made from two delivery
// notes gives the notes back, or takes them with it.
#include <gtest/gtest.h>

#include "books/warehouse/warehouse_removal.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

// Builds invoice V 000001, whose article rows name their source notes by type, number and date,
// together with the transport data of both notes; MTDOC and MNDOC name the invoice as the document
// to remove.
class RemovalTest : public WarehouseTest {
 protected:
  void SetUp() override {
    openWarehouse();
    // Invoice V 000001 of 20 May from notes S 000001 (3 May) and S 000002 (7 May).
    addMag({"V ", "000001", kInvoice, 'A', "C", "000001", 0, "", 183, 0});
    // These article rows land at records 2 to 4; setVat writes onto them by record number, so the
    // order of the appends matters.
    addMag({"V ", "000001", kInvoice, 'J', "M", "ART1", 2, "", 0, 100, "S ", "000001", kFirst});
    addMag({"V ", "000001", kInvoice, 'J', "M", "ART2", 1, "", 0, 20, "S ", "000001", kFirst});
    addMag({"V ", "000001", kInvoice, 'J', "M", "ART1", 1, "", 0, 30, "S ", "000002", kSecond});
    addMag({"V ", "000001", kInvoice, 'R', "G", "360101", 0, "", 0, 33});
    // VAT is 22 on ART1's 100, 4.4 on ART2's 20 and 6.6 on ART1's 30; 22 + 4.4 + 6.6 = 33, the
    // invoice's R row.
    setVat(2, 22);
    setVat(3, 4.4);
    setVat(4, 6.6);
    appendAsIs("trs", {{"CAUS", txt("S ")}, {"NDOC", txt("000001")}, {"NCOLLI", num(2)}, {"VETTORE", txt("V1")}});
    appendAsIs("trs", {{"CAUS", txt("S ")}, {"NDOC", txt("000002")}, {"NCOLLI", num(1)}, {"VETTORE", txt("V2")}});
    rt.service<Variables>().setPublic("MTDOC", txt("V "));
    rt.service<Variables>().setPublic("MNDOC", txt("000001"));
  }
  void setVat(uint32_t rec, double vat) {
    dbf::WorkArea& m = area("mag");
    m.goTo(rec);
    m.lockRecord(rec, false);
    // put takes the position one below the one that fieldPos returns.
    m.put(m.fieldPos("IVA") - 1, num(vat));
    m.commit();
    m.unlock(0);
  }
  const Date kInvoice = day(5, 20), kFirst = day(5, 3), kSecond = day(5, 7);
};

TEST_F(RemovalTest, YesRecreatesTheNotesWithTheirTotals) {
  // Enter answers Yes to the restore question that is checked next.
  backend->keys({key::kEnter});  // Yes
  ASSERT_TRUE(ok("DELMVPNM", {txt("V "), txt("000001")}));
  EXPECT_TRUE(sawText("Confermi il ripristino delle bolle/ordini da cui deriva?"));
  EXPECT_TRUE(magRows("V ", "000001", kInvoice).empty());
  // Note 1 gets back its two rows and a head of 100 + 20 + 22 + 4.4 = 146.40; note 2 gets 30 + 6.6
  // = 36.60.
  EXPECT_EQ(magRows("S ", "000001", kFirst),
            (std::vector<std::string>{"A C 000001 0.00 146.40 0.00", "J M ART1 2.00 0.00 100.00",
                                      "J M ART2 1.00 0.00 20.00", "R G 360101 0.00 0.00 26.40"}));
  EXPECT_EQ(magRows("S ", "000002", kSecond),
            (std::vector<std::string>{"A C 000001 0.00 36.60 0.00", "J M ART1 1.00 0.00 30.00",
                                      "R G 360101 0.00 0.00 6.60"}));
  EXPECT_EQ(liveCount("trs"), 2u);
  // The restored notes deliver 2 + 1 of ART1, so its stock is -3.
  EXPECT_DOUBLE_EQ(number("CALCGIACENZA", {txt("ART1")}), -3);
  expectSoundBooks();
}

TEST_F(RemovalTest, NoRemovesTheNotesWithTheInvoice) {
  // Right then Enter picks No, so the notes and their transport data go with the invoice and both
  // tables end up empty.
  backend->keys({key::kRight, key::kEnter});  // No
  ASSERT_TRUE(ok("DELMVPNM", {txt("V "), txt("000001")}));
  EXPECT_TRUE(magRows("V ", "000001", kInvoice).empty());
  EXPECT_TRUE(magRows("S ", "000001", kFirst).empty());
  EXPECT_EQ(liveCount("mag"), 0u);
  EXPECT_EQ(liveCount("trs"), 0u);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
