// kob_demodata gives the demo company a dozen fixed assets and books their
// year's depreciation: ZA 000001 with the quotas per category (one asset at
// half the rate in its first year, one disposed on 31 May) and ZA 000002
// with the cost of the four assets bought in the year; the books stay
// sound, and a second run leaves the company as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books/common/book_check.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoAssets, TwelveAssetsAndTheYearsDepreciationBooked) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demoassets_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Cespiti dell'azienda 001: 12 cespiti e ammortamento dell'anno creati"), std::string::npos)
      << out;
  const std::string company = root + "/2025/demo.001";
  files::FileSystem fs;
  books::BookData data;
  std::string problem;
  ASSERT_TRUE(data.read(fs, company, "001", problem)) << problem;
  std::map<std::string, int> heads;
  std::map<std::string, int64_t> debitByAccount;  // of ZA 000001
  int64_t transfer = 0;
  for (const books::BookRow& r : data.rows) {
    if (r.type != "ZA") continue;
    EXPECT_EQ(r.date, Date::fromYmd(2025, 12, 31));
    if (r.letter == common::RowLetter::Head) ++heads[r.number];
    if (r.number == "000001") debitByAccount[trimmed(r.code)] += r.debit.count();
    if (r.number == "000002") transfer += r.debit.count();
  }
  EXPECT_EQ(heads, (std::map<std::string, int>{{"000001", 1}, {"000002", 1}}));
  // Equipment 720.00 + 187.50 + 140.24 (first year at 7.5 %, from 10
  // February) + 604.11 (150 days, disposed on 31 May); furniture 228.00 +
  // 54.00 + 93.60 + 132.80 (from 1 March); office machines 290.00 + 124.00
  // + 739.40 + 65.10.
  EXPECT_EQ(debitByAccount["680204"], 165185);
  EXPECT_EQ(debitByAccount["680205"], 50840);
  EXPECT_EQ(debitByAccount["680206"], 121850);
  EXPECT_EQ(transfer, 842000);  // 2,100.00 + 1,320.00 + 3,900.00 + 1,100.00 bought in the year
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Cespiti dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
