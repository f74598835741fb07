// Every long run of the year's end leaves the screen as it found it: the
// wait window it shows while it works is gone however the run ends. Each
// row opens one run through the headless console, answers its questions
// as a user does and compares the screen with the one before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "books/balance/balance_module.h"
#include "books/yearend/yearend_module.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "tests/books/assets/assets_fixture.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::assets::test {
namespace {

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
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
    select("prg");
  }
};

struct LongRun {
  const char* name;
  std::function<void()> run;
};

TEST_F(WaitWindows, NoWaitWindowIsLeftOnTheScreen) {
  addAsset({.code = "000001", .entry = day(7, 1)});
  addAsset({.code = "000002", .entry = Date::fromYmd(2020, 1, 1), .previousFund = 9500});
  const std::vector<LongRun> runs = {
      {"memorizzazione di un documento",
       [this] {
         openJournal();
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
         backend->keys({key::kF5, key::kEnter, key::kF10});
         backend->key(key::kF10);
         backend->text("SS");
         EXPECT_TRUE(ok("KOB_ASSEST"));
       }},
      {"congelamento del mese",
       [this] {
         openProgressives();
         EXPECT_TRUE(ok("CONGELA", {txt("05"), yes(true)}));
         setCode("G000", "DESCR", "NNNNSNNNNNNN");
         areas().closeAll();
       }},
      {"bilancio di verifica",
       [this] {
         openProgressives();
         EXPECT_TRUE(ok("SITUAZIONECONTABILE", {Value::date(day(1, 1)), Value::date(day(12, 31)), txt("N")}));
         areas().closeAll();
       }},
  };
  rt.service<Console>().screen().write(0, 0, "KOB - prima di ogni elaborazione", 0x07);
  for (const LongRun& r : runs) {
    SCOPED_TRACE(r.name);
    backend->clearScript();
    const std::string before = screenText();
    try {
      r.run();
    } catch (const InputExhausted& e) {
      FAIL() << e.screenDump();
    }
    EXPECT_EQ(backend->scriptLeft(), 0u) << "every answer is taken";
    EXPECT_EQ(screenText(), before);
  }
  EXPECT_GT(zaHeads("000001"), 0);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::assets::test
