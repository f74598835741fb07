// The F24 file over the companies of a person in charge: one "M" per
// company and one "V" per ready form due in the range, the sections padded
// with their empty lines, the bank part of a company paying nothing, the
// representative's sex read from the fiscal code, a section over its limit
// named with no file written, and the forms "T" only once the file is whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "books/company/company_module.h"
#include "books/masterdata/party_functions.h"
#include "platform/console/keys.h"
#include "books/taxfiles/f24_file.h"
#include "books/taxfiles/f24_situation.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/util/register.h"
#include "books/taxfiles/file_control.h"
#include "platform/files/file_functions.h"
#include "platform/lang/variables.h"
#include "platform/os/desktop.h"
#include "tests/support/outside_tools.h"
#include "tests/support/workstation.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/status_reset.h"
#include "record_checker.h"
#include "taxfiles_fixture.h"

namespace kob::taxfiles::test {
namespace {

// Given to enter() by form() and statuses(); form() then appends to "f24" and statuses() reads it,
// so both helpers must open the same areas.
constexpr const char* kF24 = "tabe\xA7" "f24";

// One tax line of a form as form() writes it: section letter, tax code, debit and credit in euros,
// and the office code and registration number that only social security lines in these tests fill.
struct Line {
  const char* section;
  const char* tributo;
  double debit, credit;
  const char* sede = "";
  const char* matrinps = "";
};

class F24FileTest : public TaxFilesTest {
 protected:
  F24FileTest() {
    company::registerCompany(rt);
    masterdata::registerPartyFunctions(rt);
    passVersionTests();
  }
  void SetUp() override {
    std::filesystem::create_directories(dir + "/dati/spool");
    enter("alfa.001", "001", "studio\xA7" "com");
    // The sender's row; record A shows its fiscal code and its CAP zero-padded, "123" becoming
    // "00123".
    append("studio", {{"CODFIS", txt("RSSMRA70A01H501S")}, {"PFISICA", txt("S")}, {"COGNOME", txt("ROSSI")},
                      {"NOME", txt("MARIO")}, {"CAP", txt("123")}, {"CAPDOMFIS", txt("00100")}});
    // The only municipality row: every setting holding 058091 resolves to this town and province,
    // and to its postcode 00100 when none is typed after the code.
    append("com", {{"CODICE", txt("058091")}, {"COMUNE", txt("ROMA")}, {"PROVINCIA", txt("RM")}, {"CAP", txt("00100")},
                   {"CATASTO", txt("H501")}});
    areas().closeAll();
    // alfa.001 and beta.002 share the responsible that write() asks for; gamma.003 has another, so
    // no file written here ever includes it.
    company("alfa.001", "001", "ROSSI", "01234567897", "");
    company("beta.002", "002", "ROSSI", "11111111115", "");
    company("gamma.003", "003", "VERDI", "22222222220", "");
    // Only alfa.001 gets these settings: A055 is the representative's fiscal code, A054 her
    // municipality with any postcode after it, A001's filler the company's municipality and
    // postcode, A101's filler the IBAN. A test that needs beta.002 to pay gives it its own A101.
    settings("alfa.001", "001", {{"A100", "", "N"}, {"A055", "RSSLRA80A5MH501Q", ""}, {"A053", "ROSSI", "LAURA"},
                                 {"A056", "058091", ""}, {"A054", "058091", "VIA ROMA 1"}, {"A057", "15/01/1980", ""},
                                 {"A001", "VIA DEL CORSO 2", "05809100186"}, {"A000", "ALFA SRL", ""},
                                 {"A101", "", "IT60X0542811101000000123456"}, {"A902", "alfa@example.it", ""}});
  }
  // Appends one "tabe" row per entry, splitting the key into its first letter and the rest: "A101"
  // becomes TIPO "A", CODICE "101".
  void settings(const std::string& folder, const char* code,
                std::initializer_list<std::tuple<const char*, const char*, const char*>> rows) {
    enter(folder, code);
    for (const auto& [key, descr, filler] : rows)
      append("tabe", {{"TIPO", txt(std::string(key).substr(0, 1))}, {"CODICE", txt(std::string(key).substr(1))},
                      {"DESCR", txt(descr)}, {"FILLER", txt(filler)}});
    areas().closeAll();
  }
  // A form: its header and lines, all with `status` and `due`.
  void form(const std::string& folder, const char* code, const char* number, Date due, const std::vector<Line>& lines,
            const char* status = "P") {
    enter(folder, code, kF24);
    double debit = 0, credit = 0;
    for (const Line& l : lines) {
      append("f24", {{"CODICE", txt(number)}, {"SCADENZA", Value::date(due)}, {"STATUS", txt(status)},
                     {"SEZIONE", txt(l.section)}, {"TRIBUTO", txt(l.tributo)}, {"RATEAZ", txt("0101")},
                     {"ANNO", txt("2026")}, {"SEDE", txt(l.sede)}, {"MATRINPS", txt(l.matrinps)},
                     {"DEBITO", num(l.debit)}, {"CREDITO", num(l.credit)}});
      debit += l.debit;
      credit += l.credit;
    }
    // The header row follows the lines and carries their sums: lines of 200 debit and 50.5 credit
    // give a header of 200 and 50.5, so a form of n lines adds n + 1 rows.
    append("f24", {{"CODICE", txt(number)}, {"SCADENZA", Value::date(due)}, {"STATUS", txt(status)},
                   {"DEBITO", num(debit)}, {"CREDITO", num(credit)}});
    areas().closeAll();
  }
  // Concatenates the STATUS of every f24 row of the company, headers included, so a two-line form
  // gives three letters; it leaves the current folder on alfa.001.
  std::string statuses(const std::string& folder, const char* code) {
    enter(folder, code, kF24);
    std::string out;
    dbf::WorkArea* f = areas().find("f24");
    // Order 0 makes the letters follow the order the rows were appended in, which the expected
    // strings rely on.
    f->setOrder(0);
    for (f->goTop(); !f->eof(); f->skip(1)) out += f->text("STATUS");
    back("alfa.001", "001");
    return out;
  }
  // Writes one month for the responsible, starting from alfa.001; forms due outside the range or
  // already marked T stay out of the file.
  TaxFileResult write() {
    back("alfa.001", "001");
    F24Request r;
    r.fileName = "F24_ROSSI";
    r.responsible = "ROSSI";
    r.from = Date::fromYmd(2026, 6, 1);
    r.to = Date::fromYmd(2026, 6, 30);
    return writeF24File(rt, r);
  }
  std::string file() { return readFile(dir + "/dati/f24tel/F24_ROSSI.f24"); }
  // Record n of the fixed-width file, counted from 0.
  static std::string record(const std::string& f, size_t n) { return f.substr(n * kRecordWidth, kRecordWidth); }
};

TEST_F(F24FileTest, TwoFormsOfACompanyGiveOneMAndTwoV) {
  // Form 01 nets 1,800.25 (1,500.25 + 300) and form 02 nets 149.50 (200 - 50.50); 03 falls after
  // the range and 04 is already T, so alfa.001 pays 1,949.75 while beta.002 nets to zero.
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 1500.25, 0}, {"I", "CXX", 300, 0, "1234"}});
  form("alfa.001", "001", "02", Date::fromYmd(2026, 6, 30), {{"E", "6099", 200, 0}, {"E", "6099", 0, 50.5}});
  form("alfa.001", "001", "03", Date::fromYmd(2026, 7, 16), {{"E", "1001", 10, 0}});
  form("alfa.001", "001", "04", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}}, "T");
  form("beta.002", "002", "01", Date::fromYmd(2026, 6, 16), {{"E", "6001", 100, 0}, {"E", "6099", 0, 100}});
  form("gamma.003", "003", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  const TaxFileResult out = write();
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "beta.002"}));
  const std::string f = file();
  // A, then each company's M followed by its V records, then Z: 1 + (1 + 2) + (1 + 1) + 1 = 7.
  ASSERT_EQ(f.size(), 7 * kRecordWidth);
  // An empty list from checkTaxFile is the passing result for both V and M records.
  EXPECT_EQ(checkTaxFile(f, "VM"), std::vector<std::string>{});
  std::string types;
  for (size_t i = 0; i < 7; ++i) types += f[i * kRecordWidth];
  EXPECT_EQ(types, "AMVVMVZ");
  // Record A: the sender, natural person, two companies, the first one's e-mail.
  const std::string a = record(f, 0);
  EXPECT_EQ(a.substr(15, 23), "F24A004RSSMRA70A01H501S");
  EXPECT_EQ(a.substr(210, 5), "00123");
  EXPECT_EQ(a.substr(466, 15), "alfa@example.it");
  // The codes of the two processed companies, in the order of processed.
  EXPECT_EQ(a.substr(521, 6), "001002");
  // Both V of alfa carry the progressive of its M.
  EXPECT_EQ(record(f, 1).substr(0, 28), "M01234567897     00000001001");
  EXPECT_EQ(record(f, 2).substr(0, 28), "V01234567897     00000001001");
  EXPECT_EQ(record(f, 3).substr(0, 28), "V01234567897     00000001001");
  // The second company's M moves the progressive from 1 to 2.
  EXPECT_EQ(record(f, 4).substr(0, 28), "M11111111115     00000002001");
  // Alfa pays 1,949.75 from its account; the due date of its first form.
  const std::string m = record(f, 1);
  EXPECT_EQ(m.substr(1767, 41), "1401234567897     0542811101000000123456X");
  EXPECT_EQ(m.substr(1868, 29), "EURO1.949,75       16-06-2026");
  // A001's filler "05809100186": the municipality 058091 resolves through the com row to town and
  // province, and the tail 00186 is the postcode.
  EXPECT_EQ(m.substr(287, 47), "ROMA                                    RM00186");
  // Beta nets to zero: the blank bank part and "0,00".
  const std::string mb = record(f, 4);
  EXPECT_EQ(mb.substr(1767, 41), std::string(18, ' ') + "0000000000" + std::string(13, ' '));
  EXPECT_EQ(mb.substr(1868, 19), "EURO0,00           ");
  // The first form: one tax line in cents, five empty ones; its totals.
  const std::string v = record(f, 2);
  // Tax code, instalment 0101, year, a blank office, then the debit 1,500.25 as 150025 cents and a
  // zero credit, each zero-filled to its width.
  EXPECT_EQ(v.substr(90, 56), "100101012026   00000000000000000000150025000000000000000");
  // The second tax slot left empty: blank code and office, zero instalment and year, zero amounts.
  EXPECT_EQ(v.substr(146, 56), std::string(8, ' ') + "0000" + std::string(3, ' ') + std::string(41, '0'));
  // Section totals: debit, credit, sign P because the debit is not below the credit, then the
  // balance.
  EXPECT_EQ(v.substr(426, 46), "000000000150025000000000000000P000000000150025");
  EXPECT_EQ(v.substr(1792, 23), "00000000018002516062026");
  // Forms 01 and 02 sent, 03 due later, 04 sent before.
  EXPECT_EQ(statuses("alfa.001", "001"), "TTTTTTPPTT");
  EXPECT_EQ(statuses("beta.002", "002"), "TTT");
  EXPECT_EQ(statuses("gamma.003", "003"), "PP");
}

TEST_F(F24FileTest, TheFormsOfADueDateGoBackToReady) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  form("alfa.001", "001", "02", Date::fromYmd(2026, 6, 30), {{"E", "1001", 10, 0}});
  ASSERT_TRUE(write().ok());
  EXPECT_EQ(statuses("alfa.001", "001"), "TTTT");
  // Only forms due on that day go back to P; form 02, due later, stays T, and beta.002, which has
  // no forms, is not in changed.
  const ResetResult r = resetF24Forms(rt, "ROSSI", Date::fromYmd(2026, 6, 16));
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.changed, (std::vector<std::string>{"alfa.001"}));
  EXPECT_EQ(statuses("alfa.001", "001"), "PPTT");
}

TEST_F(F24FileTest, AOneLineSocialSecuritySectionPadsThreeEmptyLines) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"I", "CXX", 300, 0, "1234", "12345678901234567"}});
  ASSERT_TRUE(write().ok());
  const std::string v = record(file(), 2);
  // Office code, contribution code padded to four characters, registration number.
  EXPECT_EQ(v.substr(472, 25), "1234CXX 12345678901234567");
  const std::string empty = "0000" + std::string(21, ' ') + std::string(42, '0');
  for (int i = 1; i < 4; ++i) EXPECT_EQ(v.substr(472 + 67 * i, 67), empty) << i;
  // The totals follow the fourth slot: 300 debit, sign P, balance 300.
  EXPECT_EQ(v.substr(740, 46), "000000000030000000000000000000P000000000030000");
  EXPECT_EQ(checkTaxFile(file(), "VM"), std::vector<std::string>{});
}

TEST_F(F24FileTest, TheRepresentativesSexComesFromHerFiscalCode) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  ASSERT_TRUE(write().ok());
  const std::string m = record(file(), 1);
  // Day "5M" of a homonym's code is 50: a woman.
  EXPECT_EQ(m.substr(92, 63), "1RSSLRA80A5MH501Q1ROSSI                   LAURA               F");
  // The birth date from A057, digits only.
  EXPECT_EQ(m.substr(155, 8), "15011980");
  // The birth town and province from A056's municipality code.
  EXPECT_EQ(m.substr(163, 42), "ROMA                                    RM");
  EXPECT_EQ(m.substr(437, 44), std::string(44, ' '));
  // The company name from A000, blank-padded to 55.
  EXPECT_EQ(m.substr(517, 55), "ALFA SRL" + std::string(47, ' '));
}

TEST_F(F24FileTest, ASectionOverItsLimitNamesItsFormAndWritesNothing) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  // Four L lines against the L section's limit of three.
  form("beta.002", "002", "07", Date::fromYmd(2026, 6, 16),
       {{"L", "11", 1, 0}, {"L", "12", 1, 0}, {"L", "13", 1, 0}, {"L", "14", 1, 0}});
  // beta.002 has 4 to pay, and a blank IBAN would be refused first, so this leaves the section
  // limit as the only refusal.
  settings("beta.002", "002", {{"A101", "", "IT60X0542811101000000123456"}});
  const TaxFileResult out = write();
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("beta.002"), std::string::npos) << out.message;
  EXPECT_NE(out.message.find("Delega 07: superato il numero massimo di tributi INAIL"), std::string::npos) << out.message;
  // One company's refusal stops the whole file: no file is written and even alfa.001's valid form
  // stays P.
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/f24tel/F24_ROSSI.f24"));
  EXPECT_EQ(statuses("alfa.001", "001"), "PP");
  EXPECT_EQ(statuses("beta.002", "002"), "PPPPP");
}

TEST_F(F24FileTest, EverySectionHoldsItsNumberOfLines) {
  // The lines each section holds; one line more makes f24RecordV return an empty string and fill
  // problem.
  for (const auto& [section, limit] : std::vector<std::pair<const char*, size_t>>{{"E", 6}, {"I", 4}, {"J", 4}, {"K", 4}, {"L", 3}}) {
    F24Form f;
    f.code = "01";
    f.due = Date::fromYmd(2026, 6, 16);
    F24Line l;
    l.section = section[0];
    l.tributo = "11";
    l.sede = section[0] == 'L' ? "12345" : "01";
    l.debit = Cents::whole(100);
    for (size_t i = 0; i < limit; ++i) f.lines.push_back(l);
    std::string problem;
    // At the limit the V record is whole: exactly one record width.
    EXPECT_EQ(f24RecordV(f, "01234567897", 1, problem).size(), kRecordWidth) << section << problem;
    f.lines.push_back(l);
    EXPECT_EQ(f24RecordV(f, "01234567897", 1, problem), "") << section;
    EXPECT_NE(problem, "") << section;
  }
}

TEST_F(F24FileTest, TheControlProgramLeavesItsDiagnosticsWhichAreShown) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  const TaxFileResult out = write();
  ASSERT_TRUE(out.ok()) << out.message;
  std::vector<std::string> opened;
  rt.service<os::Desktop>().setOpener([&](const std::string& path, std::string&) {
    opened.push_back(path);
    return true;
  });
  // Without the setting: the file stays, the user is told no control ran.
  const common::Outcome none = controlFile(rt, out.path);
  EXPECT_TRUE(none.ok());
  EXPECT_NE(none.message.find("senza controlli"), std::string::npos) << none.message;
  EXPECT_TRUE(opened.empty());
  // A stand-in control program writes the diagnostics next to the file.
  const std::string script = dir + "/ctrl.py";
  // The script divides the file size by 1900 and writes the result to a .dgn beside the file; A,
  // M, V and Z make 4.
  std::ofstream(script) << "import sys\n"
                           "src = sys.argv[1]\n"
                           "n = len(open(src, 'rb').read()) // 1900\n"
                           "open(src[:-4] + '.dgn', 'w').write('record: %d\\n' % n)\n";
  // The setting is a command line in which {file} stands for the path of the file to check.
  rt.settings().others[kControlSetting] = txt("/usr/bin/python3 " + script + " {file}");
  const common::Outcome done = controlFile(rt, out.path);
  ASSERT_TRUE(done.ok()) << done.message;
  ASSERT_EQ(opened.size(), 1u);
  // controlFile opens the diagnostics file, not the .f24 it checked.
  EXPECT_EQ(opened[0], dir + "/dati/f24tel/F24_ROSSI.dgn");
  EXPECT_EQ(readFile(opened[0]), "record: 4\n");
  // A program that fails is said.
  rt.settings().others[kControlSetting] = txt("/usr/bin/python3 -c raise_SystemExit(3) {file}");
  EXPECT_FALSE(controlFile(rt, out.path).ok());
}

// The second workstation's side: holds the F24 forms of the company folder
// it is given until the first one is done.
class F24Holder : public TaxFilesTest {};

TEST_F(F24Holder, Run) {
  const char* folder = std::getenv("KOB_F24_HOLD");
  // Skipped unless the environment variable names a company folder, which only the two-workstation
  // test sets.
  if (!folder) GTEST_SKIP() << "started by the two-workstation test only";
  rt.settings().defaultPath = folder;
  rt.service<Variables>().setPublic("CODAZ", txt("002"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*f24")}));
  // Tells the waiting test that the f24 area is open, then keeps it open until that test touches
  // done.
  kob::testing::touchFile(std::string(folder) + "/../held");
  ASSERT_TRUE(kob::testing::waitForFile(std::string(folder) + "/../done"));
}

TEST_F(F24FileTest, ACompanyHeldByAnotherWorkstationIsSkippedAndTheCountsAgree) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  form("beta.002", "002", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 20, 0}});
  // Runs F24Holder.Run in a second process on beta.002's folder, logging to holder.log.
  kob::testing::Workstation holder("F24Holder.Run", {"KOB_F24_HOLD=" + companyPath("beta.002")}, dir + "/holder.log");
  ASSERT_TRUE(holder.started());
  // held lies one level above the company folder, so beta.002's folder is under dati/2026.
  ASSERT_TRUE(kob::testing::waitForFile(dir + "/dati/2026/held")) << readFile(dir + "/holder.log");
  for (int i = 0; i < 5; ++i) backend->key(key::kEsc);  // "bloccato da un altro utente": cancel
  const TaxFileResult out = write();
  // Touched only after write(), so beta.002 stays held through the whole write; join then expects
  // the holder to exit with 0.
  kob::testing::touchFile(dir + "/dati/2026/done");
  EXPECT_EQ(holder.join(), 0) << readFile(dir + "/holder.log");
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001"}));
  ASSERT_EQ(out.notes.size(), 1u);
  EXPECT_NE(out.notes[0].find("beta.002"), std::string::npos) << out.notes[0];
  const std::string f = file();
  EXPECT_EQ(checkTaxFile(f, "VM"), std::vector<std::string>{});
  ASSERT_EQ(f.size(), 4 * kRecordWidth);
  // Only alfa.001's code appears in record A.
  EXPECT_EQ(record(f, 0).substr(524, 3), "001");
  // The Z counts match the file: one M and one V.
  EXPECT_EQ(record(f, 3).substr(15, 18), "000000001000000001");
  // beta.002's form stays P, ready for a later file.
  EXPECT_EQ(statuses("beta.002", "002"), "PP");
  EXPECT_EQ(statuses("alfa.001", "001"), "TT");
}

// The situation of the forms: one line per form header of the companies of
// the person in charge, sorted.
TEST_F(F24FileTest, TheSituationListsTheFormsOfTheCompanies) {
  // A form already marked T is still listed with its status; gamma.003 has another responsible and
  // is left out.
  form("beta.002", "002", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 1234.5, 0}}, "T");
  form("alfa.001", "001", "02", Date::fromYmd(2026, 7, 16), {{"E", "1001", 10, 0}});
  form("gamma.003", "003", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 7, 0}});
  back("alfa.001", "001");
  EXPECT_EQ(f24SituationLines(rt, "ROSSI"),
            (std::vector<std::string>{"alfa.001        16/07/2026 P          10,00",
                                      "beta.002        16/06/2026 T       1.234,50"}));
  // An empty responsible takes all three companies.
  EXPECT_EQ(f24SituationLines(rt, "").size(), 3u);
  // Listing leaves the current folder where it was before the call.
  EXPECT_EQ(rt.settings().defaultPath, companyPath("alfa.001"));
}

// The address book read back from a file the F24 file writer wrote.
TEST_F(F24FileTest, TheAddressBookReadsTheFileBack) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 1500.25, 0}});
  form("beta.002", "002", "01", Date::fromYmd(2026, 6, 16), {{"E", "6001", 100, 0}, {"E", "6099", 0, 100}});
  ASSERT_TRUE(write().ok());
  const std::string book = f24AddressBook({file()});
  std::vector<std::string> lines;
  // Splits on CRLF; any text after the last CRLF is not collected.
  for (size_t p = 0, e; (e = book.find("\r\n", p)) != std::string::npos; p = e + 2) lines.push_back(book.substr(p, e - p));
  ASSERT_EQ(lines.size(), 6u) << book;
  EXPECT_EQ(lines[0], "Rubrica F24");
  EXPECT_EQ(lines[1], std::string(115, '-'));
  EXPECT_EQ(lines[2].substr(0, 30), "Codice fiscale   Contribuente ");
  // Taxpayer, the name of a company (positions 518-561), bank, amount, date.
  EXPECT_EQ(lines[4].substr(0, 26), "01234567897      ALFA SRL ");
  EXPECT_EQ(lines[4].substr(61), "0542811101000000123456X           1.500,25 16-06-2026");
  // beta.002 nets to zero, so its bank columns are blank and its amount is 0,00.
  EXPECT_EQ(lines[5].substr(0, 12), "11111111115 ");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 29), "              0,00 16-06-2026");
}

// The screens of the situation and of the address book, driven as a person
// does; the device menu answered with "Crea file di testo".
class F24ListsScreenTest : public F24FileTest {
 protected:
  F24ListsScreenTest() {
    util::registerUtilFunctions(rt);
    forms::registerFormEngine(rt);
    report::registerReportFunctions(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("ivatel"));
    container = data::test::tablesContainer({"sitf24", "prnfile"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
  }
  // Six Down keys reach the text-file entry of the device menu and Enter picks it; a change in the
  // order of that menu breaks every screen test here.
  void chooseTextFile() {
    for (int i = 0; i < 6; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
  }
  std::string container;
  std::vector<std::string> opened;
};

TEST_F(F24ListsScreenTest, TheSituationIsShownAndPrinted) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  back("alfa.001", "001");
  backend->key(key::kF10);  // every company of ROSSI
  backend->key(key::kEsc);  // the list
  backend->key(key::kEnter);  // Yes: printed
  chooseTextFile();
  // The test judges the run by what was shown and written, not by the program's result.
  EXPECT_FALSE(ok("PRG582"));
  // Every scripted key was consumed.
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Situazione deleghe F24"));
  EXPECT_TRUE(sawText("alfa.001        16/06/2026 P          10,00"));
  // The text file chosen in the device menu is handed to the desktop opener once.
  ASSERT_EQ(opened.size(), 1u);
  const std::string printed = readFile(opened[0]);
  EXPECT_NE(printed.find("SITUAZIONE DITTE -  DELEGHE F24 ANNO :2026"), std::string::npos) << printed;
  EXPECT_NE(printed.find("alfa.001        16/06/2026 P          10,00"), std::string::npos) << printed;
}

TEST_F(F24ListsScreenTest, NoFormsNoFilesAreSaid) {
  back("alfa.001", "001");
  backend->key(key::kF10);
  // With no forms and no files, each Enter answers one of the two messages.
  backend->key(key::kEnter);
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("PRG582"));
  EXPECT_FALSE(ok("PRG584"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Nessuna azienda con Deleghe F24"));
  EXPECT_TRUE(sawText("Non trovati file telematici F24"));
}

TEST_F(F24ListsScreenTest, TheAddressBookOfTheFilesTicked) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 1500.25, 0}});
  ASSERT_TRUE(write().ok());
  backend->key(key::kEnter);  // the file ticked
  backend->key(key::kF10);
  chooseTextFile();
  EXPECT_FALSE(ok("PRG584"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Selezione deleghe F24"));
  // The screen writes the address book of the ticked file to _tmp_rubf24.txt, the same text
  // f24AddressBook gives for it.
  const std::string book = readFile(dir + "/_tmp_rubf24.txt");
  EXPECT_EQ(book, f24AddressBook({file()}));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(readFile(opened[0]).find("ALFA SRL"), std::string::npos) << readFile(opened[0]);
}

// SCRIVIRECM and SCRIVIRECV write to the file of the private handle H the
// records the F24 file carries.
TEST_F(F24FileTest, TheRecordsWrittenByNameAreTheFilesRecords) {
  files::registerFileFunctions(rt);
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 1500.25, 0}, {"I", "CXX", 300, 0, "1234"}});
  enter("alfa.001", "001", "tabe\xA7" "com\xA7studio\xA7" "f24");
  {
    PrivateScope scope(rt);
    // Both writers write to the handle held by the private variable H.
    scope.declare("H", call("FCREATE", {txt(dir + "/byname.f24")}));
    // The M for progressive 1 with 1,800.25 (1,500.25 + 300) and the due day.
    EXPECT_TRUE(ok("SCRIVIRECM", {num(1), num(1800.25), Value::date(Date::fromYmd(2026, 6, 16))}));
    EXPECT_TRUE(ok("SCRIVIRECV", {txt("01"), Value::date(Date::fromYmd(2026, 6, 16)), num(1)}));
    // No form 09 exists, so SCRIVIRECV fails.
    EXPECT_FALSE(ok("SCRIVIRECV", {txt("09"), Value::date(Date::fromYmd(2026, 6, 16)), num(1)}));
    call("FCLOSE", {*rt.service<Variables>().find("H")});
  }
  // Outside the scope H no longer exists.
  EXPECT_FALSE(ok("SCRIVIRECM", {num(1), num(1800.25), Value::date(Date::fromYmd(2026, 6, 16))})) << "no handle H";
  const TaxFileResult out = write();
  ASSERT_TRUE(out.ok()) << out.message;
  const std::string f = file();
  // What was written by name equals the M and the first V of the real file.
  EXPECT_EQ(readFile(dir + "/byname.f24"), record(f, 1) + record(f, 2));
}

}  // namespace
}  // namespace kob::taxfiles::test

namespace kob::taxfiles::test {
namespace {

// One identity of the file spoilt: the record of `alias` ("studio") or the
// setting `key` of alfa.001 gets `value` in `field`; `named` is what the
// refusal says. No spoil: the file is written.
struct IdentityCase {
  const char* label;
  const char* where;  // "studio" or a setting ("A002")
  const char* field;
  const char* value;
  const char* named;
};

class F24IdentityTest : public F24FileTest, public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(F24IdentityTest, AWrongIdentityIsRefusedBeforeAnythingIsWritten) {
  const IdentityCase& c = GetParam();
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  // change() rewrites the field of the studio record, setting() the field of the named setting; an
  // empty where spoils nothing.
  if (std::string(c.where) == "studio")
    change("alfa.001", "001", "studio", [](dbf::WorkArea&) { return true; }, c.field, c.value);
  else if (*c.where)
    setting("alfa.001", "001", c.where, c.field, c.value);
  const TaxFileResult out = write();
  if (!*c.named) {
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(checkTaxFile(file(), "VM"), std::vector<std::string>{});
    // A, M, V and Z.
    EXPECT_EQ(file().size(), 4 * kRecordWidth);
    return;
  }
  EXPECT_FALSE(out.ok()) << c.label;
  EXPECT_NE(out.message.find(c.named), std::string::npos) << c.label << ": " << out.message;
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/f24tel/F24_ROSSI.f24")) << c.label;
  // The refusal comes before any company is processed, so the form stays P.
  EXPECT_TRUE(out.processed.empty());
  EXPECT_EQ(statuses("alfa.001", "001"), "PP") << c.label;
}

// A value that is present but wrong is quoted in the refusal; the blank IBAN is refused because
// the form has 10 to pay.
INSTANTIATE_TEST_SUITE_P(
    Cases, F24IdentityTest,
    ::testing::Values(
        IdentityCase{"valid", "", "", "", ""},
        IdentityCase{"no intermediary", "studio", "CODFIS", "",
                     "Codice fiscale dell'intermediario (Dati intermediario) mancante"},
        IdentityCase{"intermediary", "studio", "CODFIS", "ABC123",
                     "Codice fiscale dell'intermediario (Dati intermediario) non valido: \"ABC123\""},
        IdentityCase{"company fiscal code", "A002", "FILLER", "ABCDEFGHIJK",
                     "Codice fiscale dell'azienda (Anagrafica azienda) non valido: \"ABCDEFGHIJK\""},
        IdentityCase{"VAT number", "A002", "DESCR", "01234567890",
                     "Partita IVA dell'azienda (Anagrafica azienda) non valida: \"01234567890\""},
        IdentityCase{"representative", "A055", "DESCR", "RSSLRA80A5MH501X",
                     "Codice fiscale del legale rappresentante non valido: \"RSSLRA80A5MH501X\""},
        IdentityCase{"blank IBAN with an amount to pay", "A101", "FILLER", "",
                     "IBAN dell'azienda mancante per il versamento"},
        IdentityCase{"studio postcode with a letter", "studio", "CAP", "2O100",
                     "Dati intermediario, A CAP: valore non numerico o troppo lungo \"2O100\""}));

// The representative lives where her municipality code says, at the postcode
// typed beside it on the card; a postcode left blank is the municipality's.
TEST_F(F24FileTest, TheRepresentativesTownAndPostcodeComeFromHerMunicipality) {
  form("alfa.001", "001", "01", Date::fromYmd(2026, 6, 16), {{"E", "1001", 10, 0}});
  // Municipality 058091 followed by a typed postcode: town and province come from the com row, the
  // postcode 00199 from the tail.
  setting("alfa.001", "001", "A054", "DESCR", "05809100199");
  ASSERT_TRUE(write().ok());
  std::string m = record(file(), 1);
  EXPECT_EQ(m.substr(205, 42), "ROMA" + std::string(36, ' ') + "RM");
  EXPECT_EQ(m.substr(247, 5), "00199");
  // The code alone: the postcode falls back to the com row's 00100.
  setting("alfa.001", "001", "A054", "DESCR", "058091");
  // Form 01 is now T, so a new ready form is needed for the second file to hold an M.
  form("alfa.001", "001", "02", Date::fromYmd(2026, 6, 17), {{"E", "1001", 10, 0}});
  ASSERT_TRUE(write().ok());
  m = record(file(), 1);
  EXPECT_EQ(m.substr(247, 5), "00100");
}

}  // namespace
}  // namespace kob::taxfiles::test
