// Every long run of the year's end leaves the screen as it found it: the
// wait window it shows while it works is gone however the run ends. Each
// row opens one run through the headless console, answers its questions
// as a user does (No or Esc half-way where the run asks something) and compares
// the screen with the one before: the document save, the depreciation,
// the adjusting entries, the month freeze, the trial balance, the closing
// and its deletion, the opening with and without open items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "books/balance/balance_module.h"
#include "books/yearend/yearend_module.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "tests/books/assets/assets_fixture.h"
#include "tests/books/yearend/yearend_fixture.h"
#include "tests/support/long_runs.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::assets::test {
namespace {

// The assets fixture gains the balance and year-end programs and the "datass" form, and the user
// is set to the supervisor code.
class WaitWindows : public AssetsTest {
 protected:
  WaitWindows() {
    balance::registerBalance(rt);
    yearend::registerYearEnd(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("datass"));
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  }
  std::string screenText() { return rt.service<Console>().screen().dumpText(); }
  void openProgressives() {
    // The six tables are opened in one call, and "prg" is left selected for the freeze and the
    // trial balance.
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
    select("prg");
  }
};

using kob::testing::LongRun;

// The two assets give the depreciation runs something to compute: one entered on July 1 of the
// year, one from 2020 with a previous fund of 9500. At the end, zaHeads for "000001" must be above
// zero, so the adjusting run wrote entries rather than only leaving the screen as it was.
TEST_F(WaitWindows, NoWaitWindowIsLeftOnTheScreen) {
  addAsset({.code = "000001", .entry = day(7, 1)});
  addAsset({.code = "000002", .entry = Date::fromYmd(2020, 1, 1), .previousFund = 9500});
  const std::vector<LongRun> runs = {
      {"memorizzazione di un documento",
       [this] {
         openJournal();
         // A balanced document on May 4: 12.50 debit on 100104 and 12.50 credit on 160201.
         saveNew("P ", day(5, 4), {{"G", "100104", "D", 12.5}, {"G", "160201", "A", 12.5}});
         areas().closeAll();
       }},
      {"calcolo ammortamenti senza scritture",
       [this] { runAt(day(12, 31), "N"); }},
      {"calcolo ammortamenti con le scritture",
       [this] { runAt(day(12, 31), "S"); }},
      {"calcolo ammortamenti sulle scritture presenti",
       [this] { runAt(day(12, 31), "SS"); }},
      {"scritture di assestamento: ammortamento",
       [this] {
         // These keys are queued before KOB_ASSEST is started, because the program reads its
         // answers from the backend while it runs.
         backend->keys({key::kF5, key::kEnter, key::kF10});
         backend->key(key::kF10);
         backend->text("SS");
         EXPECT_TRUE(ok("KOB_ASSEST"));
       }},
      {"congelamento del mese",
       [this] {
         openProgressives();
         EXPECT_TRUE(ok("CONGELA", {txt("05"), yes(true)}));
         // After May's freeze, the flag string has S in the fifth place only.
         setCode("G000", "DESCR", "NNNNSNNNNNNN");
         areas().closeAll();
       }},
      {"bilancio di verifica",
       [this] {
         openProgressives();
         // The trial balance covers January 1 to December 31 of the year, with "N" as its third
         // argument.
         EXPECT_TRUE(ok("SITUAZIONECONTABILE", {Value::date(day(1, 1)), Value::date(day(12, 31)), txt("N")}));
         areas().closeAll();
       }},
  };
  // The runs are made in turn, and the screen after each is compared with the screen before it.
  kob::testing::expectNoWindowLeft(rt, *backend, runs);
  EXPECT_GT(zaHeads("000001"), 0);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::assets::test

namespace kob::yearend::test {
namespace {

using kob::testing::LongRun;

class YearEndWaitWindows : public YearEndTest {
 protected:
  YearEndWaitWindows() { rt.service<users::UserState>().setCode(rt, users::kSupervisorCode); }
  // The last letter of code A 900 is S for an opening with open items and N for one by balance.
  void keepOpenItems(bool yes) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    setCode("A", "900", yes ? "   0SS" : "   0SN");
    areas().closeAll();
  }
  // Only rows whose letter is Head are counted, so each document of the type counts once.
  int documents(const char* type, int year) {
    int n = 0;
    for (const books::BookRow& r : data(year).rows) n += r.type == type && r.letter == common::RowLetter::Head;
    return n;
  }
};

// The runs share one set of books, so each expects what the runs before it left behind. No at the
// totals writes no "BC", Yes writes them, and a refused deletion keeps them. The openings that
// follow read the closed 2025.
TEST_F(YearEndWaitWindows, NoWindowIsLeftByTheClosingAndTheOpening) {
  fixtureYear();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  const std::vector<LongRun> runs = {
      {"bilancio di chiusura, No sul riepilogo dei totali",
       [this] {
         // "n" and Enter answer No at the totals summary. PRG243 still ends ok but writes no "BC"
         // document.
         backend->text("n");
         backend->key(key::kEnter);
         EXPECT_TRUE(ok("PRG243"));
         EXPECT_EQ(documents("BC", 2025), 0);
       }},
      {"bilancio di chiusura",
       [this] {
         backend->text("s");
         backend->key(key::kEnter);
         EXPECT_TRUE(ok("PRG243"));
         EXPECT_GT(documents("BC", 2025), 0);
       }},
      {"cancella bilancio di chiusura, No alla conferma",
       [this] {
         backend->text("n");
         // No to the confirmation makes PRG244 fail, and the "BC" documents stay.
         EXPECT_FALSE(ok("PRG244"));
         EXPECT_GT(documents("BC", 2025), 0);
       }},
      {"bilancio d'apertura senza partite",
       [this] {
         enter(2026);
         keepOpenItems(false);
         backend->keys({key::kEnter, key::kEnter});
         EXPECT_TRUE(ok("PRG241"));
         EXPECT_GT(documents("BA", 2026), 0);
       }},
      {"bilancio d'apertura, No alla domanda di rigenerazione",
       [this] {
         // The "BA" documents from the run before make the opening ask whether to regenerate. "n"
         // keeps them, and the run reports that it did not regenerate.
         backend->text("n");
         backend->keys({key::kEnter, key::kEnter});
         EXPECT_TRUE(ok("PRG241"));
         EXPECT_TRUE(sawText("Apertura contabile non rigenerata:"));
       }},
      {"bilancio d'apertura con le partite",
       [this] {
         // The switch to open items together with "s" to regenerate rewrites the opening in the
         // other mode.
         keepOpenItems(true);
         backend->text("s");
         backend->keys({key::kEnter, key::kEnter});
         EXPECT_TRUE(ok("PRG241"));
       }},
  };
  kob::testing::expectNoWindowLeft(rt, *backend, runs);
  // Both years must still pass the checker after every run.
  expectClean(2025);
  expectClean(2026);
}

}  // namespace
}  // namespace kob::yearend::test
