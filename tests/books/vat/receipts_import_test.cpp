// The import of daily closures: the day documents and the month's sales
// document checked by hand, a second run of the same zip adding nothing,
// two runs both kept in the month's document, closures of another merchant,
// month or year skipped, a frozen month refused, an entry named "../" only
// a name, the report's lines; the checker of the books after every import.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/books/vat/receipts_fixture.h"
#include "tests/support/workstation.h"

namespace kob::vat::test {
namespace {

// Both closures of 2 March are built once, from the fixture's closure builders, and shared by
// every test below.
const std::string kFirst = kFirstClosure();
const std::string kSecond = kSecondClosure();
// A third closure, of 5 March: 200.00 at 22% with 44.00 of tax, progressive "3".
const std::string kThird = closureFile(kVat, "2026-03-05T20:00:00", summary("22.00", "44.00", "200.00"), "3");

const ZipFiles kThree = {{"c1.xml", kFirst}, {"c2.xml", kSecond}, {"c3.xml", kThird}};

// The month's sales document summed over all three closures: the 22% row is 100.00 + 200.00 =
// 300.00 with 22.00 + 44.00 = 66.00 of tax; the VAT account gets 5.00 + 66.00 = 71.00; the head is
// 50 + 5 + 300 + 66 + 20 = 441.00. The N4 amount carries the code "E04", which the import's nature
// mapping gives it.
const std::vector<std::string> kMonthRows = {
    "V A C 000015        441.00 0.00 [     ] 0.00",
    "V J G 400101 001234 0.00 50.00 [ 10  ] 5.00",
    "V J G 400101 001234 0.00 300.00 [ 22  ] 66.00",
    "V J G 400101 001234 0.00 20.00 [E04  ] 0.00",
    "V R G 360101        0.00 71.00 [     ] 0.00"};

TEST_F(ReceiptsTest, ThreeClosuresGiveTheDayDocumentsAndTheMonthsSales) {
  const ReceiptsResult r = import(kThree);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.counts.found, 3);
  EXPECT_EQ(r.counts.processed, 3);
  // The day document of 2 March holds one cash row for each closure: 100 + 22 = 122.00 and 50 + 5
  // + 20 = 75.00, with a head of 197.00.
  EXPECT_EQ(rows("PX", "000061", day(3, 2)),
            (std::vector<std::string>{"P A C 000015        0.00 197.00 [     ] 0.00",
                                      "P R G 160201 001234 122.00 0.00 [     ] 0.00",
                                      "P R G 160201 001234 75.00 0.00 [     ] 0.00"}));
  // The 5 March document holds only the third closure: 200 + 44 = 244.00.
  EXPECT_EQ(rows("PX", "000064", day(3, 5)),
            (std::vector<std::string>{"P A C 000015        0.00 244.00 [     ] 0.00",
                                      "P R G 160201 001234 244.00 0.00 [     ] 0.00"}));
  EXPECT_EQ(rows("VX", "000003", day(3, 31)), kMonthRows);
  areas().closeAll();
  expectSoundBooks();
}

// A second run over the same zip counts every closure as already imported, and the rows stay
// exactly as the first run left them.
TEST_F(ReceiptsTest, TheSameZipAgainAddsNothing) {
  ASSERT_TRUE(import(kThree).ok());
  const ReceiptsResult again = import(kThree);
  ASSERT_TRUE(again.ok()) << again.message;
  EXPECT_EQ(again.counts.already, 3);
  EXPECT_EQ(again.counts.processed, 0);
  // Still three rows, not six.
  EXPECT_EQ(rows("PX", "000061", day(3, 2)).size(), 3u);
  EXPECT_EQ(rows("VX", "000003", day(3, 31)), kMonthRows);
  areas().closeAll();
  expectSoundBooks();
}

// The second run adds to the month's sales document rather than replacing it, so the rows match
// those of a single run over all three closures.
TEST_F(ReceiptsTest, TwoRunsBothStayInTheMonthsSales) {
  ASSERT_TRUE(import({{"c1.xml", kFirst}}).ok());
  areas().closeAll();
  expectSoundBooks();
  const ReceiptsResult second = import({{"c2.xml", kSecond}, {"c3.xml", kThird}});
  ASSERT_TRUE(second.ok()) << second.message;
  EXPECT_EQ(second.counts.processed, 2);
  EXPECT_EQ(rows("VX", "000003", day(3, 31)), kMonthRows);
  EXPECT_EQ(rows("PX", "000061", day(3, 2)).front(), "P A C 000015        0.00 197.00 [     ] 0.00");
  areas().closeAll();
  expectSoundBooks();
}

// Among these entries, "leggimi.txt" is not one of the five found. Of those found, April and 2025
// count as other month (2), the closure with zero amount and tax counts as zero, and the unclosed
// XML is the single one discarded.
TEST_F(ReceiptsTest, OtherMerchantMonthOrYearAreSkipped) {
  const ReceiptsResult r = import({{"a.xml", closureFile("09876543210", "2026-03-02T12:00:00", summary("22.00", "22.00", "100.00"), "4")},
                                   {"b.xml", closureFile(kVat, "2026-04-02T12:00:00", summary("22.00", "22.00", "100.00"), "5")},
                                   {"c.xml", closureFile(kVat, "2025-03-02T12:00:00", summary("22.00", "22.00", "100.00"), "6")},
                                   {"d.xml", closureFile(kVat, "2026-03-03T12:00:00", summary("22.00", "0.00", "0.00"), "7")},
                                   {"e.xml", "<non chiuso"},
                                   {"leggimi.txt", "testo"}});
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.counts.found, 5);
  EXPECT_EQ(r.counts.otherMerchant, 1);
  EXPECT_EQ(r.counts.otherMonth, 2);
  EXPECT_EQ(r.counts.zero, 1);
  EXPECT_EQ(r.counts.processed, 0);
  EXPECT_EQ(r.counts.discarded(), 1);
  EXPECT_TRUE(rows("VX", "000003", day(3, 31)).empty());
  EXPECT_EQ(ReceiptsImport::report(r.counts),
            "   5 file di trasmissione presenti nel file compresso\n"
            "   1 file con partita IVA esercente diversa da quella dell'azienda\n"
            "   2 file di trasmissione non riguardanti il mese di elaborazione\n"
            "   1 file di trasmissione contenenti solo righe con ammontare ed imposta pari a zero\n"
            "   0 file di trasmissione processati ed inseriti nel file dei movimenti contabili\n"
            "   1 file di trasmissione contenenti anomalie e scartati durante l'acquisizione");
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(ReceiptsTest, AFrozenMonthIsRefusedAndNothingIsWritten) {
  // With this code set on "G000", the import refuses the month with a message containing
  // "congelato" and writes neither the day nor the month documents.
  setCode("G000", "NNSNNNNNNNNN", "");
  const ReceiptsResult r = import(kThree);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message.find("congelato"), std::string::npos) << r.message;
  EXPECT_TRUE(rows("PX", "000061", day(3, 2)).empty());
  EXPECT_TRUE(rows("VX", "000003", day(3, 31)).empty());
}

TEST_F(ReceiptsTest, AnEntryNamedUpwardsWritesNoFile) {
  // Entry names climbing with "../" are read as plain names. No file appears above or inside the
  // test folder, and both closures are still imported.
  const ReceiptsResult r = import({{"../fuori.xml", kFirst}, {"../../x/../c3.xml", kThird}});
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "fuori.xml"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / "fuori.xml"));
  EXPECT_EQ(r.counts.processed, 2);
  areas().closeAll();
  expectSoundBooks();
}

// The second workstation's side: holds the journal of the folder it is
// given (a file lock on `mov`) until the first workstation is done.
class ReceiptsMovHolder : public ReceiptsTest {};

// This test only runs when the two-workstation test starts it with the folder in KOB_MOV_HOLD. It
// locks the journal there, signals "held", and keeps the lock until "done" appears.
TEST_F(ReceiptsMovHolder, Run) {
  const char* folder = std::getenv("KOB_MOV_HOLD");
  if (!folder) GTEST_SKIP() << "started by the two-workstation test only";
  rt.settings().defaultPath = folder;
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  ASSERT_TRUE(area("mov").lockFile());
  kob::testing::touchFile(std::string(folder) + "/held");
  ASSERT_TRUE(kob::testing::waitForFile(std::string(folder) + "/done"));
}

// A day document that cannot be written leaves nothing of itself and its
// file is counted among those set aside; once the journal is free again the
// same zip writes them all.
TEST_F(ReceiptsTest, AClosureThatCannotBeWrittenIsSetAside) {
  // The holder process gets this fixture's data path, and the import is run only after it signals
  // that the journal is locked.
  kob::testing::Workstation holder("ReceiptsMovHolder.Run", {"KOB_MOV_HOLD=" + rt.settings().defaultPath},
                                   dir + "/holder.log");
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(holder.waitFor(dir + "/held")) << holder.log();
  const ReceiptsResult held = import(kThree);
  EXPECT_TRUE(rows("PX", "000061", day(3, 2)).empty());
  EXPECT_TRUE(rows("VX", "000003", day(3, 31)).empty());
  // The areas are closed before signalling "done", so that the holder can finish and the later
  // import opens the journal afresh.
  areas().closeAll();
  kob::testing::touchFile(dir + "/done");
  EXPECT_EQ(holder.join(), 0) << holder.log();
  EXPECT_EQ(held.counts.processed, 0);
  // All three closures are set aside, and the report says so.
  EXPECT_EQ(held.counts.discarded(), 3);
  EXPECT_NE(ReceiptsImport::report(held.counts).find("   3 file di trasmissione contenenti anomalie e scartati"),
            std::string::npos);
  expectSoundBooks();
  // With the lock released, the same zip imports all three closures and gives the full month
  // document.
  const ReceiptsResult free = import(kThree);
  ASSERT_TRUE(free.ok()) << free.message;
  EXPECT_EQ(free.counts.processed, 3);
  EXPECT_EQ(rows("VX", "000003", day(3, 31)), kMonthRows);
  areas().closeAll();
  expectSoundBooks();
}

// Bytes that start like a zip but are damaged give a problem and no entries.
TEST_F(ReceiptsTest, ADamagedArchiveIsSaid) {
  const ZipRead zip = ZipEntries::read("PK\x03\x04 non un archivio");
  EXPECT_FALSE(zip.problem.empty());
  EXPECT_TRUE(zip.entries.empty());
}

}  // namespace
}  // namespace kob::vat::test
