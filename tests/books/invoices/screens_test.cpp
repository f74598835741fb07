// Sales and purchase invoices typed in "Prima Nota" through the real form
// engine: the document form, the header form, the VAT grid and the save;
// reopened and saved again; the checker of the books after each.
#include <gtest/gtest.h>

#include "tests/books/invoices/screen_fixture.h"

namespace kob::invoices::test {
namespace {

TEST_F(InvoiceScreens, SaleOfTwoRatesTypedSavedReopenedAndSavedAgain) {
  openDocument("V", "", "10032026");
  backend->text(kCustomer);  // six characters fill the field and move on
  backend->text("VENDITA MERCI");
  acceptSaleHeader();  // header accepted: the VAT grid
  vatRow("800101", "22", "1000");
  vatRow("800101", "10", "500");
  backend->key(key::kF10);  // grid accepted: saved
  backend->key(key::kEsc);
  run();
  const std::vector<std::string> rows{"A C 000001 1770.00 0.00", "J G 800101 0.00 1000.00", "J G 800101 0.00 500.00",
                                      "R G 360101 0.00 270.00"};
  EXPECT_EQ(saved("V", "000001"), rows);
  EXPECT_TRUE(sawText("CLIENTE PROVA SRL"));
  EXPECT_EQ(headDescrStored("V", "000001").substr(0, 13), "VENDITA MERCI");
  expectSoundBooks();

  backend->clearScript();
  openDocument("V", "1", "10032026");
  acceptSaleHeader();  // header as stored
  backend->key(key::kF10);  // grid as stored
  backend->key(key::kEsc);
  run();
  EXPECT_EQ(saved("V", "000001"), rows);
  EXPECT_TRUE(sawText("1.500,00"));
  expectSoundBooks();
}

TEST_F(InvoiceScreens, GridRefusesVatOffByTwoCents) {
  openDocument("V", "", "11032026");
  backend->text(kCustomer);
  backend->key(key::kEnter);
  acceptSaleHeader();
  backend->text("G");
  backend->text("800101");
  backend->text("22");
  backend->key(key::kEnter);
  backend->text("100");
  backend->key(key::kEnter);
  backend->text("22.02");
  backend->key(key::kEnter);
  backend->key(key::kF10);    // refused
  backend->key(key::kEnter);  // the message
  backend->keys({key::kEsc, key::kEsc});  // leave the grid without saving
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Occorre variare di -0,02 euro"));
  EXPECT_TRUE(saved("V", "000001").empty());
}

TEST_F(InvoiceScreens, AutomaticPaymentNotAvailableStillSavesTheInvoice) {
  openDocument("V", "", "12032026");
  backend->text(kCustomer);
  backend->text("VENDITA MERCI");
  acceptSaleHeader();
  vatRow("800101", "22", "100");
  backend->key(key::functionKey(10, key::kAlt));  // "Pagamento automatico"
  backend->key(key::kEnter);                      // the message
  backend->key(key::kEsc);
  run();
  EXPECT_TRUE(sawText("Pagamento automatico: funzione non ancora disponibile."));
  EXPECT_EQ(saved("V", "000001"),
            (std::vector<std::string>{"A C 000001 122.00 0.00", "J G 800101 0.00 100.00", "R G 360101 0.00 22.00"}));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
