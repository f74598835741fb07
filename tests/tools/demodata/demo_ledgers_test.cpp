// kob_demodata leaves the demo company's journal book printed up to page
// 120 (the page counter of setting A900, read back with dbfread) and its
// payments re-linked; the books stay sound, and a second run changes
// nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

// The first four characters of the A900 description, read by dbfread.
std::string pageCounter(const std::string& python, const std::string& company) {
  const std::string table = company + "/tab001.dbf";  // the code table of company 001
  int status = -1;
  const std::string out = kob::testing::runProgram(
      {python, "-c",
       "import sys, dbfread\n"
       "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
       "  if r['TIPO'] + r['CODICE'] == 'A900': print(repr(r['DESCR'][:4]))\n",
       table},
      status);
  return status == 0 ? out : "errore: " + out;
}

TEST(DemoLedgers, JournalBookCounterAndRelinkedPayments) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con dbfread mancante");
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demoledg_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Libro giornale e pagamenti dell'azienda 001: ultima pagina stampata 120, 0 pagamenti ricollegati"),
            std::string::npos)
      << out;
  const std::string company = root + "/2025/demo.001";
  EXPECT_EQ(pageCounter(python, company), "' 120'\n");
  files::FileSystem fs;
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(pageCounter(python, company), "' 120'\n");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
