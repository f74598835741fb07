#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::warehouse::test {
namespace {

class TransformScreen : public TransformTest {
 protected:
  TransformScreen() { preparePrints(); }
  void threeNotes() {
    storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}});
    storeDocument("S ", 'S', "000002", day(3, 2), "001", {{"ART002", 1, 50, 11}});
    storeDocument("S ", 'S', "000003", day(3, 3), "002", {{"ART001", 5, 250, 55}});
  }
  // The values of the deferred invoicing form, as M_PRG6121 declares them.
  void declareRun(PrivateScope& scope, const char* definitive) {
    scope.declare("MBDOC", txt("S "));
    scope.declare("DADATA", Value::date(day(1, 1)));
    scope.declare("ADATA", Value::date(day(12, 31)));
    scope.declare("MTDOC", txt("V "));
    scope.declare("MNDOC", txt("000001"));
    scope.declare("MDATAFT", Value::date(day(3, 31)));
    scope.declare("MTIPCF", txt("C"));
    scope.declare("MCLIFOR", txt("      "));
    scope.declare("MSCONTO", txt("      "));
    scope.declare("MDEFIN", txt(definitive));
  }
};

TEST_F(TransformScreen, TrialRunPrintsTheDeferredLayoutAndWritesNothing) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("pdftotext").empty(), "pdftotext mancante");
  threeNotes();
  const std::string before = ledgerBytes();
  PrivateScope scope(rt);
  declareRun(scope, "N");
  backend->key(key::kF10);    // the list: every note ticked
  backend->key(key::kEnter);  // the note on the images not found
  EXPECT_TRUE(ok("TRASFORMADOC"));
  EXPECT_TRUE(sawText("Selezione documenti da trasformare"));
  EXPECT_EQ(ledgerBytes(), before);
  const std::vector<std::string> pdfs = filesLike("_tmp_rstmpft", ".pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  int status = 0;
  const std::string text =
      kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdfs[0], "-"}, status);
  EXPECT_NE(text.find("FATTURA DIFFERITA N. V 000001"), std::string::npos) << text;
  EXPECT_NE(text.find("FATTURA DIFFERITA N. V 000002"), std::string::npos) << text;
  EXPECT_EQ(magRows("S ", "000003").size(), 3u);  // the real table is open again
}

// The invoices' date follows the order of numbers and dates of their type,
// not the end of the notes' period: a date inside the period is taken.
TEST_F(TransformScreen, MenuEntryTakesAnInvoiceDateInsideThePeriod) {
  threeNotes();
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->text("3103" + std::to_string(kYear));
  backend->key(key::kEnter);
  backend->key(key::kF10);    // the form
  backend->key(key::kF10);    // the list: every note ticked
  backend->key(key::kEnter);  // the closing message
  backend->key(key::kEsc);    // the form again
  call("M_PRG6121");
  EXPECT_FALSE(sawText("Valore errato"));
  openAll();
  EXPECT_EQ(magHeadDescr("V ", "000001"), "S 000001+S 000002");
  EXPECT_EQ(stored("V ", "000001", day(3, 31)).size(), 3u);
  expectSoundBooks();
}

TEST_F(TransformScreen, UntickedNoteStaysSuspended) {
  threeNotes();
  PrivateScope scope(rt);
  declareRun(scope, "S");
  backend->key(key::kEnter);  // untick the first note
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the closing message
  EXPECT_TRUE(ok("TRASFORMADOC"));
  EXPECT_EQ(magRows("S ", "000001").size(), 3u);
  EXPECT_EQ(magHeadDescr("V ", "000001"), "S 000002");
  EXPECT_EQ(magHeadDescr("V ", "000002"), "S 000003");
  EXPECT_EQ(rt.service<Variables>().value("MNDOC").textCopy(), "000003");
  expectSoundBooks();
}

TEST_F(TransformScreen, EscLeavesEverythingAsItWas) {
  threeNotes();
  const std::string before = ledgerBytes();
  PrivateScope scope(rt);
  declareRun(scope, "S");
  backend->key(key::kEsc);
  EXPECT_FALSE(ok("TRASFORMADOC"));
  EXPECT_EQ(ledgerBytes(), before);
}

TEST_F(TransformScreen, NoSuspendedNotesIsSaid) {
  PrivateScope scope(rt);
  declareRun(scope, "S");
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("TRASFORMADOC"));
  EXPECT_TRUE(sawText("Non esistono bolle sospese"));
}

}  // namespace
}  // namespace kob::warehouse::test
