// The prints of the VAT inquiries on PDF, checked by qpdf and read back by
// pdftotext: the rows of a VAT code with the VAT the rate gives and the
// difference, and their totals; a ventilation with its codes, sales
// figures and totals; the sales to final consumers per region.
#include <gtest/gtest.h>

#include "books/vat/inquiry_prints.h"
#include "tests/books/vat/register_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::vat::test {
namespace {

class InquiryPrints : public MonthTest {
 protected:
  InquiryPrints() {
    container = data::test::tablesContainer({"troviva", "ventiva", "ivaqvt"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  InquiryPrint pdf(const char* name) { return {txt("pdf"), (fs::path(dir) / name).string()}; }
  // The text of a printed PDF, after qpdf's check.
  std::string pdfText(const char* name) {
    const std::string pdf = (fs::path(dir) / name).string() + ".pdf";
    int status = 0;
    const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", pdf}, status);
    EXPECT_EQ(status, 0) << check;
    return kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdf, "-"}, status);
  }
  void SetUp() override {
    KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                        "qpdf e pdftotext mancanti");
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  }
};

Cents eur(int64_t whole, int64_t cents = 0) { return Cents::whole(whole * 100 + cents); }

TEST_F(InquiryPrints, RateSearch) {
  const std::vector<RateRow> rows{
      {day(3, 2), "V 000001", eur(100), eur(21, 99), rateCheck(eur(100), eur(21, 99), 22)},
      {day(3, 9), "V 000002", eur(10, 1), eur(2, 20), rateCheck(eur(10, 1), eur(2, 20), 22)}};
  ASSERT_TRUE(printRateSearch(rt, " 22", false, rows, pdf("troviva")));
  const std::string text = pdfText("troviva");
  EXPECT_TRUE(has(text, "22 sulle vendite")) << text;
  EXPECT_TRUE(has(text, "IVA teorica")) << text;
  EXPECT_TRUE(has(text, "02/03/2026 V 000001")) << text;
  EXPECT_TRUE(has(text, "21,99")) << text;
  EXPECT_TRUE(has(text, "-0,01")) << text;
  EXPECT_TRUE(has(text, "2,20")) << text;  // 10.01 at 22, rounded to the cent
  EXPECT_TRUE(has(text, "Totali :")) << text;
  EXPECT_TRUE(has(text, "110,01")) << text;
  EXPECT_TRUE(has(text, "24,20")) << text;
  EXPECT_TRUE(has(text, "Data : ")) << text;
}

TEST_F(InquiryPrints, Ventilation) {
  std::vector<VentilationLine> lines{{" 10", eur(1000), eur(100), {}, {}, {}}, {" 22", eur(4000), eur(880), {}, {}, {}}};
  ASSERT_TRUE(ventilate(eur(12000), lines));
  ASSERT_TRUE(printVentilation(rt, "VENTILAZIONE IVA-Gruppo 1 dalla data: 01/01/2026 alla data: 31/03/2026", lines,
                               pdf("ventiva")));
  const std::string text = pdfText("ventiva");
  EXPECT_TRUE(has(text, "VENTILAZIONE IVA-Gruppo 1 dalla data: 01/01/2026 alla data: 31/03/2026")) << text;
  EXPECT_TRUE(has(text, " 22:")) << text;
  EXPECT_TRUE(has(text, "4.000,00")) << text;
  // 12,000.00 x 1,100 / 5,980 = 2,207.36 gross at 10; the rest 9,792.64 at 22.
  EXPECT_TRUE(has(text, "2.006,69")) << text;
  EXPECT_TRUE(has(text, "8.026,75")) << text;
  EXPECT_TRUE(has(text, "Totali")) << text;
  EXPECT_TRUE(has(text, "5.000,00")) << text;
  EXPECT_TRUE(has(text, "10.033,44")) << text;
  EXPECT_TRUE(has(text, "1.966,56")) << text;
}

TEST_F(InquiryPrints, VtSummary) {
  const std::vector<RegionTotal> regions{{"   ", "", eur(10), eur(0, 40)},
                                         {"001", "PIEMONTE", eur(150), eur(27)},
                                         {"005", "VENETO", eur(200), eur(44)}};
  ASSERT_TRUE(printVtSummary(rt, 2026, regions, pdf("ivaqvt")));
  const std::string text = pdfText("ivaqvt");
  EXPECT_TRUE(has(text, "RIEPILOGO PER QUADRO VT DICHIARAZIONE ANNUALE IVA ANNO :2026")) << text;
  EXPECT_TRUE(has(text, "PIEMONTE")) << text;
  EXPECT_TRUE(has(text, "VENETO")) << text;
  EXPECT_TRUE(has(text, "150,00")) << text;
  EXPECT_TRUE(has(text, "Totali")) << text;
  EXPECT_TRUE(has(text, "360,00")) << text;
  EXPECT_TRUE(has(text, "71,40")) << text;
  EXPECT_TRUE(has(text, "Pag. : 1")) << text;
}

}  // namespace
}  // namespace kob::vat::test
