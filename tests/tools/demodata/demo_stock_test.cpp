// kob_demodata gives the demo company the stock situation of its year: the
// valuation `mrt`, read back by python3-dbfread, holds the articles moved
// in April with their closing quantity valued by the received note's
// prices; the books stay sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoStock, TheYearsValuationAsAnIndependentReaderSeesIt) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread not found");
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demostock_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  const std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Situazione di magazzino dell'azienda 001: calcolata"), std::string::npos) << out;
  const std::string company = root + "/2025/demo.001";
  const char* script =
      "import dbfread, sys\n"
      "for r in dbfread.DBF(sys.argv[1]):\n"
      "    print(r['CONTIP'], r['CODICE'], '%.2f %.2f %.2f %.2f' % (r['QFIN'], r['FIFO'], r['LIFO'], r['MEDIO']))\n";
  const std::string rows = kob::testing::runProgram({python, "-c", script, company + "/mrt001.dbf"}, status);
  ASSERT_EQ(status, 0) << rows;
  // 100 received at 4.20, 70 sold or delivered: 30 worth 126.00; 2000 at 0.40, 920 sold.
  EXPECT_EQ(rows, "M 000001 30.00 126.00 126.00 126.00\nM 000002 1080.00 432.00 432.00 432.00\n");
  files::FileSystem fs;
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
