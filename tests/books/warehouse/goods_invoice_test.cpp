// Goods invoices: their warehouse rows are written with their journal rows
// by the invoice's save, both or neither, and an existing invoice whose
// journal part no longer matches asks before anything is saved.
#include <gtest/gtest.h>

#include "books/common/pending_rows.h"
#include "books/invoices/invoices_module.h"
#include "books/invoices/invoice_save.h"
#include "books/einvoice/einvoice_module.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

// The invoice and e-invoice modules are registered in the constructor, before SetUp opens the
// warehouse and adds two articles sharing sales account 800101 and purchase account 600101.
class GoodsInvoiceTest : public WarehouseTest {
 protected:
  GoodsInvoiceTest() {
    einvoice::registerEinvoice(rt);
    invoices::registerInvoices(rt);
  }
  void SetUp() override {
    openWarehouse();
    appendAsIs("art", {{"CODICE", txt("ART1")}, {"DENOMI", txt("VITI")}, {"CPARTV", txt("800101")}, {"CPARTA", txt("600101")}});
    appendAsIs("art", {{"CODICE", txt("ART2")}, {"DENOMI", txt("BULLONI")}, {"CPARTV", txt("800101")}, {"CPARTA", txt("600101")}});
  }
  const Date kDay = day(5, 4);

  invoices::InvoiceHeader header(const std::string& number) {
    invoices::InvoiceHeader h;
    // The journal key of every invoice here: date kDay, type "V ", the given number and kind 'V'.
    h.key = {kDay, "V ", number, 'V'};
    h.partyKind = "C";
    h.partyCode = "000001";
    h.paymentCode = "001";
    h.dueDate = kDay.plusDays(30);
    return h;
  }
  // The warehouse grid of a new invoice confirmed with F10.
  void confirmGrid(const std::string& number, const std::vector<MagEditRow>& rows) {
    editDocument("V ", number, kDay);
    fillGoods(rows);
    select("tmag");
    ASSERT_TRUE(ok("PREPDOCM", {yes(true)}));
    call("PREPDOCM", {yes(false), num(-9)});
  }
  std::vector<invoices::VatLine> lines() {
    // One VAT line on 800101: taxable 150 and VAT 33 at code " 22", matching the goods confirmed
    // in these tests.
    return {{"G", "800101", "", "", " 22", "", 150, 33}};
  }
};

TEST_F(GoodsInvoiceTest, WarehouseRowsWaitForTheJournalSave) {
  confirmGrid("000001", {article("ART1", 2, 100, " 22", 22), article("ART2", 1, 50, " 22", 11)});
  // Confirming the grid writes no warehouse rows yet; they wait for the invoice save.
  EXPECT_TRUE(magRows("V ", "000001", kDay).empty());
  // The journal rows were built from the goods rows.
  const std::vector<journal::EditRow> made = journal::readEditRows(area("tmov"));
  // Both articles use account 800101, so their rows merge into one journal row: 100 + 50 = 150
  // with VAT 22 + 11 = 33.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].code, "800101");
  EXPECT_EQ(made[0].side, "A");
  EXPECT_DOUBLE_EQ(made[0].amount, 150);
  EXPECT_DOUBLE_EQ(made[0].vat, 33);
  const invoices::SaveResult saved = invoices::InvoiceSave::save(rt, header("000001"), lines());
  ASSERT_TRUE(saved.ok()) << saved.message;
  EXPECT_EQ(magRows("V ", "000001", kDay),
            (std::vector<std::string>{"A C 000001 0.00 183.00 0.00", "J M ART1 2.00 0.00 100.00",
                                      "J M ART2 1.00 0.00 50.00", "R G 360101 0.00 0.00 33.00"}));
  EXPECT_FALSE(stored("V ", "000001", kDay).empty());
  EXPECT_DOUBLE_EQ(number("CALCGIACENZA", {txt("ART1")}), -2);
  expectSoundBooks();
}

TEST_F(GoodsInvoiceTest, RefusedWarehousePartWritesNoJournalRows) {
  confirmGrid("000002", {article("ART1", 2, 150, " 22", 33)});
  // Another workstation stores a document with the invoice's key meanwhile.
  addMag({"V ", "000002", kDay, 'A', "C", "000009", 0, "", 10, 0});
  const uint32_t magBefore = area("mag").table().recCount();
  const invoices::SaveResult saved = invoices::InvoiceSave::save(rt, header("000002"), lines());
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(area("mag").table().recCount(), magBefore);
  EXPECT_TRUE(stored("V ", "000002", kDay).empty());
}

TEST_F(GoodsInvoiceTest, ChangedInvoiceAnsweredNoLeavesBothTables) {
  confirmGrid("000003", {article("ART1", 2, 150, " 22", 33)});
  ASSERT_TRUE(invoices::InvoiceSave::save(rt, header("000003"), lines()).ok());
  const std::vector<std::string> magBefore = magRows("V ", "000003", kDay);
  const std::vector<std::string> movBefore = stored("V ", "000003", kDay);
  reload("V ", "000003", kDay);
  fillGoods({article("ART1", 3, 225, " 22", 49.5)});
  // The new total 225 + 49.5 = 274.5 no longer matches the stored journal rows, so the
  // confirmation asks before saving.
  rt.service<Variables>().setPublic("MTOTFT", num(274.5));
  select("tmag");
  ASSERT_TRUE(ok("PREPDOCM", {yes(true)}));
  backend->keys({key::kEnter});  // No, preselected
  call("PREPDOCM", {yes(false), num(-9)});
  EXPECT_TRUE(sawText("la scrittura di magazzino non quadra con quella di contabilit"));
  // Answering No leaves nothing pending for the invoice's key, and both tables keep their earlier
  // rows.
  EXPECT_FALSE(rt.service<common::PendingRows>().pendingFor(journal::DocumentKey{kDay, "V ", "000003", 'V'}.text()));
  EXPECT_EQ(magRows("V ", "000003", kDay), magBefore);
  EXPECT_EQ(stored("V ", "000003", kDay), movBefore);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
