// kob_demodata gives the demo company a cash journal of June and a bank
// statement of July taken in by the importers: every document, read back
// by python3-dbfread, balances, the row on an account the chart lacks is on
// the suspense account, the books stay sound; preparing the root again
// imports nothing twice.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoImport, CashJournalAndStatementImported) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread not found");
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demoimport_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Prima nota di cassa ed estratto conto importati dell'azienda 001: scritti"), std::string::npos) << out;
  const std::string company = root + "/2025/demo.001";
  const char* script =
      "import dbfread, sys\n"
      "from decimal import Decimal\n"
      "docs = {}\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='latin-1'):\n"
      "    if r['DATA'].month not in (6, 7) or r['CAUS'].strip() != 'P': continue\n"
      "    k = (r['DATA'].isoformat(), r['NDOC'])\n"
      "    docs.setdefault(k, []).append((r['RIGA'] + r['CONTIP'] + r['CODICE'], Decimal(str(r['DARE'])) - Decimal(str(r['AVERE']))))\n"
      "for k, rows in sorted(docs.items()):\n"
      "    print(k[0], ' '.join('%s %.2f' % (c, a) for c, a in rows), 'ok' if sum(a for _, a in rows) == 0 else 'UNBALANCED')\n";
  const std::string rows = kob::testing::runProgram({python, "-c", script, company + "/mov001.dbf"}, status);
  ASSERT_EQ(status, 0) << rows;
  EXPECT_NE(rows.find("2025-06-03 AG160201 244.00 RG520201 -244.00 ok"), std::string::npos) << rows;
  EXPECT_NE(rows.find("2025-07-30 AG160102 -80.00 RG140202 80.00 ok"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("UNBALANCED"), std::string::npos) << rows;
  files::FileSystem fs;
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Prima nota di cassa ed estratto conto importati dell'azienda 001: gi\xC3\xA0 presenti"), std::string::npos)
      << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
