// kob_demodata gives the demo company a closed previous year and opens the
// year from it: the previous year holds the result and the closing
// documents, the year its opening documents; the checker of the books finds
// both years sound and the opening reversing the closing; a second run
// leaves both as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";
const std::string kCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";

std::set<std::string> documents(const std::string& folder, const std::string& type) {
  files::FileSystem fs;
  books::BookData data;
  std::string problem;
  EXPECT_TRUE(data.read(fs, folder, "001", problem)) << problem;
  std::set<std::string> out;
  for (const books::BookRow& r : data.rows)
    if (r.type == type) out.insert(r.number);
  return out;
}

TEST(DemoYearEnd, PreviousYearClosedAndTheYearOpened) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demoyear_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Chiusura e apertura dell'azienda 001: anno 2024 chiuso"), std::string::npos) << out;
  EXPECT_NE(out.find("Chiusura e apertura dell'azienda 001: anno 2025 aperto"), std::string::npos) << out;
  const std::string prev = root + "/2024/demo.001", now = root + "/2025/demo.001";
  EXPECT_EQ(documents(prev, "ZA"), (std::set<std::string>{"000004"}));
  EXPECT_FALSE(documents(prev, "BC").empty());
  EXPECT_FALSE(documents(now, "BA").empty());
  std::string checked = kob::testing::runProgram({kCheck, prev, now}, status);
  EXPECT_EQ(status, 0) << checked;
  EXPECT_NE(checked.find("riprende la chiusura dell'anno 2024"), std::string::npos) << checked;

  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("anno 2024 gi\xC3\xA0 chiuso"), std::string::npos) << out;
  EXPECT_NE(out.find("anno 2025 gi\xC3\xA0 aperto"), std::string::npos) << out;
  checked = kob::testing::runProgram({kCheck, prev, now}, status);
  EXPECT_EQ(status, 0) << checked;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
