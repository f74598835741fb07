// Each generated document of the year-end is one write: on a company held
// in memory, a write made to fail in the journal leaves no half document
// (the journal's live rows as they were), the message names the step, and
// the checker of the books finds the year sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "tests/books/yearend/yearend_fixture.h"

namespace kob::yearend::test {
namespace {

namespace fs = std::filesystem;

// Root of the in-memory copy, served by the runtime's file system service, where write faults can
// be injected.
constexpr const char* kMemRoot = "mem:dati";

enum class Step { Result, Closing, DeleteClosing, Opening };

// One case per step: its name, which step to run, and the text its failure message must contain.
struct FaultCase {
  const char* name;
  Step step;
  const char* message;
};

class YearEndFault : public YearEndTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  files::FileSystem& mem() { return rt.service<files::FileSystem>(); }
  std::string memFolder(int year) const { return std::string(kMemRoot) + "/" + std::to_string(year) + "/az.001"; }

  // The data root written on disk by the fixture, copied into memory and
  // used from there.
  void moveToMemory(int year) {
    // Every table is closed first, so none is held open while its bytes are copied.
    areas().closeAll();
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      // The path relative to the disk root is kept under kMemRoot, so the copy has the year/az.001
      // layout that memFolder expects.
      const std::string to = std::string(kMemRoot) + "/" + fs::relative(e.path(), root).generic_string();
      ASSERT_TRUE(mem().writeAll(to, bytes.str(), ec)) << to;
    }
    // The same switch that enter() makes, pointed at the memory copy instead of the disk.
    rt.settings().defaultPath = memFolder(year);
    rt.service<Variables>().setPublic("CODAN", txt(std::to_string(year)));
    current = year;
  }
  books::BookData memData(int year) {
    books::BookData d;
    std::string problem;
    EXPECT_TRUE(d.read(mem(), memFolder(year), "001", problem)) << problem;
    return d;
  }
  void expectMemClean(int year) {
    books::BookReport r = books::BookCheck::run(mem(), memFolder(year), "001", year);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    for (const std::string& v : r.violations) ADD_FAILURE() << year << ": " << v;
  }
  common::Outcome run(Step step) {
    switch (step) {
      case Step::Result: return adjustResult();
      case Step::Closing: return close();
      case Step::DeleteClosing: return Closing(rt, false).removeEntries(false);
      case Step::Opening: return Opening(rt, answer(true)).run();
    }
    // Only reached after a switch that already returns for each of the four steps.
    return common::Outcome::done();
  }
};

TEST_P(YearEndFault, NoHalfDocumentAndTheStepNamed) {
  const FaultCase c = GetParam();
  fixtureYear();
  // The closing needs the result written and every month frozen, and the deletion and the opening
  // also need the closing.
  if (c.step != Step::Result) {
    ASSERT_TRUE(adjustResult().ok());
    freezeAll();
  }
  if (c.step == Step::DeleteClosing || c.step == Step::Opening) {
    ASSERT_TRUE(close().ok());
  }
  // The opening writes into 2026, the other three steps into 2025.
  const int year = c.step == Step::Opening ? 2026 : 2025;
  if (c.step == Step::Opening) {
    enter(2026);
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7mov")}));
    // "   0SN" makes the opening one by balance, without open items.
    setCode("A", "900", "   0SN");
    areas().closeAll();
  }
  moveToMemory(year);
  const books::BookData before = memData(year);
  std::error_code ec;
  const std::string mov = dbf::Table::tablePath(memFolder(year) + "/mov001");
  // The fault is placed on the journal table's file, named through tablePath, before the step
  // runs.
  ASSERT_TRUE(mem().injectWriteFault(mov, {files::WriteFault::FailWrite, 0}, ec));
  common::Outcome out = run(c.step);
  // The fault is cleared at once, so the reads and the second run below see a journal that works.
  ASSERT_TRUE(mem().injectWriteFault(mov, {}, ec));
  areas().closeAll();
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
  const books::BookData after = memData(year);
  // Equal row counts, equal per-account sums and equal progressive counts together show that
  // nothing was half written.
  EXPECT_EQ(after.rows.size(), before.rows.size());
  EXPECT_EQ(accountSums(after), accountSums(before));
  EXPECT_EQ(after.progressives.size(), before.progressives.size());
  expectMemClean(year);
  // Without the fault the same step goes through.
  EXPECT_TRUE(run(c.step).ok());
  areas().closeAll();
  // The multiplier drops the bound to zero for the deletion. With 40 rows before, the opening must
  // leave more than 40, while the deletion must leave more than 0.
  EXPECT_GT(memData(year).rows.size(), before.rows.size() * (c.step == Step::DeleteClosing ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, YearEndFault,
    ::testing::Values(FaultCase{"result", Step::Result, "Rilevazione utile/perdita"},
                      FaultCase{"closing", Step::Closing, "Chiusura contabile"},
                      FaultCase{"deleteClosing", Step::DeleteClosing, "Cancellazione della chiusura"},
                      FaultCase{"opening", Step::Opening, "Apertura contabile"}),
    [](const ::testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kob::yearend::test
