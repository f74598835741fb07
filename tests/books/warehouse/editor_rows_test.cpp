// The rows of the warehouse grid as a person types them: the VAT of a row
// from the article's code with Enter over the amount, from a gross amount
// with Ctrl+Enter, recomputed with Alt+X, and a row left without its VAT
// refused at F10; the quantity beyond the stock shown in the warning
// colour (the note still saves); a negative quantity refused unless the
// type is a negative one.
#include <gtest/gtest.h>

#include "books/warehouse/stock.h"
#include "editor_fixture.h"

namespace kob::warehouse::test {
namespace {

constexpr int kAltX = 301;
constexpr uint8_t kWarning = 0x4F;  // w+/r

using EditorRows = EditorFixture;

// A goods receipt and a delivery note: 4 pieces typed as 400,00 with Enter
// (22 % of the first article), 1 piece as 110,00 gross with Ctrl+Enter (10 %
// of the second).
TEST_F(EditorRows, VatFromTheArticleWithEnterAndFromAGrossAmount) {
  for (const char* type : {"CI", "S "}) {
    SCOPED_TRACE(type);
    header(type, "000001", day(4, 8));
    typeArticleUpToPrice("ART1", "4");
    backend->key(key::kEnter);  // the price
    backend->text("400");
    backend->keys({key::kEnter, key::kEnter});  // the amount, then the VAT proposed
    typeArticleUpToPrice("ART2", "1");
    backend->key(key::kEnter);
    backend->text("110");
    backend->key(key::kCtrlEnter);
    backend->key(key::kEnter);  // the VAT split off
    backend->key(key::kF10);
    if (std::string(type) == "S ") backend->key(key::kF10);  // the transport data
    call("GSTMOVMAG");
    EXPECT_EQ(backend->scriptLeft(), 0u);
    EXPECT_EQ(goodsWithVat(type, "000001", day(4, 8)),
              (std::vector<std::string>{"ART1 4.00 400.00 22 88.00", "ART2 1.00 100.00 10 10.00"}));
    const std::vector<std::string> rows = magRows(type, "000001", day(4, 8));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front(), std::string(type) == "S " ? "A C 000001 0.00 598.00 0.00" : "A F 000002 0.00 0.00 598.00");
    EXPECT_EQ(rows.back().substr(0, 4), "R G ");
    EXPECT_NE(rows.back().find(" 98.00"), std::string::npos) << rows.back();
  }
  EXPECT_DOUBLE_EQ(Stock::article(rt, "ART1"), 0);
  expectSoundBooks();
}

// The VAT typed as 8,00 over a row of 400,00 at 22 %: F10 refuses the note
// and names the difference; Alt+X on the amount computes it again. (A VAT
// left at 0 is computed again whenever the row is checked.)
TEST_F(EditorRows, RowLeftWithoutVatIsRefusedUntilRecomputed) {
  header("S ", "000002", day(4, 9));
  typeArticleUpToPrice("ART1", "4");
  backend->key(key::kEnter);
  backend->text("400");
  backend->key(key::kEnter);
  backend->text("8");
  backend->key(key::kEnter);  // the VAT typed over
  backend->keys({key::kF10, key::kEnter});  // refused, the message closed
  backend->keys({key::kUp, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // to the amount
  backend->keys({kAltX, key::kEnter, key::kEnter});
  backend->keys({key::kF10, key::kF10});
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Occorre variare di 80,00 euro l'IVA nel dettaglio del magazzino"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_EQ(goodsWithVat("S ", "000002", day(4, 9)), (std::vector<std::string>{"ART1 4.00 400.00 22 88.00"}));
  expectSoundBooks();
}

// Stock 3 of the first article and 10 of the second: a note of 5 and 2
// pieces shows the first quantity in the warning colour, not the second,
// and is saved all the same.
TEST_F(EditorRows, QuantityBeyondStockShownInTheWarningColour) {
  addMag({"CI", "000001", day(3, 1), 'I', "M", "ART1", 3});
  addMag({"CI", "000001", day(3, 1), 'I', "M", "ART2", 10});
  header("S ", "000003", day(4, 10));
  typeArticle("ART1", "5");
  typeArticle("ART2", "2");
  backend->keys({key::kF10, key::kF10});
  call("GSTMOVMAG");
  bool warned = false;
  for (const Screen& s : backend->snapshots) {
    warned = warned || attrOf(s, "M ART1", "5,00") == kWarning;
    EXPECT_NE(attrOf(s, "M ART2", "2,00"), kWarning);
  }
  EXPECT_TRUE(warned);
  EXPECT_EQ(magRows("S ", "000003", day(4, 10)).size(), 4u);
  EXPECT_DOUBLE_EQ(Stock::article(rt, "ART1"), -2);
  EXPECT_DOUBLE_EQ(Stock::article(rt, "ART2"), 8);
}

// A quantity typed negative: refused on a delivery note, with the field
// named; a negative type turns a typed 5 into -5 itself.
TEST_F(EditorRows, NegativeQuantityOnlyFromANegativeType) {
  appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt("SN")}, {"DESCR", txt("RESO DA CLIENTE")},
                      {"FILLER", txt("S        AG-")}});
  header("S ", "000004", day(4, 11));
  typeArticleUpToPrice("ART1", "-5");
  backend->keys({key::kEnter, key::kEsc, key::kEsc});  // the message closed, the note left
  call("GSTMOVMAG");
  EXPECT_TRUE(sawText("Quantit\xC3\xA0: il valore non pu\xC3\xB2 essere negativo."));
  EXPECT_TRUE(magRows("S ", "000004", day(4, 11)).empty());
  EXPECT_EQ(backend->scriptLeft(), 0u);

  backend->snapshots.clear();
  header("SN", "000001", day(4, 11), "S");
  typeArticle("ART1", "5");
  backend->keys({key::kF10, key::kF10});
  call("GSTMOVMAG");
  EXPECT_FALSE(sawText("il valore non pu"));
  const std::vector<std::string> goods = goodsWithVat("SN", "000001", day(4, 11));
  ASSERT_EQ(goods.size(), 1u);
  EXPECT_EQ(goods[0].substr(0, 10), "ART1 -5.00");
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
