// The document layouts on the company's letterhead, printed to PDF for a
// company set up as the demonstration one: every page carries the company's
// IBAN (setting "A101", FILLER 1-27, never its DESCR), and "Segue pagina
// succ." stands at the foot of every page another page follows, never on
// the last one nor over the company's name. Checked with qpdf, pdfinfo and
// pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "books/warehouse/document_print.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/util/identifiers.h"

namespace kob::warehouse::test {
namespace {

constexpr const char* kIban = "IT60X0542811101000000123456";

struct LetterheadCase {
  const char* layout;
  const char* type;  // "S " notes, "V " invoices
  char cls;
  bool transport;
};

// One printed page: its text and where its words stand.
struct Page {
  std::string text;
  double height = 0;
  double companyTop = -1;  // top of the company's name
  double followsTop = -1;  // top of "Segue", -1 when absent
};

class LetterheadPrint : public TransformTest, public ::testing::WithParamInterface<LetterheadCase> {
 protected:
  LetterheadPrint() {
    preparePrints();
    // The demonstration company's settings: A101's DESCR holds days and
    // flags, its FILLER the IBAN and the SIA code.
    companySetting("000", "AZIENDA DIMOSTRATIVA", "");
    companySetting("001", "VIA ROMA 1", "");
    companySetting("002", "01234567890", "");
    companySetting("101", "030N2", std::string(kIban) + "A1B2C");
  }

  // Document `number` of the case's type with `rows` goods rows.
  void store(const std::string& number, int rows) {
    std::vector<Goods> goods;
    for (int i = 0; i < rows; ++i) goods.push_back({i % 2 ? "ART002" : "ART001", 1, 10, 2.2});
    storeDocument(GetParam().type, GetParam().cls, number, day(3, 2), "001", goods);
  }
  std::string print(const std::string& number) {
    DocumentPrint p;
    p.layout = GetParam().layout;
    p.type = GetParam().type;
    p.from = p.to = number;
    p.device = txt("pdf");
    p.transport = GetParam().transport;
    p.file = dir + "/doc" + number;
    const PrintOutcome out = printDocuments(rt, p);
    EXPECT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.printed, 1);
    return p.file + ".pdf";
  }
  static std::string run(const std::vector<std::string>& args) {
    int status = -1;
    const std::string out = kob::testing::runProgram(args, status);
    EXPECT_EQ(status, 0) << args[0] << ": " << out;
    return out;
  }
  static std::vector<Page> pages(const std::string& pdf) {
    const std::string info = run({kob::testing::findInPath("pdfinfo"), pdf});
    const int count = std::atoi(info.c_str() + info.find("Pages:") + 6);
    std::vector<Page> out;
    for (int n = 1; n <= count; ++n) {
      const std::string k = std::to_string(n);
      const std::string tool = kob::testing::findInPath("pdftotext");
      Page page;
      page.text = run({tool, "-f", k, "-l", k, "-layout", pdf, "-"});
      const std::string boxes = run({tool, "-f", k, "-l", k, "-bbox", pdf, "-"});
      std::smatch m;
      if (std::regex_search(boxes, m, std::regex(R"re(<page width="[0-9.]+" height="([0-9.]+)")re")))
        page.height = std::stod(m[1]);
      page.companyTop = wordTop(boxes, "DIMOSTRATIVA");
      page.followsTop = wordTop(boxes, "Segue");
      out.push_back(page);
    }
    return out;
  }
  static double wordTop(const std::string& boxes, const std::string& word) {
    std::smatch m;
    const std::regex re("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
    return std::regex_search(boxes, m, re) ? std::stod(m[1]) : -1;
  }
};

TEST_P(LetterheadPrint, IbanOnEveryPageAndFollowingPageOnlyAtTheFootOfPagesNotLast) {
  const std::string qpdf = kob::testing::findInPath("qpdf");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty() && !kob::testing::findInPath("pdftotext").empty() &&
                          !kob::testing::findInPath("pdfinfo").empty(),
                      "qpdf, pdfinfo e pdftotext mancanti");
  ASSERT_TRUE(util::isValidItalianIban(kIban));
  // One page; the rows filling the first page and the totals on the next;
  // rows going on to the next page.
  const struct {
    const char* number;
    int rows;
    int pages;
  } documents[] = {{"000001", 2, 1}, {"000002", 18, 2}, {"000003", 30, 2}};
  for (const auto& d : documents) store(d.number, d.rows);
  for (const auto& d : documents) {
    SCOPED_TRACE(std::string(GetParam().layout) + " " + d.number);
    const std::string pdf = print(d.number);
    run({qpdf, "--check", pdf});
    const std::vector<Page> printed = pages(pdf);
    ASSERT_EQ(static_cast<int>(printed.size()), d.pages);
    for (size_t i = 0; i < printed.size(); ++i) {
      const Page& page = printed[i];
      SCOPED_TRACE("pagina " + std::to_string(i + 1) + "\n" + page.text);
      EXPECT_NE(page.text.find(std::string("IBAN ") + kIban), std::string::npos);
      EXPECT_EQ(page.text.find("030N2"), std::string::npos);
      ASSERT_GE(page.companyTop, 0);
      EXPECT_LT(page.companyTop, page.height / 5);
      const bool last = i + 1 == printed.size();
      EXPECT_EQ(page.text.find("Segue pagina succ.") == std::string::npos, last);
      if (!last) {
        EXPECT_GT(page.followsTop, page.height * 0.85);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LetterheadPrint,
                         ::testing::Values(LetterheadCase{"ddtstnd", "S ", 'S', true},
                                           LetterheadCase{"ddtspdf", "S ", 'S', true},
                                           LetterheadCase{"aftspdf", "S ", 'S', true},
                                           LetterheadCase{"fdastnd", "V ", 'V', false},
                                           LetterheadCase{"fdaspdf", "V ", 'V', false},
                                           LetterheadCase{"ftistnd", "V ", 'V', false},
                                           LetterheadCase{"ftispdf", "V ", 'V', false},
                                           LetterheadCase{"ftaspdf", "V ", 'V', true}),
                         [](const auto& info) { return std::string(info.param.layout); });

}  // namespace
}  // namespace kob::warehouse::test
