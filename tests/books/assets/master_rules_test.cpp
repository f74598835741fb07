// The rules of the asset form: cost and percentages kept together, the
// inventory numbers and their main items, the depreciation type, the
// previous year's quota written once and corrected with its fund, and the
// deletion of an asset with what belongs to it.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "books/assets/asset_checks.h"
#include "books/assets/asset_lookups.h"
#include "books/assets/asset_save.h"

namespace kob::assets::test {
namespace {

// CALCSTOR as a table of edits, each on the parts the one before left.
TEST(CostParts, EditsKeepCostPercentAndNonDepreciableTogether) {
  // Each edit gives the parts before it, the field the user changed, and the percent,
  // non-depreciable amount and depreciable amount that recalcCost must give back.
  struct Edit {
    double cost, percent, nonDepreciable;
    CostField field;
    double wantPercent, wantNon, wantDepreciable;
  };
  // Worked rows: changing the percent to 80 on 10,000.00 gives 2,000.00 non-depreciable and
  // 8,000.00 depreciable; typing 1,000.00 non-depreciable on 10,000.00 gives 90 % and 9,000.00; a
  // cost of 12,000.00 at 90 % gives 1,200.00 and 10,800.00. A zero cost gives zero parts, but
  // 500.00 typed as non-depreciable on it leaves the percent at 80 and a depreciable value of
  // -500.00.
  const Edit edits[] = {
      {10000, 80, 0, CostField::Percent, 80, 2000, 8000},
      {10000, 80, 1000, CostField::NonDepreciable, 90, 1000, 9000},
      {12000, 90, 1000, CostField::Cost, 90, 1200, 10800},
      {0, 80, 0, CostField::Cost, 80, 0, 0},
      {0, 80, 500, CostField::NonDepreciable, 80, 500, -500},
  };
  for (const Edit& e : edits) {
    CostParts p;
    p.cost = Cents::of(e.cost);
    p.percent = e.percent;
    p.nonDepreciable = Cents::of(e.nonDepreciable);
    const CostParts r = recalcCost(p, e.field);
    EXPECT_DOUBLE_EQ(r.percent, e.wantPercent) << e.cost << " " << e.nonDepreciable;
    EXPECT_EQ(r.nonDepreciable, Cents::of(e.wantNon)) << e.cost;
    EXPECT_EQ(r.depreciable, Cents::of(e.wantDepreciable)) << e.cost;
  }
}

// An empty text is an acceptance: type 'S' passes in any year, 'P' passes only in the entry year
// with the fourth argument false, and an unknown type gives "-".
TEST(DepreciationType, FirstYearHalfOnlyInTheEntryYearForCompanies) {
  const Date thisYear = Date::fromYmd(2026, 3, 1), lastYear = Date::fromYmd(2025, 3, 1);
  EXPECT_EQ(typeRefusal('S', lastYear, 2026, true), "");
  EXPECT_EQ(typeRefusal('P', thisYear, 2026, false), "");
  EXPECT_NE(typeRefusal('P', lastYear, 2026, false).find("primo anno"), std::string::npos);
  EXPECT_NE(typeRefusal('P', thisYear, 2026, true).find("persone fisiche"), std::string::npos);
  EXPECT_EQ(typeRefusal('X', thisYear, 2026, false), "-");
}

class MasterRules : public AssetsTest {
 protected:
  // The assets, their quotas and "all" are opened together, as the save and delete helpers below
  // need them open.
  void open() { ASSERT_TRUE(ok("NETAPRFILE", {txt("csp\xA7sfa\xA7" "all")})); }
};

TEST_F(MasterRules, InventoryNumbersAndTheirMainItems) {
  addAsset({.code = "000001", .category = "003", .entry = day(1, 10), .inventory = "000100"});
  addAsset({.code = "000002", .entry = day(1, 10), .inventory = "000100", .sub = "002"});
  open();
  dbf::WorkArea& csp = area("csp");
  // Sub-number "2" is padded to "002" before the check, and that number is already held by asset
  // 000002.
  InventoryCheck c = checkInventory(csp, "000100", "2", "000003");
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.message, "Numero sub-inventario gi\xE0 assegnato al codice 000002");
  c = checkInventory(csp, "000100", "3", "000003");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.sub, "003");
  // An inventory number no asset has is refused, and the sub-number is set back to "001".
  c = checkInventory(csp, "000200", "002", "000003");
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.sub, "001");
  EXPECT_EQ(c.message, "Numero di inventario non ancora assegnato");
  EXPECT_TRUE(checkInventory(csp, "000100", "002", "000002").ok);  // its own number
  // A sub-item takes the category of its main item 000001 (003); for the main item itself the
  // category passed in is returned.
  EXPECT_EQ(itemCategory(csp, "000100", "002", "006"), "003");
  EXPECT_EQ(itemCategory(csp, "000100", "001", "006"), "006");
}

TEST_F(MasterRules, PreviousQuotaWrittenOnceAndCorrectedWithItsFund) {
  addAsset({.code = "000001", .protocol = Date::fromYmd(2024, 5, 1), .entry = Date::fromYmd(2024, 5, 1)});
  open();
  PreviousQuota q{"000001", kYear, Date::fromYmd(2024, 5, 1), Date::fromYmd(2024, 5, 1), Cents::of(3000), {}};
  ASSERT_TRUE(savePreviousQuota(rt, q).ok());
  // Saved again with the amount before equal to the fund, the quota is not written a second time.
  q.before = Cents::of(3000);
  ASSERT_TRUE(savePreviousQuota(rt, q).ok());
  areas().closeAll();
  EXPECT_EQ(quotas(kYear - 1), (std::vector<std::string>{"000001 3000.00"}));
  open();
  // A new fund of 3,500.00 rewrites the one quota rather than adding a second.
  q.fund = Cents::of(3500);
  ASSERT_TRUE(savePreviousQuota(rt, q).ok());
  areas().closeAll();
  EXPECT_EQ(quotas(kYear - 1), (std::vector<std::string>{"000001 3500.00"}));
}

TEST_F(MasterRules, AQuotaOfARunIsNotTakenForTheFund) {
  addAsset({.code = "000001", .protocol = Date::fromYmd(2024, 5, 1), .entry = Date::fromYmd(2024, 5, 1)});
  addQuota("000001", kYear - 1, 1234.56);
  open();
  // The amount before (3,000.00) does not match the stored quota of 1,234.56, so that quota is
  // left untouched.
  PreviousQuota q{"000001", kYear, Date::fromYmd(2024, 5, 1), Date::fromYmd(2024, 5, 1), Cents::of(3500),
                  Cents::of(3000)};
  ASSERT_TRUE(savePreviousQuota(rt, q).ok());
  areas().closeAll();
  EXPECT_EQ(quotas(kYear - 1), (std::vector<std::string>{"000001 1234.56"}));
}

TEST_F(MasterRules, AssetOfTheYearGetsNoPreviousQuota) {
  addAsset({.code = "000001", .entry = day(2, 1)});
  open();
  // An entry date inside kYear leaves no year before to hold a quota, so nothing is written.
  ASSERT_TRUE(savePreviousQuota(rt, {"000001", kYear, day(2, 1), day(2, 1), Cents::of(100), {}}).ok());
  areas().closeAll();
  EXPECT_TRUE(quotas(kYear - 1).empty());
}

TEST_F(MasterRules, MainItemWithSubItemsIsNotDeleted) {
  addAsset({.code = "000001", .entry = day(1, 10), .inventory = "000100"});
  addAsset({.code = "000002", .entry = day(1, 10), .inventory = "000100", .sub = "002"});
  open();
  // The callback answers yes to any question, yet the refusal comes first because 000002 is a
  // sub-item under the same inventory number.
  const common::Outcome out = deleteAsset(rt, "000001", [](const std::string&) { return true; });
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("Impossibile eliminare un cespite principale."), std::string::npos);
  areas().closeAll();
  EXPECT_DOUBLE_EQ(assetField("000001", "STORICO"), 10000);
}

TEST_F(MasterRules, DeletionTakesTheQuotasWithTheAsset) {
  addAsset({.code = "000001", .entry = Date::fromYmd(2024, 1, 10), .previousFund = 2000});
  addAsset({.code = "000002", .entry = Date::fromYmd(2024, 1, 10), .previousFund = 1000});
  open();
  std::vector<std::string> asked;
  // The callback records each question, showing exactly one confirmation is asked before the asset
  // and only its own quotas are removed.
  const common::Outcome out = deleteAsset(rt, "000001", [&asked](const std::string& q) {
    asked.push_back(q);
    return true;
  });
  EXPECT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(asked, (std::vector<std::string>{"Confermi la cancellazione definitiva?"}));
  areas().closeAll();
  EXPECT_EQ(quotas(kYear - 1), (std::vector<std::string>{"000002 1000.00"}));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("csp")}));
  dbf::WorkArea& c = area("csp");
  c.setOrder(1);
  EXPECT_FALSE(c.seek(txt("000001"), false, false) && c.found());
}

}  // namespace
}  // namespace kob::assets::test

namespace kob::assets::test {
namespace {

// A purchase of 1,220.00 whose first further row is 220.00 of deductible
// VAT gives a cost of 1,000.00; booked on the non-deductible VAT account
// the VAT stays in the cost.
TEST_F(MasterRules, PurchaseInvoiceGivesItsCostNetOfDeductibleVat) {
  openJournal();
  const Date d = day(3, 10);
  // Each row shares date, causal "A ", series "A" and number 000007, so all three belong to one
  // document.
  auto row = [&](const char* letter, const char* kind, const char* code, double debit, double credit) {
    appendAsIs("mov", {{"DATA", Value::date(d)}, {"CAUS", txt("A ")}, {"CDOC", txt("A")}, {"NDOC", txt("000007")},
                       {"RIGA", txt(letter)}, {"CONTIP", txt(kind)}, {"CODICE", txt(code)}, {"DARE", num(debit)},
                       {"AVERE", num(credit)}});
  };
  row("A", "F", "000001", 0, 1220);
  row("R", "G", "201101", 220, 0);
  row("R", "G", "300101", 1000, 0);
  dbf::WorkArea& mov = area("mov");
  // Order 3 is sought with causal and number together, "A 000007", landing on the document's head
  // row.
  mov.setOrder(3);
  ASSERT_TRUE(mov.seek(txt("A 000007"), false, false) && mov.found());
  // With "999999" as the non-deductible account, the 220.00 on 201101 counts as deductible VAT:
  // 1,220.00 - 220.00 = 1,000.00.
  InvoiceFacts f = invoiceFacts(mov, "999999");
  EXPECT_EQ(f.cost, Cents::of(1000));
  EXPECT_EQ(f.number, "000007");
  EXPECT_EQ(f.supplier, "000001");
  EXPECT_EQ(f.date, d);
  // Naming 201101 as the non-deductible account keeps its 220.00 in the cost, giving the full
  // 1,220.00.
  f = invoiceFacts(mov, "201101");
  EXPECT_EQ(f.cost, Cents::of(1220));
}

}  // namespace
}  // namespace kob::assets::test
