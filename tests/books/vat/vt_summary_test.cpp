// The sales to final consumers per region: parties with a VAT number, of a
// company kind or with a flagged or high VAT code left out; a municipality
// without a region totalled under the empty region.
#include <gtest/gtest.h>

#include "books/vat/vt_summary.h"
#include "tests/books/vat/ivp_fixture.h"

namespace kob::vat::test {
namespace {

// Builds the municipality table and the customers and sales the summary reads; each append must
// return a nonzero value, or SetUp stops on the assertion.
class VtSummaryTest : public IvpTest {
 protected:
  void SetUp() override {
    // Opens the three tables the fixture appends to, all named in one text argument.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana\xA7" "com\xA7mov")}));
    // R00001 and R00005 carry only a region code and its name, the one source of the expected
    // PIEMONTE and VENETO; X00001 has a blank region code, and no row names that region.
    for (auto [code, region, province, name] :
         {std::tuple{"R00001", "001", "IT", "PIEMONTE"}, {"R00005", "005", "IT", "VENETO"},
          {"T00001", "001", "TO", "TORINO"}, {"V00001", "005", "VE", "VENEZIA"}, {"X00001", "   ", "XX", "SENZA REGIONE"}})
      ASSERT_NE(appendAsIs("com", {{"CODICE", txt(code)}, {"CODREG", txt(region)}, {"PROVINCIA", txt(province)},
                                   {"COMUNE", txt(name)}}),
                0u);
    // Only the customers with no VAT number and person "F" or " " stay in the totals: 000104 has a
    // VAT number and 000105 is of kind "G", so neither adds anything.
    customer("000101", "T00001", "", "F");
    customer("000102", "V00001", "", " ");
    customer("000103", "X00001", "", "F");
    customer("000104", "T00001", "01234567897", " ");
    customer("000105", "T00001", "", "G");
    sale(day(2, 1), "000101", " 22", 100, 22);
    sale(day(3, 1), "000101", " 10", 50, 5);
    sale(day(4, 1), "000102", " 22", 200, 44);
    sale(day(5, 1), "000103", "  4", 10, 0.4);
    sale(day(5, 2), "000104", " 22", 1000, 220);
    sale(day(5, 3), "000105", " 22", 1000, 220);
    sale(day(5, 4), "000101", "22I", 1000, 220);
    sale(day(5, 5), "000101", " 74", 1000, 0);
    // Dated in the following year, outside the year the test asks for, so its 1,000 reaches no
    // total.
    sale(Date::fromYmd(kYear + 1, 1, 2), "000101", " 22", 1000, 220);
  }
  void customer(const char* code, const char* municipality, const char* vat, const char* person) {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt(code)}, {"CODCOM", txt(municipality)},
                                 {"PARIVA", txt(vat)}, {"PERSON", txt(person)}}),
              0u);
  }
  // Each sale is a credit row of class "V" whose description is "C" followed by the customer code,
  // the form in which the row names its party.
  void sale(Date d, const char* party, const char* code, double taxable, double vat) {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)}, {"CAUS", txt("V ")}, {"CDOC", txt("V")},
                                 {"NDOC", txt("000001")}, {"RIGA", txt("J")}, {"CONTIP", txt("G")},
                                 {"CODICE", txt("400101")}, {"AVERE", num(taxable)}, {"ALIQUO", txt(code)},
                                 {"IVA", num(vat)}, {"DESCR", txt(std::string("C") + party)}}),
              0u);
  }
};

TEST_F(VtSummaryTest, FinalConsumersAreTotalledPerRegion) {
  const std::vector<RegionTotal> r = VtSummary::run(rt, kYear);
  // Traced: PIEMONTE gets 100 + 50 = 150.00 taxable (15000 cents) and 22 + 5 = 27.00 tax, VENETO
  // 200.00, the blank region 10.00 with 0.40 tax; the rows of 000104, 000105, codes 22I and 74 and
  // the next year add nothing.
  ASSERT_EQ(r.size(), 3u);
  // The blank region comes before 001 and 005, and its name is empty because no region row has a
  // blank code.
  EXPECT_EQ(r[0].region, "   ");
  EXPECT_EQ(r[0].name, "");
  EXPECT_EQ(r[0].taxable, Cents::whole(1000));
  EXPECT_EQ(r[0].tax, Cents::whole(40));
  EXPECT_EQ(r[1].name, "PIEMONTE");
  EXPECT_EQ(r[1].taxable, Cents::whole(15000));
  EXPECT_EQ(r[1].tax, Cents::whole(2700));
  EXPECT_EQ(r[2].name, "VENETO");
  EXPECT_EQ(r[2].taxable, Cents::whole(20000));
}

TEST(VtSummaryCodes, OnlyPlainCodesBelowFiftyCount) {
  // Trailing spaces do not matter; a code with a letter, 74 (above the fifty of the test's name)
  // or a blank code is not counted.
  EXPECT_TRUE(VtSummary::counted(" 22  "));
  EXPECT_TRUE(VtSummary::counted("  4"));
  EXPECT_FALSE(VtSummary::counted("22I"));
  EXPECT_FALSE(VtSummary::counted(" 74"));
  EXPECT_FALSE(VtSummary::counted("   "));
}

}  // namespace
}  // namespace kob::vat::test
