// The depreciation run through KOB_AMMCIV as the user answers it: the
// year's quotas, the asset's year-end values, the documents ZA 000001 and
// 000002, running again over them, a journal held by another workstation
// and a frozen December.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "assets_fixture.h"
#include "books/journal/month_freeze.h"
#include "platform/console/keys.h"
#include "tests/support/journal_conditions.h"
#include "tests/vorlan/data/data_worker.h"
#include "vorlan/data/lock_pause.h"

namespace kob::assets::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

class DepreciationRun : public AssetsTest {
 protected:
  // Four assets in two categories: one bought this year (1 July), one with
  // 9,500.00 depreciated before, one at 15 % since 2022, one disposed on
  // 31 March.
  void fourAssets() {
    addAsset({.code = "000001", .entry = day(7, 1)});
    addAsset({.code = "000002", .entry = Date::fromYmd(2020, 1, 1), .previousFund = 9500});
    addAsset({.code = "000003", .category = "003", .entry = Date::fromYmd(2022, 1, 1), .previousFund = 4500});
    addAsset({.code = "000004",
              .category = "003",
              .entry = Date::fromYmd(2020, 1, 1),
              .disposal = day(3, 31),
              .previousFund = 6000});
  }
  // The invariants of every asset after a run.
  void expectInvariants(const std::vector<std::string>& codes) {
    for (const std::string& c : codes) {
      const Cents valammf = Cents::of(assetField(c, "VALAMMF"));
      const Cents fondoff = Cents::of(assetField(c, "FONDOFF"));
      EXPECT_LE(fondoff, valammf) << c;
      EXPECT_GE(Cents::of(assetField(c, "VALCONF")), Cents()) << c;
      Cents sum;
      for (int y = kYear - 10; y <= kYear; ++y)
        for (const std::string& q : quotas(y))
          if (q.rfind(c + " ", 0) == 0) {
            const Cents quota = Cents::of(std::atof(q.substr(7).c_str()));
            if (y == kYear) {
              EXPECT_GE(quota, Cents()) << c;  // and at most VALAMMF - F, as FONDOFF <= VALAMMF
            }
            sum += quota;
          }
      EXPECT_EQ(sum, fondoff) << c;
    }
  }
};

TEST_F(DepreciationRun, QuotasAndDocumentsOfTheYear) {
  fourAssets();
  runAt(day(12, 31), "S");
  EXPECT_EQ(quotas(kYear),
            (std::vector<std::string>{"000001 1008.22", "000002 500.00", "000003 1500.00", "000004 365.75"}));
  EXPECT_DOUBLE_EQ(assetField("000004", "FONDOFFD"), 6365.75);
  EXPECT_DOUBLE_EQ(assetField("000004", "STORICOD"), 10000);
  EXPECT_DOUBLE_EQ(assetField("000001", "STORICOD"), 0);
  EXPECT_DOUBLE_EQ(assetField("000002", "VALCONF"), 0);
  EXPECT_EQ(za("000001", day(12, 31)), (std::vector<std::string>{"A G 680203 1865.75 0.00", "R G 050203 0.00 1865.75",
                                                                 "R G 680206 1508.22 0.00", "R G 050206 0.00 1508.22"}));
  EXPECT_EQ(za("000002", day(12, 31)),
            (std::vector<std::string>{"A G 030702 10000.00 0.00", "R G 039901 0.00 10000.00"}));
  expectInvariants({"000001", "000002", "000003", "000004"});
  expectSoundBooks();
}

TEST_F(DepreciationRun, NoLeavesQuotasWithoutDocuments) {
  fourAssets();
  runAt(day(12, 31), "N");
  EXPECT_EQ(quotas(kYear).size(), 4u);
  EXPECT_EQ(zaHeads("000001") + zaHeads("000002"), 0);
}

TEST_F(DepreciationRun, RunningTwiceLeavesOneCopyOfEachDocument) {
  fourAssets();
  runAt(day(12, 31), "S");
  runAt(day(12, 31), "SS");
  EXPECT_TRUE(sawText("Scritture di ammortamento"));
  EXPECT_EQ(zaHeads("000001"), 1);
  EXPECT_EQ(zaHeads("000002"), 1);
  EXPECT_EQ(quotas(kYear).size(), 4u);
  expectInvariants({"000001", "000002", "000003", "000004"});
  expectSoundBooks();
}

// A run at 30 June replaced by one at 31 December: the documents of the
// first date go, those of the second stay.
TEST_F(DepreciationRun, ALaterRunReplacesTheDocumentsOfAnEarlierDate) {
  fourAssets();
  runAt(day(6, 30), "S");
  EXPECT_EQ(za("000002", day(6, 30)).size(), 2u);
  runAt(day(12, 31), "SS");
  EXPECT_TRUE(za("000002", day(6, 30)).empty());
  EXPECT_TRUE(za("000001", day(6, 30)).empty());
  EXPECT_EQ(zaHeads("000001"), 1);
  EXPECT_EQ(zaHeads("000002"), 1);
  expectSoundBooks();
}

// Only an asset bought this year with nothing to depreciate: 000002 alone,
// the user told there are no quotas; again with Yes, still one 000002.
TEST_F(DepreciationRun, RunWithoutQuotasTwiceLeavesOneTransfer) {
  addAsset({.code = "000001", .cost = 1000, .depreciable = 0, .entry = day(2, 1)});
  backend->keys({'S', key::kEnter});
  call("KOB_AMMCIV", {Value::date(day(12, 31))});
  EXPECT_TRUE(sawText("Non trovati ammortamenti nell'esercizio corrente"));
  backend->keys({'S', 'S', key::kEnter});
  call("KOB_AMMCIV", {Value::date(day(12, 31))});
  EXPECT_EQ(zaHeads("000002"), 1);
  EXPECT_EQ(zaHeads("000001"), 0);
  expectSoundBooks();
}

TEST_F(DepreciationRun, MissingTransitAccountStopsBeforeAnyQuota) {
  fourAssets();
  setCode("U026", "FILLER", "");
  backend->key(key::kEnter);
  call("KOB_AMMCIV", {Value::date(day(12, 31))});
  EXPECT_TRUE(sawText("BENI STRUMENTALI"));
  EXPECT_TRUE(quotas(kYear).empty());
}

// Without a date the form asks it: 30 June gives 181 days.
TEST_F(DepreciationRun, FormDateSpreadsOverTheWholeYear) {
  addAsset({.code = "000001", .entry = Date::fromYmd(2020, 1, 1)});
  backend->text("30062026");
  backend->keys({key::kF10, 'N'});
  call("KOB_AMMCIV");
  EXPECT_EQ(quotas(kYear), (std::vector<std::string>{"000001 991.78"}));
}

// A run again over the quotas of an earlier one: each quota follows the
// new date, an asset fully depreciated since keeps none, and a quota of an
// asset that is gone does not stay.
TEST_F(DepreciationRun, RunAgainLeavesTheQuotasOfTheLastRunOnly) {
  addAsset({.code = "000001", .entry = Date::fromYmd(2020, 1, 1)});
  addAsset({.code = "000002", .entry = Date::fromYmd(2020, 1, 1)});
  addQuota("000099", kYear, 123);
  runAt(day(6, 30), "N");  // a date given: its own days are the year
  EXPECT_EQ(quotas(kYear), (std::vector<std::string>{"000001 2000.00", "000002 2000.00"}));
  addQuota("000002", kYear - 1, 10000);
  runAt(day(12, 31), "N");
  EXPECT_EQ(quotas(kYear), (std::vector<std::string>{"000001 2000.00"}));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("sfa")}));
  dbf::WorkArea& sfa = area("sfa");
  sfa.setOrder(1);
  ASSERT_TRUE(sfa.seek(txt("000001" + std::to_string(kYear)), false, false) && sfa.found());
  EXPECT_EQ(sfa.date("DATA"), day(12, 31));  // the same amount, dated by the last run
  areas().closeAll();
  EXPECT_DOUBLE_EQ(assetField("000002", "FONDOFF"), 10000);
  EXPECT_DOUBLE_EQ(assetField("000002", "VALCONF"), 0);
  expectInvariants({"000001", "000002"});
}

class AssetsWorker : public AssetsTest {};

// The other workstation: holds a row of the journal until told to let go.
TEST_F(AssetsWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the two-workstation tests only";
  const std::string d = shared;
  rt.settings().defaultPath = d;
  rt.service<data::LockPause>().setRealTime(true);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  dbf::WorkArea& m = area("mov");
  ASSERT_TRUE(m.lockRecord(1, false));
  std::ofstream(d + "/ready").put('1');
  ASSERT_TRUE(waitForMarker(d + "/release"));
}

TEST_F(DepreciationRun, JournalHeldElsewhereWritesNothingToIt) {
  fourAssets();
  openJournal();
  saveNew("P ", day(5, 1), {{"G", "100104", "D", 12.5}, {"G", "160201", "A", 12.5}});
  areas().closeAll();
  Worker other("holdmov", dir, "AssetsWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  backend->keys({'S', key::kEnter});
  call("KOB_AMMCIV", {Value::date(day(12, 31))});
  EXPECT_TRUE(sawText("Scritture non generate."));
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  EXPECT_EQ(zaHeads("000001") + zaHeads("000002"), 0);
  expectSoundBooks();
}

// December frozen before the run: the documents reach its progressives,
// and the checker finds them equal to the rows.
TEST_F(DepreciationRun, FrozenDecemberProgressivesFollowTheDocuments) {
  fourAssets();
  openJournal();
  saveNew("P ", day(12, 1), {{"G", "100104", "D", 12.5}, {"G", "160201", "A", 12.5}});
  ASSERT_TRUE(ok("NETAPRFILE", {txt("prg")}));
  select("prg");
  ASSERT_TRUE(ok("CONGELA", {txt("12"), yes(false)}));
  setCode("G000", "DESCR", "NNNNNNNNNNNS");
  areas().closeAll();
  runAt(day(12, 31), "S");
  EXPECT_EQ(zaHeads("000001"), 1);
  expectSoundBooks();
  runAt(day(12, 31), "SS");
  EXPECT_EQ(zaHeads("000001"), 1);
  expectSoundBooks();
}

// Once the year's closing exists, the run changes neither the quotas nor
// the journal: every file of the company stays as it was.
TEST_F(DepreciationRun, AClosedYearRefusesTheRunAndKeepsEveryFile) {
  fourAssets();
  runAt(day(12, 31), "S");
  ASSERT_EQ(zaHeads("000001"), 1);
  kob::testing::closeYear(rt, kYear, "100104");
  areas().closeAll();
  auto files = [this] {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.is_regular_file()) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
      }
    return out;
  };
  // A new asset after the closing: a run would raise the year's depreciation.
  addAsset({.code = "000005", .entry = day(9, 1)});
  areas().closeAll();
  const auto before = files();
  backend->keys({key::kEnter});
  call("KOB_AMMCIV", {Value::date(day(12, 31))});
  EXPECT_TRUE(sawText("L'anno 2026 \xC3\xA8 chiuso: le scritture di chiusura sono gi\xC3\xA0 registrate"));
  EXPECT_EQ(files(), before);
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::assets::test
