/*
 * Tests printing a range of stored sales invoices to one PDF. The fixture stores five invoices and
 * prints them through printDocuments with a layout and an optional goods group. It then reads the
 * PDF back with pdfinfo, qpdf and pdftotext to check the page count, that the file passes qpdf's
 * check, and the order of the document numbers. Other tests check the layout chosen for a model,
 * the VAT summary against the stored rows to the cent, and the article picture path built from a
 * supplier code. Tests that need outside tools are guarded by KOB_REQUIRE_OUTSIDE on those tools
 * being found.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "books/warehouse/document_print.h"
#include "books/warehouse/layout_values.h"
#include "platform/os/desktop.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/report/running_report.h"

namespace kob::warehouse::test {
namespace {

class DocumentPrintTest : public TransformTest {
 protected:
  DocumentPrintTest() { preparePrints(); }
  // Invoices 1 to 5; the even ones sell only ART002 (goods group 002).
  void fiveInvoices() {
    for (int n = 1; n <= 5; ++n) {
      const std::string number = "00000" + std::to_string(n);
      // Invoice 4, for example, gets one row of 40.0 with VAT 8.8. The odd invoices 1, 3 and 5
      // also hold ART001 rows, so a print filtered on group 001 keeps just those three.
      if (n % 2 == 0)
        storeDocument("V ", 'V', number, day(2, n), "001", {{"ART002", 1, 10.0 * n, 2.2 * n}});
      else
        storeDocument("V ", 'V', number, day(2, n), "001",
                      {{"ART001", 2, 100, 22}, {"ART001", 1, 0.35, 0.08}, {"ART002", 1, 0.35, 0.04}});
    }
  }
  // The range is fixed at 000001 to 000005. An empty group prints all five. The output name has no
  // extension, and the tests read the file at fatture.pdf.
  PrintOutcome print(const std::string& group = "", const std::string& layout = "ftispdf") {
    DocumentPrint p;
    p.layout = layout;
    p.type = "V ";
    p.from = "000001";
    p.to = "000005";
    p.device = txt("pdf");
    p.group = group;
    p.file = dir + "/fatture";
    return printDocuments(rt, p);
  }
  std::string pdfText() {
    int status = 0;
    const std::string text =
        kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", dir + "/fatture.pdf", "-"}, status);
    EXPECT_EQ(status, 0);
    return text;
  }
  std::vector<std::string> numbersIn(const std::string& text) {
    std::vector<std::string> out;
    // Each match takes the six characters after the five-character mark. Because the search
    // resumes at at + 1, the numbers come out in the order they appear in the text, which is the
    // page order.
    for (size_t at = text.find("N. V "); at != std::string::npos; at = text.find("N. V ", at + 1))
      out.push_back(text.substr(at + 5, 6));
    return out;
  }
};

TEST_F(DocumentPrintTest, ModelWithoutTheKindFallsBackToItsPdfLayout) {
  EXPECT_EQ(documentLayout(rt, "fta"), "ftaspdf");
  EXPECT_EQ(documentLayout(rt, "fti"), "ftistnd");
  EXPECT_EQ(documentLayout(rt, "aft"), "aftspdf");
}

TEST_F(DocumentPrintTest, RangeOfFiveInvoicesIsOnePdfInOrder) {
  const std::string pdfinfo = kob::testing::findInPath("pdfinfo"), qpdf = kob::testing::findInPath("qpdf");
  KOB_REQUIRE_OUTSIDE(!pdfinfo.empty() && !qpdf.empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "pdfinfo, pdftotext e qpdf mancanti");
  fiveInvoices();
  const PrintOutcome out = print();
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.printed, 5);
  EXPECT_FALSE(rt.service<report::RunningReport>().get());
  // The missing letterhead images are reported in the message, yet the print still counts as ok
  // and all five invoices are printed.
  EXPECT_EQ(out.message,
            "Immagini non trovate nella cartella dei dati: sfondo.jpg,logo.jpg.\xA7I documenti sono stati stampati senza.");
  int status = 0;
  const std::string info = kob::testing::runProgram({pdfinfo, dir + "/fatture.pdf"}, status);
  ASSERT_EQ(status, 0) << info;
  // The page count is read as the integer just past "Pages:", which is six characters long: one
  // page per invoice.
  EXPECT_EQ(std::atoi(info.c_str() + info.find("Pages:") + 6), 5) << info;
  const std::string check = kob::testing::runProgram({qpdf, "--check", dir + "/fatture.pdf"}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string text = pdfText();
  EXPECT_EQ(numbersIn(text), (std::vector<std::string>{"000001", "000002", "000003", "000004", "000005"})) << text;
  EXPECT_NE(text.find("Riepilogo IVA 22"), std::string::npos) << text;
}

TEST_F(DocumentPrintTest, ReprintWithGoodsGroupSkipsInvoicesWithoutIt) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("pdftotext").empty(), "pdftotext mancante");
  fiveInvoices();
  ASSERT_TRUE(print("001").ok());
  EXPECT_EQ(numbersIn(pdfText()), (std::vector<std::string>{"000001", "000003", "000005"}));
  // No invoice sells goods of group 009, so the print fails with kNoDocuments instead of writing
  // an empty PDF.
  const PrintOutcome none = print("009");
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.message, kNoDocuments);
}

TEST_F(DocumentPrintTest, VatSummaryPerCodeEqualsTheRowsToTheCent) {
  fiveInvoices();
  PrivateScope scope(rt);
  // addToVatSummary fills this private AIVA array. It lasts only as long as scope.
  Value& summary = scope.declare("AIVA", Value::array(std::vector<Value>{}));
  dbf::WorkArea& m = area("mag");
  m.setOrder(1);
  Cents taxable, vat;
  // Index 1 is keyed on the date's dtos, then the type, then the number. The loop ends at the
  // first row of another document. Rows of kind A and R are left out of both the summary and the
  // sums.
  for (m.seek(txt(day(2, 1).dtos() + "V 000001"), true, false); !m.eof() && m.text("NDOC") == "000001"; m.skip(1)) {
    if (m.text("RIGA") == "A" || m.text("RIGA") == "R") continue;
    addToVatSummary(rt);
    taxable += Cents::of(m.number("AVERE"));
    vat += Cents::of(m.number("IVA"));
  }
  ASSERT_EQ(summary.asArray()->items.size(), 1u);
  const ArrayData& e = *summary.asArray()->items[0].asArray();
  EXPECT_EQ(trimmed(e.items[1].textCopy()), "22");
  EXPECT_EQ(Cents::of(e.items[0].asNumber()), taxable);
  EXPECT_EQ(Cents::of(e.items[2].asNumber()), vat);
  // Invoice 1: taxable 100 + 0.35 + 0.35 = 100.70, which is 10070 cents. VAT 22 + 0.08 + 0.04 =
  // 22.12, which is 2212 cents. Every row sits under the single code 22.
  EXPECT_EQ(taxable, Cents::whole(10070));
  EXPECT_EQ(vat, Cents::whole(2212));
}

struct PictureCase {
  const char* supplierCode;
  bool inside;
};

class ArticlePicture : public TransformTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(ArticlePicture, StaysInsideTheDataFolder) {
  // articlePicture works from this art record's supplier code, and HACCP must be declared for a
  // path to be given.
  appendAsIs("art", {{"CODICE", txt("ART009")}, {"ARTFOR", txt(GetParam().supplierCode)}});
  PrivateScope scope(rt);
  scope.declare("HACCP", num(1));
  const std::string path = articlePicture(rt);
  if (!GetParam().inside) {
    EXPECT_EQ(path, "");
    return;
  }
  // Trailing spaces of the code are trimmed, so "FOR-123  " gives dir/FOR-123.jpg.
  EXPECT_EQ(path, dir + "/" + trimmed(GetParam().supplierCode) + ".jpg");
}

// Codes with a slash, a backslash or "..", and the empty code, must all give an empty path.
INSTANTIATE_TEST_SUITE_P(SupplierCodes, ArticlePicture,
                         ::testing::Values(PictureCase{"FOR-123  ", true}, PictureCase{"../../etc/passwd", false},
                                           PictureCase{"sub/pic", false}, PictureCase{"a\\b", false},
                                           PictureCase{"x..y", false}, PictureCase{"", false}));

// Without HACCP declared, even a plain supplier code gives no picture path.
TEST_F(TransformTest, ArticlePictureOnlyWithHaccp) {
  appendAsIs("art", {{"CODICE", txt("ART009")}, {"ARTFOR", txt("FOTO1")}});
  EXPECT_EQ(articlePicture(rt), "");
}

}  // namespace
}  // namespace kob::warehouse::test
