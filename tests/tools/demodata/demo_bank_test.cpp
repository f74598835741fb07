// kob_demodata gives the demo company a bank statement of January: its four
// rows, read back by python3-dbfread, are each booked as a journal
// document; its bank account's IBAN passes the check digits; the books stay
// sound; preparing the root again leaves the
// statement as it is.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

TEST(DemoBank, AStatementImportedMatchedAndBooked) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread not found");
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demobank_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Estratto conto bancario dell'azienda 001: importato e contabilizzato"), std::string::npos)
      << out;
  const std::string company = root + "/2025/demo.001";
  const char* script =
      "import dbfread, sys\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='latin-1'):\n"
      "    print(r['DATA'].isoformat(), '%.2f %.2f' % (r['DARE'], r['AVERE']), r['CONTIP'] + r['CODICE'],\n"
      "          r['CAUS'], 'booked' if r['NDOC'].strip() else 'waiting')\n";
  const std::string rows = kob::testing::runProgram({python, "-c", script, company + "/ecr001.dbf"}, status);
  ASSERT_EQ(status, 0) << rows;
  EXPECT_EQ(rows,
            "2025-01-12 122.00 0.00 G620112 P booked\n"
            "2025-01-18 0.00 1500.00 G800101 P booked\n"
            "2025-01-25 35.50 0.00 G820101 P booked\n"
            "2025-01-31 0.00 12.30 G800101 P booked\n");
  // The company's bank account holds an IBAN whose check digits are right
  // (ISO 7064 MOD 97-10, computed here by Python).
  const char* ibanScript =
      "import dbfread, sys\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='latin-1'):\n"
      "    if r['TIPO'] + r['CODICE'] == 'N001':\n"
      "        i = r['DESCR'].strip()\n"
      "        n = int(''.join(str(int(c, 36)) for c in i[4:] + i[:4]))\n"
      "        print(i, len(i), n % 97)\n";
  const std::string iban = kob::testing::runProgram({python, "-c", ibanScript, company + "/tab001.dbf"}, status);
  ASSERT_EQ(status, 0) << iban;
  EXPECT_EQ(iban, "IT98Z1234512345123456789012 27 1\n");
  files::FileSystem fs;
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Estratto conto bancario dell'azienda 001: gi\xC3\xA0 presente"), std::string::npos) << out;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
