// The stock's long runs leave the screen as they found it: the situation of
// one warehouse (printed, and left with Esc on its form), the stock
// situation with its wait window (the valuation printed or refused), the
// valuation of the whole warehouse, the totals by type and the freeze of a
// month of a warehouse company, each opened from its entry on the headless
// console and answered as a user does.
#include <gtest/gtest.h>

#include "platform/lang/variables.h"
#include "prints_fixture.h"
#include "tests/support/long_runs.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::stock::test {
namespace {

using kob::testing::LongRun;

TEST_F(StockPrintsTest, NoWindowIsLeftByTheStockRuns) {
  rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("gelato"));
  areas().closeAll();
  const std::vector<LongRun> runs = {
      {"situazione di un magazzino in PDF",
       [this] {
         backend->key(key::kF10);                   // warehouse 01, the whole year
         backend->keys({key::kDown, key::kEnter});  // PDF
         call("M_PRG225");
         EXPECT_EQ(opened.size(), 1u);
       }},
      {"situazione di un magazzino, Esc sul modulo",
       [this] {
         backend->key(key::kEsc);
         call("M_PRG225");
         EXPECT_EQ(opened.size(), 1u);
       }},
      {"situazione del magazzino con la valutazione",
       [this] {
         backend->key(key::kEnter);                 // yes, the valuation printed
         backend->keys({key::kDown, key::kEnter});  // PDF
         call("SITUAZIONEMAGAZZINO", {Value::date(day(1, 1)), Value::date(day(12, 31))});
         areas().closeAll();  // as the trial balance that runs it does
         EXPECT_EQ(opened.size(), 2u);
       }},
      {"situazione del magazzino, No alla valutazione",
       [this] {
         backend->text("n");
         call("SITUAZIONEMAGAZZINO", {Value::date(day(1, 1)), Value::date(day(12, 31))});
         areas().closeAll();  // as the trial balance that runs it does
         EXPECT_EQ(opened.size(), 2u);
       }},
      {"valutazione complessiva del magazzino",
       [this] {
         backend->keys({key::kDown, key::kEnter});  // PDF
         call("M_PRG224");
         EXPECT_EQ(opened.size(), 3u);
       }},
      {"totali per causale ed articolo",
       [this] {
         backend->key(key::kF10);
         backend->keys({key::kDown, key::kEnter});
         call("M_PRG24");
         EXPECT_EQ(opened.size(), 4u);
       }},
      {"congelamento di un mese del magazzino",
       [this] {
         rt.service<Variables>().setPublic("MAGA", yes(true));
         backend->keys({key::kEnter, key::kEnter});
         backend->text("S");
         backend->key(key::kF10);
         call("PRG135");
         rt.service<Variables>().setPublic("MAGA", yes(false));
       }},
  };
  kob::testing::expectNoWindowLeft(rt, *backend, runs);
}

}  // namespace
}  // namespace kob::stock::test
