// The bank statement import: workbooks made by openpyxl read as openpyxl
// reads them, the row checksum, dates and amounts, rows imported once
// across statements, faulty cells refused with their row, hostile
// packages harmless, and the booking of the rows with the causal learning
// its account.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "bank_fixture.h"
#include "books/bank/statement_import.h"
#include "books/bank/statement_rows.h"
#include "books/bank/xlsx_workbook.h"
#include "platform/core/codepage.h"
#include "tests/support/outside_tools.h"

namespace kob::bank::test {
namespace {

class StatementTest : public BankTest {
 protected:
  void SetUp() override {
    // Python with openpyxl both builds the workbooks and checks the reader, so without it every
    // test of the fixture is skipped through KOB_REQUIRE_OUTSIDE.
    python = kob::testing::findPythonWith("openpyxl");
    KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with openpyxl not found");
    addAccounts({{"400101", "RICAVI", "4"}, {"180101", "BANCA", "1"}, {"140101", "CLIENTI", "1"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7*ecc\xA7*ecr\xA7*ecd")}));
    // The bank record keeps kIbanOwn in DESCR and, in FILLER, the document type P and the account
    // 180101, both of which reappear in the document booked by the booking test.
    ASSERT_NE(appendAsIs("tabe", {{"TIPO", txt("N")}, {"CODICE", txt("001")}, {"DESCR", txt(kIbanOwn)},
                                  {"FILLER", txt("P 180101")}}),
              0u);
    statement("001");
    statement("002");
  }
  void statement(const char* protocol) {
    // Each statement reads columns A to E from sheet row 6 with NUMCC B3; the imported rows are
    // numbered from 000006, in step with STARTRIGA.
    ASSERT_NE(appendAsIs("ecd", {{"CODICE", txt(protocol)}, {"CODCC", txt("001")}, {"NOTE", txt("prova")},
                                 {"COLONNE", txt("ABCDE")}, {"STARTRIGA", num(6)}, {"NUMCC", txt("B3")}}),
              0u);
  }
  // Runs make_statement.py to write the named variant as variant.xlsx and returns its bytes; a
  // nonzero exit fails the test, but the file is read all the same.
  std::string workbook(const std::string& variant) {
    const std::string path = file(variant + ".xlsx");
    int status = -1;
    const std::string out = kob::testing::runProgram(
        {python, std::string(KOB_SOURCE_DIR) + "/tests/books/bank/make_statement.py", path, variant}, status);
    EXPECT_EQ(status, 0) << out;
    return readFile(path);
  }
  // The statement rows of `ecr` in order 1: "protocol row date debit credit causal|long".
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    dbf::WorkArea& e = area("ecr");
    e.setOrder(1);
    // Order 1 is keyed from CODECD, as the seek on "002" in the booking test relies on, so rows of
    // statement 001 come before those of 002.
    for (e.goTop(); !e.eof(); e.skip(1))
      out.push_back(e.text("CODECD") + " " + e.text("RIGA") + " " + e.date("DATA").dtos() + " " + money(e.number("DARE")) +
                    " " + money(e.number("AVERE")) + " " + trimmed(e.text("CAUBAN")) + "|" + trimmed(e.text("LONGDESCR")));
    return out;
  }
  // Sets CONTIP and CODICE on every ecr row, of any statement, whose trimmed causal equals causal;
  // fieldPos is one-based while put takes a zero-based index, hence the -1.
  void assign(const std::string& causal, const char* kind, const char* code) {
    dbf::WorkArea& e = area("ecr");
    for (e.goTop(); !e.eof(); e.skip(1)) {
      if (trimmed(e.text("CAUBAN")) != causal) continue;
      ASSERT_TRUE(e.lockRecord(e.recno(), false));
      e.put(e.fieldPos("CONTIP") - 1, txt(kind));
      e.put(e.fieldPos("CODICE") - 1, txt(code));
      ASSERT_TRUE(e.commit());
      e.unlock(0);
    }
  }
  std::string python;
};

TEST_F(StatementTest, WorkbookReadsAsOpenpyxlReadsIt) {
  const Workbook wb = XlsxWorkbook::read(workbook("basic"));
  ASSERT_TRUE(wb.ok) << wb.problem;
  static const char* const kScript = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is not None: print(c.coordinate + '\t' + ('n' if isinstance(c.value, (int, float)) else 's') + str(c.value))
)";
  int status = -1;
  const std::string listing = kob::testing::runProgram({python, "-c", kScript, file("basic.xlsx")}, status);
  ASSERT_EQ(status, 0) << listing;
  std::istringstream lines(listing);
  std::string line;
  int cells = 0;
  while (std::getline(lines, line)) {
    // Each listing line is coordinate, tab, a type letter n or s, then the value; the +2 skips
    // both the tab and that letter.
    const std::string ref = line.substr(0, line.find('\t')), value = line.substr(line.find('\t') + 2);
    const auto ours = wb.byReference.find(ref);
    ASSERT_NE(ours, wb.byReference.end()) << ref;
    // Numbers are compared by value rather than by text, so two spellings of one number agree;
    // text cells are held in cp1252 and are converted to UTF-8 before the compare.
    if (line[line.find('\t') + 1] == 'n')
      EXPECT_DOUBLE_EQ(std::stod(ours->second), std::stod(value)) << ref;
    else
      EXPECT_EQ(cp1252::toUtf8(ours->second), value) << ref;
    ++cells;
  }
  // Every openpyxl cell has already matched one of ours, so equal counts also rule out cells that
  // only our reader sees.
  EXPECT_EQ(cells, static_cast<int>(wb.byReference.size()));
  EXPECT_EQ(XlsxWorkbook::columnOf("AB12"), "AB");
}

// checksumText pads debit and then credit to 14 characters each, then appends causal and describe.
// The sum is Adler-32 started from 0 instead of zlib's 1, as zlib.adler32(data, 0) in the reader
// test, and rowChecksum keeps its four bytes low byte first.
TEST_F(StatementTest, ChecksumIsAdlerFromZero) {
  StatementLine l;
  l.credit = -Cents::whole(5000);
  l.causal = "Bonifico a vostro favore";
  l.describe = "BONIFICO";
  EXPECT_EQ(checksumText(l), "          0.00        -50.00Bonifico a vostro favoreBONIFICO");
  EXPECT_EQ(adlerFromZero(checksumText(l)), 0x7e6d0f81u);
  EXPECT_EQ(rowChecksum(l), std::string("\x81\x0f\x6d\x7e", 4));
}

TEST_F(StatementTest, DatesAndAmounts) {
  // A bare number is taken as a day count: 45292 gives 1 January 2024. Day-first dates accept
  // slash, dash or dot; a day of 32, a missing year or a non-digit part gives no date.
  EXPECT_EQ(cellDate("45292"), Date::fromYmd(2024, 1, 1));
  EXPECT_EQ(cellDate("15/01/2026"), Date::fromYmd(2026, 1, 15));
  EXPECT_EQ(cellDate("16-01-2026"), Date::fromYmd(2026, 1, 16));
  EXPECT_EQ(cellDate("17.01.2026"), Date::fromYmd(2026, 1, 17));
  for (const char* bad : {"", "abc", "32/01/2026", "1/2", "12.5.x"}) EXPECT_FALSE(cellDate(bad)) << bad;
  // Amounts take a dot decimal, so 12.5 is 1250 cents and -50 is -5000; an empty cell is zero,
  // while a comma decimal, hex, nan and 1e30 are refused.
  EXPECT_EQ(cellAmount("-50"), -Cents::whole(5000));
  EXPECT_EQ(cellAmount("12.5"), Cents::whole(1250));
  EXPECT_EQ(cellAmount(""), Cents());
  for (const char* bad : {"abc", "12,50", "0x10", "nan", "1e30"}) EXPECT_FALSE(cellAmount(bad)) << bad;
}

TEST_F(StatementTest, RowsImportOnceAcrossStatements) {
  const std::string bytes = workbook("basic");
  // The last argument is the opening balance, here 1000.00.
  const StatementImport first = StatementImporter::run(rt, "001", bytes, Cents::whole(100000));
  ASSERT_TRUE(first.ok()) << first.message;
  EXPECT_EQ(first.count, 6);
  // The two CANONE rows of 20 January are identical, yet both are kept, so the once-only rule does
  // not merge equal rows inside one workbook.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "001 000006 20260115 50.00 0.00 BONIFICO|Bonifico a vostro favore",
                        "001 000007 20260116 0.00 80.00 ACCREDITO|Accredito stipendio",
                        "001 000008 20260117 0.00 80.00 GIROCONTO|Giroconto",
                        "001 000009 20260118 0.00 12.50 COMMISSIONI|Commissioni \xE0 saldo",
                        "001 000011 20260120 7.50 0.00 CANONE|Canone",
                        "001 000012 20260120 7.50 0.00 CANONE|Canone",
                    }));
  // Debits add to the opening balance and credits subtract from it: 100000 + 5000 - 16000 - 1250 +
  // 1500 = 89250 cents, that is 892.50.
  EXPECT_EQ(first.balance, Cents::whole(100000 + 5000 - 8000 - 8000 - 1250 + 750 + 750));
  // Importing the same bytes as statement 002 adds nothing, because each of the six rows is
  // already in ecr under 001; the row count stays at six.
  const StatementImport second = StatementImporter::run(rt, "002", bytes, Cents());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(rows().size(), 6u);
}

TEST_F(StatementTest, FaultyAmountIsReportedWithItsRow) {
  const StatementImport r = StatementImporter::run(rt, "001", workbook("faulty"), Cents());
  EXPECT_FALSE(r.ok());
  // A count of -1 marks a refused import. The message names the sheet row of the bad amount, and
  // no row is written, so the workbook is taken whole or not at all.
  EXPECT_EQ(r.count, -1);
  EXPECT_NE(r.message.find("Riga 7"), std::string::npos) << r.message;
  EXPECT_TRUE(rows().empty());
}

TEST_F(StatementTest, WrongAccountNumberIsRefused) {
  dbf::WorkArea& e = area("ecd");
  e.goTop();
  ASSERT_TRUE(e.lockRecord(e.recno(), false));
  // Pointing NUMCC of statement 001 at A3 instead of B3 makes the same basic workbook be refused
  // as incompatible.
  e.put(e.fieldPos("NUMCC") - 1, txt("A3"));
  ASSERT_TRUE(e.commit());
  e.unlock(0);
  const StatementImport r = StatementImporter::run(rt, "001", workbook("basic"), Cents());
  EXPECT_EQ(r.count, -1);
  EXPECT_NE(r.message.find("Estratto conto incompatibile"), std::string::npos);
}

TEST_F(StatementTest, HostilePackageChangesNothing) {
  // The evil variant still yields its six rows. The checks then require that nothing named evil
  // was written inside the test folder or beside it, and that the entity in the last shared string
  // stays literal text.
  const StatementImport r = StatementImporter::run(rt, "001", workbook("evil"), Cents());
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.count, 6);
  const std::filesystem::path here(dir);
  EXPECT_FALSE(std::filesystem::exists(here.parent_path() / "evil"));
  EXPECT_FALSE(std::filesystem::exists(here / "evil"));
  const Workbook wb = XlsxWorkbook::read(readFile(file("evil.xlsx")));
  EXPECT_EQ(wb.shared.back(), "&xxe;");  // the entity is never resolved
}

TEST_F(StatementTest, BookedRowsAreBalancedDocumentsAndTeachTheirCausal) {
  // prepare fills ecc from the imported rows: five records for six rows, which carry five distinct
  // causals.
  ASSERT_EQ(StatementImporter::run(rt, "001", workbook("basic"), Cents()).count, 6);
  ASSERT_TRUE(StatementImporter::prepare(rt, "001").ok());
  EXPECT_EQ(area("ecc").table().recCount(), 5u);
  // Only BONIFICO and CANONE get account 400101, so three rows are booked and the other three keep
  // an empty NDOC.
  assign("BONIFICO", "G", "400101");
  assign("CANONE", "G", "400101");
  const common::Outcome booked = StatementImporter::book(rt, "001");
  ASSERT_TRUE(booked.ok()) << booked.message;
  // The BONIFICO row becomes the two-row document P 000001 of 15 January: the A row credits the
  // bank account 180101 from tabe, and the R row debits 400101 by 50.00.
  EXPECT_EQ(stored("P ", "000001", day(1, 15)),
            (std::vector<std::string>{"A G 180101 0.00 50.00", "R G 400101 50.00 0.00"}));
  int waiting = 0;
  dbf::WorkArea& e = area("ecr");
  for (e.goTop(); !e.eof(); e.skip(1)) waiting += trimmed(e.text("NDOC")).empty();
  EXPECT_EQ(waiting, 3);  // the rows without an account wait
  // The again workbook adds one new row under statement 002, and prepare gives that row G 400101,
  // the account its causal was booked to before.
  ASSERT_EQ(StatementImporter::run(rt, "002", workbook("again"), Cents()).count, 1);
  ASSERT_TRUE(StatementImporter::prepare(rt, "002").ok());
  e.setOrder(1);
  ASSERT_TRUE(e.seek(txt("002"), true, false));
  EXPECT_EQ(e.text("CONTIP") + e.text("CODICE"), "G400101");
  areas().closeAll();
  expectSoundBooks();
}

// A second reader, dbfread, opens ecr001.dbf once the areas are closed. The first row decoded as
// latin-1 must give the expected fields, and the first four CHECKSUM bytes, read low byte first,
// must equal zlib.adler32 of that row's checksum text started from 0.
TEST_F(StatementTest, IndependentReaderSeesTheImportedRows) {
  const std::string reader = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!reader.empty(), "python3 with dbfread not found");
  ASSERT_EQ(StatementImporter::run(rt, "001", workbook("basic"), Cents()).count, 6);
  areas().closeAll();
  int status = -1;
  const std::string out = kob::testing::runProgram(
      {reader, "-c",
       "import sys, zlib, dbfread\n"
       "first = b'          0.00        -50.00Bonifico a vostro favoreBONIFICO'\n"
       "for r in dbfread.DBF(sys.argv[1], encoding='latin-1'):\n"
       "    sum = int.from_bytes(r['CHECKSUM'].encode('latin-1')[:4], 'little')\n"
       "    print(r['CODECD'], r['RIGA'], r['DATA'].isoformat(), '%.2f %.2f' % (r['DARE'], r['AVERE']), "
       "r['LONGDESCR'].strip(), sum == zlib.adler32(first, 0))\n",
       file("ecr001.dbf")},
      status);
  ASSERT_EQ(status, 0) << out;
  std::istringstream lines(out);
  std::string first, line;
  std::getline(lines, first);
  // count starts at 1 for the line already read, so six means six rows in the file.
  int count = 1;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(first, "001 000006 2026-01-15 50.00 0.00 Bonifico a vostro favore True");
  EXPECT_EQ(count, 6);
}

}  // namespace
}  // namespace kob::bank::test
