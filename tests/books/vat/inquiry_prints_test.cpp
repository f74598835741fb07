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

// Every part is in the printed text.
void expectParts(const std::string& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts) EXPECT_TRUE(has(text, part)) << part << "\n" << text;
}

TEST_F(InquiryPrints, RateSearch) {
  const std::vector<RateRow> rows{
      {day(3, 2), "V 000001", eur(100), eur(21, 99), rateCheck(eur(100), eur(21, 99), 22)},
      {day(3, 9), "V 000002", eur(10, 1), eur(2, 20), rateCheck(eur(10, 1), eur(2, 20), 22)}};
  ASSERT_TRUE(printRateSearch(rt, " 22", false, rows, pdf("troviva")));
  const std::string text = pdfText("troviva");
  // 10.01 at 22 gives 2.20, rounded to the cent.
  expectParts(text, {"22 sulle vendite", "IVA teorica", "02/03/2026 V 000001", "21,99", "-0,01", "2,20", "Totali :",
                     "110,01", "24,20", "Data : "});
}

TEST_F(InquiryPrints, Ventilation) {
  std::vector<VentilationLine> lines{{" 10", eur(1000), eur(100), {}, {}, {}},
                                     {" 22", eur(4000), eur(880), {}, {}, {}}};
  ASSERT_TRUE(ventilate(eur(12000), lines));
  ASSERT_TRUE(printVentilation(rt, "VENTILAZIONE IVA-Gruppo 1 dalla data: 01/01/2026 alla data: 31/03/2026", lines,
                               pdf("ventiva")));
  const std::string text = pdfText("ventiva");
  expectParts(text, {"VENTILAZIONE IVA-Gruppo 1 dalla data: 01/01/2026 alla data: 31/03/2026", " 22:", "4.000,00"});
  // 12,000.00 x 1,100 / 5,980 = 2,207.36 gross at 10; the rest 9,792.64 at 22.
  expectParts(text, {"2.006,69", "8.026,75", "Totali", "5.000,00", "10.033,44", "1.966,56"});
}

TEST_F(InquiryPrints, VtSummary) {
  const std::vector<RegionTotal> regions{{"   ", "", eur(10), eur(0, 40)},
                                         {"001", "PIEMONTE", eur(150), eur(27)},
                                         {"005", "VENETO", eur(200), eur(44)}};
  ASSERT_TRUE(printVtSummary(rt, 2026, regions, pdf("ivaqvt")));
  const std::string text = pdfText("ivaqvt");
  expectParts(text, {"RIEPILOGO PER QUADRO VT DICHIARAZIONE ANNUALE IVA ANNO :2026", "PIEMONTE", "VENETO", "150,00",
                     "Totali", "360,00", "71,40", "Pag. : 1"});
}

}  // namespace
}  // namespace kob::vat::test
