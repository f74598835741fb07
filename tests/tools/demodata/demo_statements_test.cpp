// kob_demodata gives the demo company what the financial statements need:
// its cash and bank accounts marked for the cash flow, a "CEE" and an "XBR"
// scheme (read back with dbfread) each with its title row, the pilot
// company the same "XBR" scheme under the same version, the XBRL model of
// the common folder for those schemes and the share capital in the
// company's settings; the books stay sound, and a second run leaves the
// schemes, the model and the settings as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "books/common/book_check.h"
#include "platform/files/filesystem.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::demodata {
namespace {

const std::string kTool = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

// Lines "type|row|formula" of a scheme table, or "code" of the chart's
// accounts marked for the cash flow, printed by dbfread.
std::string readTable(const std::string& python, const std::string& table, bool chart) {
  int status = -1;
  const std::string out = kob::testing::runProgram(
      {python, "-c",
       chart ? "import sys, dbfread\n"
               "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
               "  if r['CFLOW'] == 'S': print(r['CODICE'])\n"
             : "import sys, dbfread\n"
               "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
               "  print(r['TIPO'] + '|' + r['RIGA'] + '|' + r['DESCR'][:2] + '|' + r['FORM'])\n",
       table},
      status);
  return status == 0 ? out : "errore: " + out;
}

std::vector<std::string> linesOf(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    if (text.compare(at, prefix.size(), prefix) == 0) out.push_back(text.substr(at, end - at));
  return out;
}

// The rows of a table as "FIELD|FIELD|..." of the fields named, by dbfread.
std::string readFields(const std::string& python, const std::string& table, const std::string& fields) {
  int status = -1;
  const std::string out = kob::testing::runProgram(
      {python, "-c",
       "import sys, dbfread\n"
       "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
       "  print('|'.join(str(r[f]).strip() for f in sys.argv[2].split(',')))\n",
       table, fields},
      status);
  return status == 0 ? out : "errore: " + out;
}

TEST(DemoStatements, CashFlowAccountsAndTheTwoSchemes) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con dbfread mancante");
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_demostat_XXXXXX").string();
  const std::string root = mkdtemp(tmpl.data());
  int status = -1;
  std::string out = kob::testing::runProgram({kTool, root, "2025"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Schemi di bilancio dell'azienda 001: 45 righe CEE e XBR, 5 conti del rendiconto finanziario, "
                     "37 righe del modello XBRL, capitale sociale"),
            std::string::npos)
      << out;
  const std::string company = root + "/2025/demo.001";
  const std::vector<std::string> cash = linesOf(readTable(python, company + "/pdc001.dbf", true), "16");
  EXPECT_EQ(cash.size(), 5u);
  const std::string schemes = readTable(python, company + "/rcl001.dbf", false);
  const std::vector<std::string> cee = linesOf(schemes, "CEE|"), xbr = linesOf(schemes, "XBR|");
  ASSERT_EQ(cee.size(), 46u);
  ASSERT_EQ(xbr.size(), 47u);
  EXPECT_EQ(xbr[0], "XBR||1|");  // the version's header (dbfread strips the blank row)
  EXPECT_EQ(cee[0], "CEE|00001|BI|");  // the titles
  EXPECT_EQ(xbr[1], "XBR|00001|BI|");
  EXPECT_NE(std::find(cee.begin(), cee.end(), "CEE|00385|TO|R20+R30+R40+R50+R60+R70+R80+R90+R100+R110+R120+R130"), cee.end());
  EXPECT_NE(std::find(xbr.begin(), xbr.end(), "XBR|03850|TO|R200+R300+R400+R500+R600+R700+R800+R900+R1000+R1100+R1200+R1300"),
            xbr.end());
  EXPECT_EQ(linesOf(readTable(python, root + "/2025/pilota.999/rcl999.dbf", false), "XBR|"), xbr);
  // Every model row names an "XBR" row and a "CEE" row of the schemes.
  const std::string model = readFields(python, root + "/spool/m_xbrl.dbf", "CEE,XBR,TIPO,SEGNO,TAG_XBRL");
  const std::vector<std::string> items = linesOf(model, "0");
  ASSERT_EQ(items.size(), 37u) << model;
  for (const std::string& item : items) {
    const std::string ceeRow = item.substr(0, 5), xbrRow = item.substr(6, 5);
    auto has = [](const std::vector<std::string>& rows, const std::string& prefix) {
      return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.starts_with(prefix); });
    };
    EXPECT_TRUE(has(cee, "CEE|" + ceeRow + "|")) << item;
    EXPECT_TRUE(has(xbr, "XBR|" + xbrRow + "|")) << item;
  }
  EXPECT_NE(std::find(items.begin(), items.end(), "00385|03850|i|1|itcc-ci:TotaleAttivo"), items.end()) << model;
  EXPECT_NE(std::find(items.begin(), items.end(), "00610|06100|d|-1|itcc-ci:ValoreProduzioneRicaviVenditePrestazioni"),
            items.end())
      << model;
  const std::string settings = readFields(python, company + "/tab001.dbf", "TIPO,CODICE,DESCR");
  // Capital 40000 fully paid ("S"), register number 1234567; the activity
  // code of the tax files (positions 19-24) beside them.
  EXPECT_EQ(linesOf(settings, "A|003|"), std::vector<std::string>{"A|003|40000S1234567620100"}) << settings;
  files::FileSystem fs;
  const books::BookReport report = books::BookCheck::run(fs, company, "001", 2025);
  EXPECT_TRUE(report.clean()) << report.problem << (report.violations.empty() ? "" : report.violations.front());
  out = kob::testing::runProgram({kTool, root, "2025"}, status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(readTable(python, company + "/rcl001.dbf", false), schemes);
  EXPECT_EQ(readFields(python, root + "/spool/m_xbrl.dbf", "CEE,XBR,TIPO,SEGNO,TAG_XBRL"), model);
  EXPECT_EQ(readFields(python, company + "/tab001.dbf", "TIPO,CODICE,DESCR"), settings);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kob::demodata
