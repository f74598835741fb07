// The journal book from its menu entries: the year's entries without
// opening, closing and adjusting ones, the adjusting book with only Z and
// ZA, page numbers following the last page printed, and the counter stored
// only when the user confirms the final print.
#include "books/ledgers/journal_book.h"

#include <gtest/gtest.h>

#include <string>

#include "books/common/code_record.h"
#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

class JournalBookTest : public ControlsTest {
 protected:
  JournalBookTest() : ControlsTest({"libgio", "libgio8"}, {"riporti"}) {}
  void SetUp() override {
    LedgerTest::SetUp();
    pair(day(1, 2), "BA", "APERTURA CONTI", 1000);
    pair(day(1, 5), "P ", "INCASSO CLIENTE", 100);
    row(day(1, 5), "P ", "P", "B", "F", "000001", 20, 4, "RITENUTA");
    pair(day(12, 31), "Z ", "RATEO PASSIVO", 50);
    pair(day(12, 31), "ZA", "AMMORTAMENTO AUTO", 60);
    pair(day(12, 31), "BC", "CHIUSURA CONTI", 70);
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("A900"), false, false) && t.found());
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put("DESCR", txt(" 120SN"));
    ASSERT_TRUE(t.commit());
    areas().closeAll();
  }
  void pair(Date d, const char* type, const char* descr, double amount) {
    row(d, type, "P", "A", "G", "100104", amount, 0, descr);
    row(d, type, "P", "R", "G", "160201", 0, amount, descr);
  }
  // Runs the book of `kind` with numbering on; `confirm` answers the
  // question on the final print. The printed text.
  std::string print(const char* entry, bool confirm) {
    for (int i = 0; i < 4; ++i) backend->key(key::kEnter);
    backend->text("S");  // page numbers
    backend->key(key::kF10);
    chooseTextFile();
    backend->pause(1000);
    confirm ? backend->text("s") : backend->key(key::kEnter);
    backend->pause(1000);
    backend->key(key::kEsc);
    call(entry);
    return shown();
  }
  std::string lastPageSetting() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    const std::string d = common::codeRecordField(rt, "A900", "DESCR").value_or("");
    areas().closeAll();
    return std::string(trimRight(d));
  }
};

TEST_F(JournalBookTest, TheYearsEntriesAndTheStoredPageCounter) {
  const std::string text = print("PRG311", true);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("L I B R O    G I O R N A L E"), std::string::npos) << text;
  EXPECT_NE(text.find("Pag.  121/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("INCASSO CLIENTE"), std::string::npos) << text;
  for (const char* absent : {"APERTURA", "RATEO", "AMMORTAMENTO", "CHIUSURA", "RITENUTA"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 100,00 100,00") << text;
  EXPECT_EQ(lastPageSetting(), " 121SN");
}

TEST_F(JournalBookTest, TheAdjustingBookAndNoFinalPrint) {
  const std::string text = print("PRG313", false);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("RATEO PASSIVO"), std::string::npos) << text;
  EXPECT_NE(text.find("AMMORTAMENTO AUTO"), std::string::npos) << text;
  for (const char* absent : {"APERTURA", "INCASSO", "CHIUSURA"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
  EXPECT_EQ(lastPageSetting(), " 120SN");
}

TEST(JournalBookFilter, KindsOfBook) {
  EXPECT_EQ(journalBookFilter(1), "mov->cdoc$'AVP'.and.!mov->caus$'Z ,BC,BA,ZA'");
  EXPECT_EQ(journalBookFilter(2), "mov->cdoc$'AVP'.and.mov->caus=='BA'");
  EXPECT_EQ(journalBookFilter(3), "mov->cdoc$'AVP'.and.mov->caus$'Z ,ZA'");
  EXPECT_EQ(journalBookFilter(4), "mov->cdoc$'AVP'.and.mov->caus=='BC'");
}

}  // namespace
}  // namespace kob::ledgers::test
