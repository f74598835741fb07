// The pilot company written from the shipped sources, companies copied from
// it, AZFILENAME on a year without the pilot, the demo data root and the
// kob_demodata tool.
#include "books/company/pilot/pilot_company.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "books/company/pilot/pilot_demo.h"
#include "pilot_fixture.h"
#include "platform/console/keys.h"
#include "platform/core/codepage.h"
#include "platform/core/text.h"
#include "platform/lang/program_exit.h"
#include "tests/support/outside_tools.h"

namespace kob::company {
namespace {

using test::PilotTest;

// Path of the built demo data tool; DemoDataTool skips itself when this file is not there.
const std::string kDemoData = KOB_BINARY_DIR "/tools/demodata/kob_demodata";

// Reads the whole file in binary mode, so the copy and demo tests compare the raw bytes with no
// newline translation.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the pilot for 2024. Checks that the folder holds exactly two tables with their index
// files and that create left no work area open. Then reopens the tables the way the program does
// and checks two orders each, a clean index check and one record per shipped source row.
TEST_F(PilotTest, CreateWritesBothTablesWithTheirIndexes) {
  std::string problem;
  ASSERT_TRUE(PilotCompany::create(rt, "2024", problem)) << problem;
  EXPECT_EQ(filesOf("2024/pilota.999"),
            (std::vector<std::string>{"pdc999.cdx", "pdc999.dbf", "tab999.cdx", "tab999.dbf"}));
  // _PILOTTAB is the alias create works under; finding nothing under it shows the area was closed
  // before create returned.
  EXPECT_EQ(rt.service<dbf::WorkAreas>().find("_PILOTTAB"), nullptr);  // nothing left open
  // The company code "999" goes into CODAZ, and the file names tab999 and pdc999 carry it.
  ASSERT_TRUE(openCompany("2024", "pilota.999", "999"));
  auto& areas = rt.service<dbf::WorkAreas>();
  for (const char* alias : {"tabe", "pdc"}) {
    dbf::WorkArea* wa = areas.find(alias);
    ASSERT_NE(wa, nullptr) << alias;
    // An empty list from verify means no index fault was found.
    EXPECT_EQ(wa->orderCount(), 2) << alias;
    EXPECT_EQ(wa->verify(), std::vector<std::string>{}) << alias;
  }
  // shippedCodes flags repeated keys, so its size is the number of distinct records the table must
  // hold.
  EXPECT_EQ(areas.find("tabe")->table().recCount(), test::shippedCodes().size());
  EXPECT_EQ(areas.find("pdc")->table().recCount(), test::shippedChart().size());
  // Read back by key, positions as stored.
  EXPECT_EQ(codeRecord("A000").first.substr(0, 14), "AZIENDA PILOTA");
  // substr is 0-based here: offset 4 is the fifth character of A900's DESCR, the same position the
  // source test checks as 5.
  EXPECT_EQ(codeRecord("A900").first.substr(4, 1), "S");
  // The FILLER of VAT code " 22" starts with its rate, written in 5 characters.
  EXPECT_EQ(codeRecord("I 22").second.substr(0, 5), "22.00");
  EXPECT_EQ(codeRecord("#100").first.substr(0, 7), "1.6.029");
  // The first six characters of FILLER name an account; the pdc seek below uses U014's six the
  // same way.
  EXPECT_EQ(codeRecord("U001").second.substr(0, 6), "160201");
  dbf::WorkArea* pdc = areas.find("pdc");
  // Seeks the 2-digit code "16" on pdc's active order.
  ASSERT_TRUE(pdc->seek(Value::text("16"), false, false));
  // fieldPos is 1-based and get takes a 0-based index, hence the minus one. The name is compared
  // as its stored bytes.
  EXPECT_EQ(pdc->get(pdc->fieldPos("DENOMI") - 1).textCopy().substr(0, 21), "DISPONIBILIT\xC0 LIQUIDE");
  // The account that U014 names must exist in the written chart.
  EXPECT_TRUE(pdc->seek(Value::text(codeRecord("U014").second.substr(0, 6)), false, false));
}

// Cross-checks the written pdc999.dbf with Python's dbfread, a reader outside the program. Every
// record it lists must match the shipped chart, in the same order.
TEST_F(PilotTest, AnIndependentReaderListsTheChart) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  // The test depends on a python3 with dbfread; this macro handles the case where none is found on
  // PATH.
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread is not on PATH");
  // runProgram stores the exit status here; -1 is the value beforehand.
  int status = -1;
  std::string problem;
  ASSERT_TRUE(PilotCompany::create(rt, "2024", problem)) << problem;
  // The script takes the table path as its argument and prints CODICE;DENOMI;TIPO for each record,
  // decoding text as cp1252.
  std::string out = test::runProgram(
      {python, "-c",
       "import sys, dbfread\n"
       "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
       "    print(r['CODICE'].strip() + ';' + r['DENOMI'].strip() + ';' + r['TIPO'])\n",
       folder("2024/pilota.999/pdc999.dbf")},
      status);
  ASSERT_EQ(status, 0);
  std::string expected;
  // The map walks codes in ascending order, which must also be the record order in the file. Names
  // are converted to UTF-8 to match the script's decoding.
  for (const auto& [code, a] : test::shippedChart())  // the file keeps the source's order: codes ascending
    expected += code + ";" + cp1252::toUtf8(a.name) + ";" + a.type + "\n";
  EXPECT_EQ(out, expected);
}

// A folder named PILOTA.999 in uppercase already counts as an existing pilot. The refusal writes
// nothing into it.
TEST_F(PilotTest, CreateIsRefusedWhereAPilotExists) {
  makeFolder("2024/PILOTA.999");
  std::string problem;
  EXPECT_FALSE(PilotCompany::create(rt, "2024", problem));
  // Only the start of the message is matched, stopping before the accented letter.
  EXPECT_NE(problem.find("esiste gi"), std::string::npos);
  EXPECT_EQ(filesOf("2024/PILOTA.999"), std::vector<std::string>{});
}

// A runtime with only the fake app and no table dictionary makes create fail partway through. The
// half-made folder must then be gone, and no error handler may stay pushed.
TEST_F(PilotTest, AFailedCreationLeavesNoFolder) {
  Runtime bare;  // no table dictionary: the tables cannot be made
  test::defineFakeApp(bare);
  // Points the bare runtime at the fixture's root, so the exists check below looks at the right
  // place.
  kob::testing::fakeApp<test::FakeApp>(bare).cDatPath = root();
  std::string problem;
  EXPECT_FALSE(PilotCompany::create(bare, "2024", problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_FALSE(exists("2024/pilota.999"));
  EXPECT_EQ(bare.handlerDepth(), 0u);
}

// rossi.001 makes the year exist without a pilot. AZFILENAME then creates the pilot silently and
// returns its folder name without the extension.
TEST_F(PilotTest, AzFileNameCreatesAMissingPilot) {
  makeFolder("2024/rossi.001");
  // By default the name is padded to 8 characters ("pilota" plus two blanks); a false third
  // argument, below, returns it unpadded.
  EXPECT_EQ(call("AZFILENAME", {Value::text("2024"), Value::text("999")}).asText(), "pilota  ");
  // No screen was recorded, so nothing was shown or asked.
  EXPECT_TRUE(backend->screens.empty());  // no message, no question
  EXPECT_TRUE(exists("2024/pilota.999/tab999.dbf"));
  EXPECT_TRUE(exists("2024/pilota.999/pdc999.dbf"));
  EXPECT_EQ(call("AZFILENAME", {Value::text("2024"), Value::text("999"), Value::logical(false)}).asText(), "pilota");
  ASSERT_TRUE(openCompany("2024", "pilota.999", "999"));
  EXPECT_EQ(codeRecord("#100").first.substr(0, 7), "1.6.029");
}

// Two folders carry code 999. AZFILENAME shows that the pilot is missing, takes "N" to the
// question and throws ProgramExit. The empty pilot folder shows nothing was written into either
// folder.
TEST_F(PilotTest, AzFileNameStillEndsTheRunWhenThePilotIsDuplicated) {
  makeFolder("2024/pilota.999");
  makeFolder("2024/altra.999");
  // Scripted input, consumed in order: Enter, then "N".
  backend->key(key::kEnter);
  backend->text("N");
  EXPECT_THROW(call("AZFILENAME", {Value::text("2024"), Value::text("999")}), ProgramExit);
  EXPECT_TRUE(backend->showed("Azienda pilota non presente nell'anno corrente"));
  EXPECT_EQ(filesOf("2024/pilota.999"), std::vector<std::string>{});
}

// copyTo takes the name ROSSI and the code "12" and makes folder rossi.012, with the code padded
// to three digits in both the folder and the file names.
TEST_F(PilotTest, CopyMakesANewCompanyWithItsOwnFileNames) {
  std::string problem;
  ASSERT_TRUE(PilotCompany::create(rt, "2024", problem)) << problem;
  ASSERT_TRUE(PilotCompany::copyTo(rt, "2024", "ROSSI", "12", "ROSSI MARIO S.R.L.", problem)) << problem;
  EXPECT_EQ(filesOf("2024/rossi.012"),
            (std::vector<std::string>{"pdc012.cdx", "pdc012.dbf", "tab012.cdx", "tab012.dbf"}));
  // Byte-equal chart files: the copy leaves pdc untouched.
  EXPECT_EQ(readFile(folder("2024/rossi.012/pdc012.dbf")), readFile(folder("2024/pilota.999/pdc999.dbf")));
  ASSERT_TRUE(openCompany("2024", "rossi.012", "012"));
  // DESCR is 30 characters wide, so the padded new name is compared whole.
  EXPECT_EQ(codeRecord("A000").first, padAtLeast("ROSSI MARIO S.R.L.", 30));
  EXPECT_EQ(codeRecord("U001").second.substr(0, 6), "160201");
  for (const char* alias : {"tabe", "pdc"})
    EXPECT_EQ(rt.service<dbf::WorkAreas>().find(alias)->verify(), std::vector<std::string>{}) << alias;
  // Closes the copy's areas so the next openCompany can open the pilot under the same aliases.
  rt.service<dbf::WorkAreas>().closeAll();
  ASSERT_TRUE(openCompany("2024", "pilota.999", "999"));
  EXPECT_EQ(codeRecord("A000").first.substr(0, 15), "AZIENDA PILOTA ");  // the pilot keeps its name
}

// Without a pilot the copy is refused. The bad pairs are: a code already used by bianchi.001, the
// pilot's own 999, a name with a blank, an empty name, code "0", and a name with path characters.
// Each must set problem and make no folder.
TEST_F(PilotTest, CopyRefusals) {
  std::string problem;
  EXPECT_FALSE(PilotCompany::copyTo(rt, "2024", "ROSSI", "001", "X", problem));  // no pilot yet
  EXPECT_FALSE(exists("2024/rossi.001"));
  ASSERT_TRUE(PilotCompany::create(rt, "2024", problem)) << problem;
  makeFolder("2024/bianchi.001");
  struct Case {
    const char* name;
    const char* code;
  } cases[] = {{"ROSSI", "001"}, {"ROSSI", "999"}, {"RO SSI", "002"}, {"", "002"}, {"ROSSI", "0"}, {"../X", "002"}};
  for (const Case& c : cases) {
    // Cleared so that each case has to set its own message.
    problem.clear();
    EXPECT_FALSE(PilotCompany::copyTo(rt, "2024", c.name, c.code, "X", problem)) << c.name << c.code;
    EXPECT_FALSE(problem.empty()) << c.name << c.code;
  }
  EXPECT_FALSE(exists("2024/rossi.001"));
  EXPECT_FALSE(exists("2024/rossi.002"));
  // bianchi.001 stays empty: a clash on the code alone is refused even though the name differs.
  EXPECT_EQ(filesOf("2024/bianchi.001"), std::vector<std::string>{});
}

// On a fresh year, prepare creates the pilot and demo company 001 and finds the municipalities
// archive present. A second run reports both companies as already present and leaves demo.001's
// tab file byte-identical.
TEST_F(PilotTest, DemoRootIsPreparedOnceAndLeftAlone) {
  std::vector<std::string> report;
  ASSERT_TRUE(PilotDemo::prepare(rt, "2025", report));
  EXPECT_EQ(report, (std::vector<std::string>{"Azienda pilota 999: creata",
                                              "Azienda 001 AZIENDA DIMOSTRATIVA: creata",
                                              "Archivio dei comuni: presente"}));
  EXPECT_EQ(filesOf("2025/demo.001"),
            (std::vector<std::string>{"pdc001.cdx", "pdc001.dbf", "tab001.cdx", "tab001.dbf"}));
  // The municipalities archive sits in spool at the root, outside any year.
  EXPECT_TRUE(exists("spool/com.dbf"));
  const std::string before = readFile(folder("2025/demo.001/tab001.dbf"));
  report.clear();
  ASSERT_TRUE(PilotDemo::prepare(rt, "2025", report));
  EXPECT_EQ(report[0], "Azienda pilota 999: gi\xE0 presente");
  EXPECT_EQ(report[1], "Azienda 001 AZIENDA DIMOSTRATIVA: gi\xE0 presente");
  // Same bytes as after the first run: the second prepare rewrote nothing.
  EXPECT_EQ(readFile(folder("2025/demo.001/tab001.dbf")), before);
  ASSERT_TRUE(openCompany("2025", "demo.001", "001"));
  EXPECT_EQ(codeRecord("A000").first.substr(0, 20), "AZIENDA DIMOSTRATIVA");
}

// Runs the built tool. No arguments, or a two-digit year, exits with status 2. A run on dir_/dati
// for 2023 exits with 0, and filesOf reads its output under root(). A second run on root() finds
// the pilot already there.
TEST_F(PilotTest, DemoDataTool) {
  if (!std::filesystem::exists(kDemoData)) GTEST_SKIP() << kDemoData << " not built";
  int status = -1;
  test::runProgram({kDemoData}, status);
  EXPECT_EQ(status, 2);
  test::runProgram({kDemoData, root(), "19"}, status);
  EXPECT_EQ(status, 2);
  std::string out = test::runProgram({kDemoData, (dir_ / "dati").string(), "2023"}, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Azienda 001 AZIENDA DIMOSTRATIVA: creata"), std::string::npos) << out;
  // The tool writes more than create does: rcl999 and semnet.dbf sit beside tab and pdc.
  EXPECT_EQ(filesOf("2023/pilota.999"),
            (std::vector<std::string>{"pdc999.cdx", "pdc999.dbf", "rcl999.cdx", "rcl999.dbf", "semnet.dbf", "tab999.cdx",
                                      "tab999.dbf"}));
  EXPECT_EQ(filesOf("2023/demo.001"),
            (std::vector<std::string>{"ana001.cdx", "ana001.dbf", "art001.cdx", "art001.dbf", "boe001.cdx",
                                      "boe001.dbf", "boe001.fpt", "csp001.cdx", "csp001.dbf", "ecc001.cdx",
                                      "ecc001.dbf", "ecd001.cdx", "ecd001.dbf", "ecd001.fpt", "ecr001.cdx",
                                      "ecr001.dbf", "f242023.cdx", "f242023.dbf", "fel001.cdx", "fel001.dbf", "fel001.fpt", "lot001.cdx",
                                      "lot001.dbf", "mag001.cdx", "mag001.dbf", "mov001.cdx", "mov001.dbf",
                                      "mrd001.cdx", "mrd001.dbf", "mrg001.cdx", "mrg001.dbf", "mrm001.cdx",
                                      "mrm001.dbf", "mrs001.cdx", "mrs001.dbf", "mrt001.cdx", "mrt001.dbf",
                                      "pdc001.cdx", "pdc001.dbf", "rcl001.cdx", "rcl001.dbf", "semnet.dbf",
                                      "sfa001.cdx", "sfa001.dbf", "tab001.cdx", "tab001.dbf", "trs001.cdx",
                                      "trs001.dbf"}));
  EXPECT_TRUE(exists("spool/com.dbf"));
  out = test::runProgram({kDemoData, root(), "2023"}, status);
  ASSERT_EQ(status, 0) << out;
  // This text comes from another process's output, so it is matched in the bytes the tool prints,
  // not those of the in-process report.
  EXPECT_NE(out.find("Azienda pilota 999: gi\xC3\xA0 presente"), std::string::npos) << out;
  ASSERT_TRUE(openCompany("2023", "demo.001", "001"));
  EXPECT_EQ(codeRecord("A000").first.substr(0, 20), "AZIENDA DIMOSTRATIVA");
  // After the tool has run, the demo chart's indexes still pass verify.
  EXPECT_EQ(rt.service<dbf::WorkAreas>().find("pdc")->verify(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kob::company
