// Month freezing: the progressives of a frozen month, freezing twice,
// opening and freezing again, the imbalance refusal, the flags and the
// frozen-month test of the editors.
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "books/journal/month_freeze.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::journal::test {
namespace {

class Freeze : public JournalTest {
 protected:
  // The supervisor code lets the freezing programs run.
  void SetUp() override {
    // The supervisor holds the right of the freezing screen.
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
    openJournal();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("*prg")}));
  }
  // The records of `prg` as text lines, in order 1.
  std::vector<std::string> progressives() {
    std::vector<std::string> out;
    dbf::WorkArea& p = area("prg");
    // Order 1 gives a fixed sequence for the comparisons.
    p.setOrder(1);
    for (p.goTop(); !p.eof(); p.skip(1))
      out.push_back(p.text("CONTIP") + p.text("CODICE") + p.text("SCONTO") + p.text("MESE") + " " +
                    money(p.get(p.fieldPos("ADARE") - 1).asNumber()) + " " +
                    money(p.get(p.fieldPos("AAVERE") - 1).asNumber()) + " " +
                    money(p.get(p.fieldPos("DARE") - 1).asNumber()) + " " +
                    money(p.get(p.fieldPos("AVERE") - 1).asNumber()));
    return out;
  }
  bool freeze(const char* month) {
    select("prg");
    return ok("CONGELA", {txt(month), yes(false)});
  }
  // Reads the flags through a freshly opened tabe, with "" when there is no flag record. All areas
  // are then closed, so the next screen run reopens its own.
  std::string MonthFreezeFlags() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    std::string f = MonthFreeze::flags(rt).value_or("");
    areas().closeAll();
    return f;
  }
  // The 12 characters go into DESCR of the tabe record "G000", one per month from January. This
  // test file treats "S" or "s" as frozen; FrozenMonthTest shows that the document class also
  // decides.
  void setFlags(const std::string& flags) {
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("G000"), false, false) && t.found());
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos("DESCR") - 1, txt(flags));
    t.commit();
    t.unlock(0);
  }
};

TEST_F(Freeze, ProgressivesOfAMonth) {
  saveNew("P ", day(3, 1), {{"G", "100104", "D", 100}, {"G", "160201", "A", 100}});
  saveNew("BA", day(3, 2), {{"G", "100104", "D", 5.5}, {"G", "160201", "A", 5.5}});
  saveNew("BC", day(3, 3), {{"G", "100104", "D", 7}, {"G", "160201", "A", 7}});
  saveNew("P ", day(4, 1), {{"G", "100104", "D", 1}, {"G", "160201", "A", 1}});
  ASSERT_TRUE(freeze("03"));
  // March's DARE 105.50 is the P document's 100 plus the BA's 5.50, and that 5.50 also shows in
  // ADARE. The BC document's 7 and the April row appear nowhere. The R000000 line holds the
  // month's totals, 105.50 on each side.
  EXPECT_EQ(progressives(), (std::vector<std::string>{"G100104      03 5.50 0.00 105.50 0.00",
                                                      "G160201      03 0.00 5.50 0.00 105.50",
                                                      "R000000      03 0.00 0.00 105.50 105.50"}));
  const auto once = progressives();
  ASSERT_TRUE(freeze("03"));  // twice gives the same records
  EXPECT_EQ(progressives(), once);
  select("prg");
  // DELGELATO removes the month's progressives, so the month can be frozen again from the rows.
  EXPECT_TRUE(ok("DELGELATO", {txt("03")}));
  EXPECT_TRUE(progressives().empty());
  ASSERT_TRUE(freeze("03"));  // opened and frozen again
  EXPECT_EQ(progressives(), once);
  ASSERT_TRUE(freeze("05"));  // a month without rows balances at 0
  EXPECT_EQ(progressives().back(), "R000000      05 0.00 0.00 0.00 0.00");
  // March and May, the two months frozen above, are flagged before the books checker runs.
  setFlags("NNSNSNNNNNNN");
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(Freeze, UnbalancedMonthStaysOpenWithoutProgressives) {
  saveNew("P ", day(2, 1), {{"G", "100104", "D", 10}, {"G", "160201", "A", 10}});
  // A row written around the save: the month no longer balances.
  dbf::WorkArea& m = area("mov");
  m.goTop();
  ASSERT_TRUE(m.lockRecord(m.recno(), false));
  // Debit becomes 10.01 against a credit of 10, so February is 0.01 off.
  m.put(m.fieldPos("DARE") - 1, num(10.01));
  m.commit();
  m.unlock(0);
  // CONG holds one flag per month. A refused freeze sets its own month back to "N", here index 1
  // for February; the Enter answers the refusal box.
  rt.service<Variables>().setPublic("CONG", Value::array(std::vector<Value>(12, txt("S"))));
  backend->key(key::kEnter);
  EXPECT_FALSE(freeze("02"));
  EXPECT_TRUE(sawText("Congelamento impossibile:"));
  EXPECT_TRUE(sawText("Sbilancio :="));
  EXPECT_TRUE(progressives().empty());
  EXPECT_EQ(rt.service<Variables>().find("CONG")->asArray()->items[1].textCopy(), "N");
}

TEST_F(Freeze, FrozenMonthTest) {
  struct Case {
    std::string flags;
    std::string cls;
    int month;
    bool frozen;
  };
  // "S" freezes March for class P, lower-case "s" freezes it for class V, and class F is not
  // stopped by "S". April's "N" leaves April open.
  const Case cases[] = {
      {"NNNNNNNNNNNN", "P", 3, false}, {"NNSNNNNNNNNN", "P", 3, true}, {"NNsNNNNNNNNN", "V", 3, true},
      {"NNSNNNNNNNNN", "F", 3, false}, {"NNSNNNNNNNNN", "P", 4, false},
  };
  for (const Case& c : cases) {
    setFlags(c.flags);
    rt.service<Variables>().setPublic("MCLASDOC", txt(c.cls));
    EXPECT_EQ(ok("DOCGELATO", {num(c.month)}), c.frozen) << c.flags << " " << c.cls << " " << c.month;
  }
  // Without the flag record every month counts as frozen; CREAMESI makes it.
  dbf::WorkArea& t = area("tabe");
  t.setOrder(1);
  ASSERT_TRUE(t.seek(txt("G000"), false, false) && t.found());
  ASSERT_TRUE(t.lockRecord(t.recno(), false));
  // The flag record is marked deleted so that it is no longer found.
  t.setDeleted(true);
  t.commit();
  t.unlock(0);
  rt.service<Variables>().setPublic("MCLASDOC", txt("P"));
  EXPECT_TRUE(ok("DOCGELATO", {num(1)}));
  select("tabe");
  EXPECT_TRUE(ok("CREAMESI"));
  EXPECT_FALSE(ok("DOCGELATO", {num(1)}));
  // CREAMESI writes every month open, the same string as kOpenFlags.
  EXPECT_EQ(MonthFreeze::flags(rt), std::string(MonthFreeze::kOpenFlags));
}

TEST_F(Freeze, EditorRefusesANewDocumentOfAFrozenMonth) {
  setFlags("SNNNNNNNNNNN");
  // January is frozen, so a new January document is refused on entry and writes no rows. The Enter
  // answers the message.
  newDocument("P ", "000001", day(1, 15));
  backend->key(key::kEnter);
  call("GSTPNOTA");
  EXPECT_TRUE(sawText("Mese congelato"));
  EXPECT_EQ(stored("P ", "000001", day(1, 15)).size(), 0u);
}

// The freezing screen: March typed "S" and confirmed with F10 is frozen, its
// total shown next time; typed "N" again it is opened.
TEST_F(Freeze, ScreenFreezesAndOpensAMonth) {
  saveNew("P ", day(3, 1), {{"G", "100104", "D", 12.5}, {"G", "160201", "A", 12.5}});
  areas().closeAll();
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("gelato"));
  // The keys are queued before the screen runs: two Enters step past January and February, "S" is
  // typed on March and F10 confirms.
  backend->keys({key::kEnter, key::kEnter});
  backend->text("S");
  backend->key(key::kF10);
  call("PRG135");
  EXPECT_EQ(MonthFreezeFlags(), "NNSNNNNNNNNN");
  backend->keys({key::kEnter, key::kEnter});
  backend->text("N");
  backend->key(key::kF10);
  call("PRG135");
  EXPECT_EQ(MonthFreezeFlags(), "NNNNNNNNNNNN");
  expectSoundBooks();
}

TEST_F(Freeze, ArrayToText) {
  // The letters are joined in order and their case is kept.
  EXPECT_EQ(call("ARRTOSTR", {Value::array({txt("S"), txt("N"), txt("s")})}).textCopy(), "SNs");
}

}  // namespace
}  // namespace kob::journal::test
