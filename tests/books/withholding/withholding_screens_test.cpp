// Invoices with a withholding typed in "Prima Nota" through the real form
// engine: the withholding form opens with its defaults, and a stored
// invoice whose withholding row is missing or has no base is told to the
// user, keeping its mark until the user decides. The checker of the books
// after every scenario that writes.
#include <gtest/gtest.h>

#include "books/withholding/withholding_module.h"
#include "books/withholding/withholding_row.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::withholding::test {
namespace {

using invoices::test::kSupplier;
using Rows = std::vector<std::string>;

class WithholdingScreens : public invoices::test::InvoiceScreens {
 protected:
  WithholdingScreens() {
    registerWithholding(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("vriten"));
  }
  // The header of a new purchase from the supplier with withholding kind
  // `kind`, accepted.
  void purchaseHeader(const std::string& kind) {
    openDocument("A", "", "12032026");
    backend->text(kSupplier);
    backend->key(key::kEnter);  // supplier's date: the document date
    backend->text("FT-77");
    backend->key(key::kEnter);
    backend->keys({key::kEnter, key::kEnter});  // description, total
    backend->text(kind);
    backend->key(key::kF10);
  }
  // A stored purchase of 1,000.00 at 22 % with the withholding row `b`
  // (none when `b` is empty): its head row keeps the withholding mark.
  void storedPurchase(const std::vector<common::JournalRecord>& b) {
    open();
    invoices::InvoiceHeader h = header('A', "A", "", day(3, 12));
    h.supplierNumber = "F/" + std::to_string(++purchases);
    h.withholding = "S";
    h.withholdingRow = b;
    ASSERT_TRUE(saveNew(h, {line("600101", 1000.00, " 22", 220.00)}).ok());
    if (b.empty()) {
      // The head row marked without its row B, as an older save could leave it.
      dbf::WorkArea& m = area("mov");
      m.setOrder(1);
      ASSERT_TRUE(m.seek(txt(day(3, 12).dtos() + "A " + lastNumber + "A"), false, false) && m.found());
      ASSERT_TRUE(m.lockRecord(m.recno(), true));
      m.put(m.fieldPos("ALIQUO") - 1, txt("*  "));
      m.commit();
    }
    areas().closeAll();
  }
  std::optional<WithholdingValues> storedWithholding() {
    open();
    std::optional<WithholdingValues> out;
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    if (m.seek(txt(day(3, 12).dtos() + "A 000001B"), false, false) && m.found()) out = WithholdingRow::read(m);
    areas().closeAll();
    return out;
  }
  std::string headMark() {
    open();
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    std::string mark = "?";
    if (m.seek(txt(day(3, 12).dtos() + "A 000001A"), false, false) && m.found()) mark = m.text("ALIQUO");
    areas().closeAll();
    return mark;
  }
  int purchases = 0;
};

TEST_F(WithholdingScreens, AuthorsRightsOpenWithTheirDefaultsAndKeepThemWhenConfirmed) {
  purchaseHeader("D");
  backend->key(key::kEnter);  // tax code as proposed
  backend->text("1000");      // the fee, then the form confirmed as shown
  backend->key(key::kF10);
  vatRow("600101", "22", "1000");
  backend->key(key::kF10);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Prospetto ritenuta d'acconto"));
  EXPECT_TRUE(sawText("Codice Tributo : 1040"));
  EXPECT_TRUE(sawText("IVA ( 22 %)"));
  EXPECT_TRUE(sawText("Ritenuta ( 20,00 %) Impon.  75 %"));
  const std::optional<WithholdingValues> b = storedWithholding();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->taxCode, "1040");
  EXPECT_EQ(b->kind, "D");
  EXPECT_DOUBLE_EQ(b->taxablePercent, 75);
  EXPECT_DOUBLE_EQ(b->vatRate, 22);
  EXPECT_DOUBLE_EQ(b->vat, 220.00);
  EXPECT_DOUBLE_EQ(b->withheld, 150.00) << "20 % of 75 % of 1,000.00";
  EXPECT_EQ(saved("A", "000001").front(), "A F 000002 0.00 1220.00");
  expectSoundBooks();
}

TEST_F(WithholdingScreens, MarkWithoutWithholdingRowIsToldAndKeptUntilTheUserDecides) {
  storedPurchase({});
  // Opened and left: told, nothing written.
  openDocument("A", "1", "12032026");
  backend->key(key::kEnter);  // the message
  backend->key(key::kEsc);    // the header
  backend->key(key::kEsc);    // the document form
  run();
  EXPECT_TRUE(sawText("Manca la quadratura delle ritenute (riga B)"));
  EXPECT_EQ(headMark().substr(0, 1), "*");

  // Opened and saved: the withholding form asks for the missing row; once
  // it is filled in, the invoice keeps its mark and gets its row B.
  backend->clearScript();
  openDocument("A", "1", "12032026");
  backend->key(key::kEnter);  // the message
  backend->key(key::kF10);    // the header as shown: kind "S"
  backend->text("1040");
  backend->text("1000");
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->text("22");
  backend->key(key::kEnter);  // VAT
  backend->text("20");
  backend->key(key::kF10);    // the form
  backend->key(key::kF10);    // the grid as stored
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Prospetto ritenuta d'acconto"));
  EXPECT_EQ(headMark().substr(0, 1), "*");
  const std::optional<WithholdingValues> b = storedWithholding();
  ASSERT_TRUE(b);
  EXPECT_DOUBLE_EQ(b->fee, 1000.00);
  EXPECT_DOUBLE_EQ(b->withheld, 200.00);
  expectSoundBooks();

  // The user cancels the withholding: only then the mark goes.
  storedPurchase({});
  backend->clearScript();
  openDocument("A", "2", "12032026");
  backend->key(key::kEnter);  // the message
  backend->key(key::kF10);
  backend->key(key::kF3);     // "Cancella ritenuta"
  backend->key(key::kF10);    // the grid as stored
  backend->key(key::kEsc);
  run();
  open();
  EXPECT_EQ(stored("A ", "000002", day(3, 12)),
            (Rows{"A F 000002 0.00 1220.00", "I G 600101 1000.00 0.00", "R G 140101 220.00 0.00"}));
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(WithholdingScreens, WithholdingRowWithoutBaseIsTold) {
  WithholdingValues v;
  v.documentedRefund = 1220.00;
  storedPurchase({WithholdingRow::journalRow(v)});
  openDocument("A", "1", "12032026");
  backend->key(key::kEnter);  // the message
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("L'imponibile soggetto a ritenuta d'acconto"));
  EXPECT_TRUE(sawText("Ricontrollare quadro ritenute"));
  EXPECT_EQ(headMark().substr(0, 1), "*");
}

}  // namespace
}  // namespace kob::withholding::test
