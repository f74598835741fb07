// kob_demodata gives the demo company a month of journal documents, saved
// through the journal's save routine: at least ten balanced documents of
// January, sound for the checker of the books (and for kob_bookcheck);
// preparing the root again leaves them as they are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kDemoData = KOB_BINARY_DIR "/tools/demodata/kob_demodata";
const std::string kBookCheck = KOB_BINARY_DIR "/tools/bookcheck/kob_bookcheck";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DemoJournal : public ::testing::Test {
 protected:
  DemoJournal() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demo_XXXXXX").string();
    root_ = mkdtemp(tmpl.data());
  }
  ~DemoJournal() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string root_;
};

TEST_F(DemoJournal, AMonthOfSoundDocuments) {
  int status = -1;
  std::string out = kob::testing::runProgram({kDemoData, root_, "2024"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Movimenti di prima nota dell'azienda 001: 12 documenti creati"), std::string::npos) << out;
  EXPECT_NE(out.find("Corrispettivi di maggio dell'azienda 001: 3 chiusure giornaliere importate"), std::string::npos)
      << out;
  const std::string company = root_ + "/2024/demo.001";

  files::FileSystem fs;
  books::BookData data;
  std::string problem;
  ASSERT_TRUE(data.read(fs, company, "001", problem)) << problem;
  std::set<std::string> numbers;
  for (const books::BookRow& r : data.rows) {
    // the invoices of February, the payments of March, the goods invoice of
    // April, the daily receipts of May, the cash journal of June and the
    // statement of July imported, the depreciation of the year
    if ((r.date.month() >= 2 && r.date.month() <= 7) || r.type == "ZA") continue;
    if (r.type == "BA") continue;  // the opening of the year from the closed year before
    EXPECT_EQ(r.type, "P ");
    EXPECT_EQ(r.date.month(), 1);
    EXPECT_EQ(r.date.year(), 2024);
    if (r.letter == common::RowLetter::Head) numbers.insert(r.number);
  }
  EXPECT_GE(numbers.size(), 10u);
  EXPECT_EQ(*numbers.begin(), "000001");
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2024);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());

  out = kob::testing::runProgram({kBookCheck, company}, status);
  EXPECT_EQ(status, 0) << out;

  const std::string before = readFile(company + "/mov001.dbf");
  out = kob::testing::runProgram({kDemoData, root_, "2024"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Movimenti di prima nota dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos) << out;
  EXPECT_EQ(readFile(company + "/mov001.dbf"), before);
}

}  // namespace
}  // namespace kob::demodata
