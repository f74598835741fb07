// The open items carried into the new year: an unpaid invoice with
// withholding brings its withholding row "B" along, its VAT code and its
// cost centre; a partly paid one only its residual; the balancing entry
// refers to the party's own closing document; the functions by name carry
// one item and tell what is left to carry.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/books/yearend/yearend_fixture.h"
#include "vorlan/data/table_open.h"

namespace kob::yearend::test {
namespace {

class CarryTest : public YearEndTest {
 protected:
  void keepOpenItems() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    setCode("A", "900", "   0SS");
    areas().closeAll();
  }
  // A purchase of 1,220.00 with a withholding row, a cost centre on the
  // supplier's row, unpaid.
  void purchaseWithWithholding() {
    openAll();
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(at(5, 20))}, {"CAUS", txt("A ")}, {"CDOC", txt("A")},
                                 {"NDOC", txt("000002")}, {"RIGA", txt("A")}, {"CONTIP", txt("F")},
                                 {"CODICE", txt("000002")}, {"AVERE", num(1220)}, {"ALIQUO", txt("*")},
                                 {"CODCDR", txt("CDR001")}, {"DSCADE", Value::date(at(6, 30))}}),
              0u);
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(at(5, 20))}, {"CAUS", txt("A ")}, {"CDOC", txt("A")},
                                 {"NDOC", txt("000002")}, {"RIGA", txt("B")}, {"CONTIP", txt("F")},
                                 {"CODICE", txt("000002")}, {"SCONTO", txt("1040A")}, {"DARE", num(1000)},
                                 {"AVERE", num(200)}, {"ALIQUO", txt("22")}, {"CODDEL", txt("0000.00")}}),
              0u);
    vatRow(at(5, 20), "000002", "600101", 1000, "22 ", 220);
    vatRow(at(5, 20), "000002", "140101", 220, "", 0);
    areas().closeAll();
  }
  void closeWith(const std::function<void()>& extra) {
    fixtureYear();
    extra();
    ASSERT_TRUE(adjustResult().ok());
    freezeAll();
    common::Outcome out = close();
    ASSERT_TRUE(out.ok()) << out.message;
    enter(2026);
    keepOpenItems();
  }
  std::vector<books::BookRow> rowsOf(const books::BookData& d, const std::string& code, common::RowLetter letter) {
    std::vector<books::BookRow> out;
    for (const books::BookRow& r : d.rows)
      if (r.type == "BA" && r.code == code && r.letter == letter) out.push_back(r);
    return out;
  }
};

TEST_F(CarryTest, WithholdingRowCostCentreAndVatCodeGoWithAnUnpaidItem) {
  closeWith([this] { purchaseWithWithholding(); });
  ASSERT_TRUE(Opening(rt, answer(true)).run().ok());
  const books::BookData now = data(2026);
  const std::vector<books::BookRow> b = rowsOf(now, "000002", common::RowLetter::Withholding);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].sub, "1040A ");
  EXPECT_EQ(b[0].debit.count(), 100000);
  EXPECT_EQ(b[0].credit.count(), 20000);
  EXPECT_EQ(b[0].refNumber, "000002");
  EXPECT_EQ(b[0].refDate, Date::fromYmd(2025, 5, 20));
  int withholdingItems = 0;
  for (const books::BookRow& l : rowsOf(now, "000002", common::RowLetter::OpenItem)) {
    if (l.refNumber != "000002") {
      EXPECT_EQ(std::string(trimRight(l.vatCode)), "") << "no withholding, no VAT code";
      continue;
    }
    ++withholdingItems;
    EXPECT_EQ(l.credit.count(), 122000);
    EXPECT_EQ(std::string(trimRight(l.vatCode)), "*");
    EXPECT_EQ(std::string(trimRight(l.vatStatus)), "CDR001");
    EXPECT_EQ(l.dueDate, Date::fromYmd(2025, 6, 30));
    EXPECT_EQ(b[0].number, l.number);
  }
  EXPECT_EQ(withholdingItems, 1);
  // The head row names the party.
  for (const books::BookRow& r : now.rows)
    if (r.type == "BA" && r.number == b[0].number && r.letter == common::RowLetter::Head) {
      EXPECT_EQ(std::string(trimRight(r.descr)), "PARTE 000002");
    }
  expectClean(2026);
  for (const std::string& line : books::BookCheck::checkOpening(data(2025), now)) ADD_FAILURE() << line;
}

TEST_F(CarryTest, PartlyPaidItemCarriesItsResidualWithoutTheWithholdingRow) {
  closeWith([this] {
    purchaseWithWithholding();
    openAll();
    row(at(7, 1), "P ", "P", "000010", "A", "F", "000002", 500, 0, "", at(5, 20), "A ", "000002");
    row(at(7, 1), "P ", "P", "000010", "R", "G", "160201", 0, 500);
    areas().closeAll();
  });
  ASSERT_TRUE(Opening(rt, answer(true)).run().ok());
  const books::BookData now = data(2026);
  EXPECT_TRUE(rowsOf(now, "000002", common::RowLetter::Withholding).empty());
  bool found = false;
  for (const books::BookRow& l : rowsOf(now, "000002", common::RowLetter::OpenItem))
    if (l.refNumber == "000002") {
      found = true;
      EXPECT_EQ(l.credit.count(), 72000);
      EXPECT_EQ(std::string(trimRight(l.vatCode)), "");
    }
  EXPECT_TRUE(found);
  expectClean(2026);
}

TEST_F(CarryTest, BalancingEntryRefersToThePartysClosingDocument) {
  closeWith([] {});
  ASSERT_TRUE(Opening(rt, answer(true)).run().ok());
  // Customer 000003 closes with its advance of 78.00 and has no item left:
  // the balancing entry refers to the customers' closing 000030.
  bool found = false;
  for (const books::BookRow& l : rowsOf(data(2026), "000003", common::RowLetter::OpenItem)) {
    found = true;
    EXPECT_EQ(l.refType + l.refNumber, "BC000030");
  }
  EXPECT_TRUE(found);
}

TEST_F(CarryTest, RegeneratedOpeningMakesNoSecondBalancingEntry) {
  closeWith([] {});
  ASSERT_TRUE(Opening(rt, answer(true)).run().ok());
  const books::BookData first = data(2026);
  ASSERT_TRUE(Opening(rt, answer(true)).run().ok());
  const books::BookData second = data(2026);
  EXPECT_EQ(second.rows.size(), first.rows.size());
  EXPECT_EQ(accountSums(second), accountSums(first));
  expectClean(2026);
}

TEST_F(CarryTest, FunctionsByNameCarryOneItem) {
  closeWith([] {});
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov")}));
  ASSERT_TRUE(data::getAreaAlias(rt, "mov", "omov", folder(2025), "", false, false));
  dbf::WorkArea& omov = area("omov");
  omov.setOrder(1);
  ASSERT_TRUE(omov.seek(txt("20250310V 000001A"), false, false) && omov.found());
  EXPECT_TRUE(call("CTRLRESID").asLogical());
  EXPECT_DOUBLE_EQ(call("SALDODOC").asNumber(), 720.00);
  EXPECT_DOUBLE_EQ(call("GETPAGAME", {txt("V 00000120250310"), txt("000001")}).asNumber(), 500.00);
  EXPECT_TRUE(call("PESCA").asLogical());
  select("omov");
  EXPECT_FALSE(call("CTRLRESID").asLogical()) << "carried already";
  // The wholly paid sale is no item to carry.
  ASSERT_TRUE(omov.seek(txt("20250312V 000002A"), false, false) && omov.found());
  EXPECT_FALSE(call("CTRLRESID").asLogical());
  EXPECT_DOUBLE_EQ(call("SALDODOC").asNumber(), 0.00);
  // The balancing entry by name: none for the customer whose item makes up
  // its balance, one for the customer with an advance and no item.
  EXPECT_TRUE(call("QUADRABA", {txt("C"), txt("000001")}).asLogical());
  EXPECT_TRUE(call("QUADRABA", {txt("C"), txt("000003")}).asLogical());
  areas().closeAll();
  const std::vector<books::BookRow> l = rowsOf(data(2026), "000001", common::RowLetter::OpenItem);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].debit.count(), 72000);
  const std::vector<books::BookRow> advance = rowsOf(data(2026), "000003", common::RowLetter::OpenItem);
  ASSERT_EQ(advance.size(), 1u);
  EXPECT_EQ(advance[0].credit.count(), 7800);
  EXPECT_EQ(advance[0].refType, "BC");
  // TRASPART carries the suppliers' items.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov")}));
  EXPECT_TRUE(call("TRASPART", {txt("F")}).asLogical());
  areas().closeAll();
  EXPECT_EQ(rowsOf(data(2026), "000002", common::RowLetter::OpenItem).size(), 1u);
  expectClean(2026);
}

}  // namespace
}  // namespace kob::yearend::test
