// The withholding reports from their menu entries: the periodic payments by
// tribute code, the control summary per supplier and tribute code (authors'
// rights taxable at 75%), the certificates (namesakes apart, on PDF) and the
// IRAP due per party.
#include "books/ledgers/withholding_reports.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/outside_tools.h"
#include "withholding_fixture.h"

namespace kob::ledgers::test {
namespace {

class WithholdingReportsTest : public WithholdingTest {
 protected:
  WithholdingReportsTest()
      : WithholdingTest({"sritpn", "ctrrtn", "crtrtn", "svirap"}, {"dadtadt", "ctrrtn", "rtnfrn"}) {}
  // Two more payments of purchases in March: tribute 1041 and 1038.
  void otherTributes() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    // Numbering starts at 20, so the two documents are 000021 and 000022, clear of the fixture's
    // 000001 to 000007. Each row's withheld amount (AVERE) is its own number, 21 and 22, on a
    // gross of 100.
    int n = 20;
    // Tribute codes are five characters wide, padded with a space as in the fixture's "1040 ". The
    // fifth character is where "D" marks authors' rights.
    for (const char* tribute : {"1041 ", "1038 "})
      appendAsIs("mov", {{"DATA", Value::date(day(3, ++n))},   {"CAUS", txt("P ")},      {"CDOC", txt("P")},
                         {"NDOC", txt("0000" + std::to_string(n))}, {"RIGA", txt("B")},  {"CONTIP", txt("F")},
                         {"CODICE", txt("000012")},             {"DARE", num(100)},         {"AVERE", num(n)},
                         {"NUMFAT", txt("100")},                {"SCONTO", txt(tribute)},   {"CDOCUM", txt("A ")},
                         {"NDOCUM", txt("000002")},             {"DDOCUM", Value::date(day(3, 1))}});
    // Closing every area leaves nothing open when the report under test opens its tables.
    areas().closeAll();
  }
  // A report of the period form (the defaults kept) into a text file.
  std::string printed(const char* entry, std::vector<Value> args = {}) {
    // Areas and the list of opened files are reset, so each report starts with nothing open and
    // the returned text is this run's own.
    areas().closeAll();
    opened.clear();
    // The keys are queued before the call, in the order the prompts come: F10 accepts the period
    // form as proposed, a text file is chosen as output, and Esc follows a pause.
    backend->key(key::kF10);
    chooseTextFile();
    backend->pause(1000);
    backend->key(key::kEsc);
    call(entry, std::move(args));
    return shown();
  }
  // Returns the trimmed text of a fixed-width column. A line shorter than `from` gives an empty
  // string instead of letting substr throw, so a short or empty line reads as a blank column.
  static std::string column(const std::string& line, size_t from, size_t width) {
    return line.size() < from ? "" : trimmed(line.substr(from, width));
  }
};

TEST_F(WithholdingReportsTest, PeriodicPaymentsPutEachTributeInItsColumn) {
  otherTributes();
  const std::string text = printed("PRG3732");
  ASSERT_FALSE(text.empty());
  const std::string t1040 = lineWith(text, "P  000001"), t1041 = lineWith(text, "P  000021"),
                    t1038 = lineWith(text, "P  000022");
  // Each tribute has its own column: 1040 at 60, 1041 at 44 and 1038 at 76. Row 000001 is the
  // first fixture fee, 1000 with a 40 contribution and 208 withheld.
  EXPECT_EQ(column(t1040, 60, 15), "208,00") << text;
  EXPECT_EQ(column(t1041, 44, 15), "21,00") << text;
  EXPECT_EQ(column(t1038, 76, 14), "22,00") << text;
  // The 1038 row leaves the 1040 column blank, so an amount is never printed in two columns.
  EXPECT_EQ(column(t1038, 60, 15), "") << text;
  EXPECT_EQ(text.find("P  000006"), std::string::npos) << text;  // a sale of this year
  EXPECT_EQ(text.find("BA 000007"), std::string::npos) << text;  // an opening
  EXPECT_NE(text.find("P  000005"), std::string::npos) << text;  // last year's sale
  // 541 = 208 + 100 + 150 + 40 + 0 from the fixture's purchases and last year's sale, plus 21 + 22
  // from otherTributes. This year's sale (180) and the opening (140) are not counted.
  EXPECT_EQ(squeeze(lineWith(text, "Totale generale ritenute")), "Totale generale ritenute : 541,00") << text;
}

TEST_F(WithholdingReportsTest, TheControlSummaryTaxesAuthorsRightsAtThreeQuarters) {
  const std::string text = printed("STRIEPRITEN", {txt("A")});
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Prospetto controllo ritenute effettuate"), std::string::npos) << text;
  // Authors' rights of 1000 are taxable at 75%, giving 750. The 150 withheld is 20% of that
  // taxable amount.
  EXPECT_EQ(squeeze(lineWith(text, "750,00")), "Tot.Cod.1040D 1.000,00 750,00 150,00") << text;
  // The detail line carries the settled invoice's date, 5 January of kYear, and its number 000001.
  EXPECT_NE(text.find("05/01/2026 000001     1.000,00                  750,00"), std::string::npos) << text;
  size_t parties = 0;
  // Counts each "Totale " in the text, which is case-sensitive, so "TOTALE GENERALE:" is not
  // counted. Three totals mean one per supplier code, with the namesakes 000010 and 000011 kept
  // apart.
  for (size_t at = text.find("Totale "); at != std::string::npos; at = text.find("Totale ", at + 1)) ++parties;
  EXPECT_EQ(parties, 3u) << text;  // two namesakes and one more supplier
  // BIANCHI STUDIO comes first although 000012 is the highest code, so the parties are ordered by
  // name.
  EXPECT_LT(text.find("BIANCHI STUDIO"), text.find("ROSSI MARIO")) << text;
  EXPECT_NE(text.find("TOTALE GENERALE:"), std::string::npos) << text;
}

TEST_F(WithholdingReportsTest, NamesakesGetCertificatesOfTheirOwn) {
  const std::string qpdf = kob::testing::findInPath("qpdf");
  const std::string pdfinfo = kob::testing::findInPath("pdfinfo");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty() && !pdfinfo.empty(), "qpdf o pdfinfo mancante");
  // The answers are queued in prompt order: prepare the certificates, all suppliers, then the
  // output kind, where Down then Enter picks PDF.
  backend->text("s");                  // Yes: prepare the certificates
  backend->text("T");                  // every supplier
  backend->keys({key::kDown, key::kEnter});  // PDF
  call("PRG3734");
  ASSERT_EQ(opened.size(), 1u);
  int status = -1;
  // qpdf --check exits with status 0 only when it finds the file's structure readable.
  const std::string check = kob::testing::runProgram({qpdf, "--check", opened[0]}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string info = kob::testing::runProgram({pdfinfo, opened[0]}, status);
  // ROSSI MARIO 000010 fees, his authors' rights, ROSSI MARIO 000011, BIANCHI STUDIO.
  const size_t at = info.find("Pages:");
  ASSERT_NE(at, std::string::npos) << info;
  // Four pages means one certificate per supplier and kind of income, so 000010 gets two.
  EXPECT_EQ(std::atoi(info.c_str() + at + 6), 4) << info;
  const std::vector<Value> lines = [&] {
    // Opens the tables that certificateLines reads. The lambda lets this step run inside the const
    // initialisation of `lines`.
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7" "ana\xA7mov")}));
    return certificateLines(rt, kYear);
  }();
  std::vector<std::string> totals;
  // Only lines whose second item is "T" are totals. Items 2, 3 and 9 are the name, the tax code
  // and the taxable amount.
  for (const Value& l : lines)
    if (l.asArray()->items[1].textCopy() == "T")
      totals.push_back(l.asArray()->items[2].textCopy() + " " + l.asArray()->items[3].textCopy() + " " +
                       Cents::of(l.asArray()->items[9].asNumber()).plain());
  // 1240.00 = 1000 + 40 contribution + 200 from the two fee rows of 000010, and 750.00 is 75% of
  // his 1000 of authors' rights. Last year's sale to BIANCHI STUDIO is taxable at 0.
  EXPECT_EQ(totals, (std::vector<std::string>{"BIANCHI STUDIO 09876543210 0.00",
                                              "ROSSI MARIO RSSMRA80A01L219X 750.00",
                                              "ROSSI MARIO RSSMRA80A01L219X 1240.00",
                                              "ROSSI MARIO 01234567890 500.00"}));
}

TEST_F(WithholdingReportsTest, IrapIsDueOnTheFeesOfThePeriod) {
  otherTributes();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7" "ana\xA7mov")}));
  // The period covers March only, so the fixture's February rows (day(2, n)) fall outside and only
  // the two rows from otherTributes remain.
  const std::vector<Value> lines = irapLines(rt, day(3, 1), day(3, 31));
  ASSERT_EQ(lines.size(), 1u);  // only 000012's tribute 1041 and 1038 fees
  const ArrayData& l = *lines[0].asArray();
  // Items 2 and 3 are both 200 = 100 + 100 from the two rows. Item 4 is 17.00, which is 8.5% of
  // 200.
  EXPECT_EQ(Cents::of(l.items[2].asNumber()).plain(), "200.00");
  EXPECT_EQ(Cents::of(l.items[3].asNumber()).plain(), "200.00");
  EXPECT_EQ(Cents::of(l.items[4].asNumber()).plain(), "17.00");
  // The printed report must show the same three figures as irapLines, written with decimal commas.
  const std::string text = printed("PRG3736");
  EXPECT_NE(text.find("Prospetto versamento IRAP"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "TOTALI")), "TOTALI 200,00 200,00 17,00") << text;
}

}  // namespace
}  // namespace kob::ledgers::test
