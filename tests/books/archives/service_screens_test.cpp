// The service items as a person drives them: the rebuild of the tables and
// its refusals, the forced update check, and the importers started by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/archives/service_screens.h"
#include "platform/console/keys.h"
#include "platform/lang/program_exit.h"
#include "tests/books/archives/company_folders_fixture.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::archives::test {
namespace {

namespace fs = std::filesystem;

// Adds nothing to CompanyFoldersTest; each test uses its runtime, its folders, the queued keys and
// the shown-text checks as they are.
class ServiceScreensTest : public CompanyFoldersTest {};

// What the stand-ins were given and answer.
std::vector<Value> updateArgs;
// Read by updateStandIn as the logical it returns; each PRG54 test sets it before the call it
// drives.
bool updateStarted = false;
// Counts the calls of importerStandIn; the test sets it back to 0 just before the run it counts.
int importerRuns = 0;

// Registered as TESTFORUPDATE: keeps its first two arguments in updateArgs and answers
// updateStarted, so the test chooses whether PRG54 sees an update that started.
Value updateStandIn(Runtime&, Args& a) {
  updateArgs = {a[0], a[1]};
  return Value::logical(updateStarted);
}

// Registered as GETPS: counts each call and returns an empty Value.
Value importerStandIn(Runtime&, Args&) {
  ++importerRuns;
  return Value();
}

// tab001.cdx is removed so only the rebuild can bring it back; _tmp_x.dbf and keep.dbf check that
// only the temporary-prefixed file is cleared.
TEST_F(ServiceScreensTest, RebuildRecreatesTheIndexAndClearsTheTemporaryFiles) {
  fs::remove(current + "/tab001.cdx");
  std::ofstream(dir + "/_tmp_x.dbf") << "x";
  std::ofstream(dir + "/keep.dbf") << "x";
  // The keys are queued before call("PRG53") and are taken in order by its confirm question and
  // its selection screen.
  type("s");                 // "Confermi ...?"
  backend->key(key::kF5);    // nothing ticked
  backend->key(key::kEnter); // but "Tabelle"
  backend->key(key::kF10);
  call("PRG53");
  EXPECT_TRUE(sawText("ricostruzione degli archivi?"));
  EXPECT_TRUE(fs::exists(current + "/tab001.cdx"));
  // Only the ticked table is rebuilt, so pdc001.dbf is not created by this run.
  EXPECT_FALSE(fs::exists(current + "/pdc001.dbf"));
  EXPECT_FALSE(fs::exists(dir + "/_tmp_x.dbf"));
  EXPECT_TRUE(fs::exists(dir + "/keep.dbf"));
}

// Three refusals in turn: the default No, another runtime holding the users table open, and a user
// whose rights mask lacks the rebuild.
TEST_F(ServiceScreensTest, RebuildRefusals) {
  backend->key(key::kEnter);  // No is the default
  call("PRG53");
  EXPECT_FALSE(sawText("Selezione archivi"));

  Runtime other;
  // This second runtime stays open until closeAll below, so the next case no longer finds the
  // users table held.
  data::test::prepareRuntime(other, current);
  ASSERT_TRUE(users::UserTable::open(other).has_value());
  for (int i = 0; i < 3; ++i) backend->key(key::kEsc);
  call("PRG53");
  EXPECT_FALSE(sawText("Selezione archivi"));
  other.service<dbf::WorkAreas>().closeAll();

  // With this rights mask for user 005, PRG53 shows kNoRightMessage and never reaches the
  // selection.
  addUser("005", "MARIO", 0x0001 << 1);
  state().setCode(rt, "005");
  areas().closeAll();
  backend->key(key::kEnter);
  call("PRG53");
  EXPECT_TRUE(sawText(users::kNoRightMessage));
  EXPECT_FALSE(sawText("Selezione archivi"));
}

TEST_F(ServiceScreensTest, RebuildRowsOfAWarehouseCompany) {
  // A warehouse company gets 6 more rows (29 against 23); among them com and the next row start
  // unticked, while the last row, ecc, is ticked and has no label.
  EXPECT_EQ(rebuildRows(false).size(), 23u);
  const auto rows = rebuildRows(true);
  ASSERT_EQ(rows.size(), 29u);
  EXPECT_EQ(rows[19].table, "com");
  EXPECT_FALSE(rows[19].ticked);
  EXPECT_FALSE(rows[20].ticked);
  EXPECT_EQ(rows[21].label, "Articoli");
  EXPECT_EQ(rows.back().table, "ecc");
  EXPECT_TRUE(rows.back().ticked);
  EXPECT_TRUE(rows.back().label.empty());
}

TEST_F(ServiceScreensTest, TheForcedUpdateCheckEndsTheProgramOnlyWhenAnUpdateStarted) {
  updateStarted = false;
  rt.functions().add("TESTFORUPDATE", updateStandIn);
  call("PRG54");
  const std::vector<Value> seen = updateArgs;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].asText(), "KOB");
  EXPECT_TRUE(seen[1].asLogical());
  updateStarted = true;
  // With updateStarted true the same call must end the program by throwing ProgramExit.
  EXPECT_THROW(call("PRG54"), ProgramExit);
}

TEST_F(ServiceScreensTest, OnlyTheImportersStartByName) {
  struct Row {
    const char* typed;
    const char* shown;
  } rows[] = {{"UPG33", "Programma UPG33 non previsto"},
              {"PRG514", "Programma PRG514 non previsto"},
              {"GETPN", "Recupero GETPN: funzione non ancora disponibile."}};
  // Each name is typed, confirmed with F10 and its message acknowledged with Enter; only names
  // that are importers may run.
  for (const Row& r : rows) {
    type(std::string(r.typed) + "\r");
    backend->key(key::kF10);
    backend->key(key::kEnter);
    call("PRG562");
    EXPECT_TRUE(sawText(r.shown)) << r.typed;
  }
  EXPECT_TRUE(fs::exists(current + "/tab001.dbf"));  // PRG514 did not run
  importerRuns = 0;
  rt.functions().add("GETPS", importerStandIn);
  type("getps\r");
  backend->key(key::kF10);
  call("PRG562");
  EXPECT_EQ(importerRuns, 1);
  // importerNamed trims and upper-cases its input and gives "" for a name that is not an importer.
  EXPECT_EQ(importerNamed("upg33"), "");
  EXPECT_EQ(importerNamed(" krevonew "), "KREVONEW");
}

}  // namespace
}  // namespace kob::archives::test
