// The bank statement and cash journal imports: a table of files (bad date,
// bad amount, another year, a blank line inside, a last line without line
// end, CR LF and LF, the same file again) with the message of each refused
// line and the journal before and after; the bank statement's amounts and
// counter accounts (customers and suppliers looked up among the parties);
// a write fault on a journal held in memory; both importers driven through
// the file chooser and their forms as a person does, and told plainly when
// a form's definition is missing. The checker of the
// books and python3-dbfread after every import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "books/importers/bank_cash_plan.h"
#include "books/importers/import_summary.h"
#include "books/importers/import_writer.h"
#include "platform/console/keys.h"
#include "platform/dbf/table.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/support/resource_form.h"
#include "tests/support/write_fault.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::importers::test {
namespace {

using Rows = std::vector<std::string>;

// The heading line of a statement; its eight tab-separated columns are those bankLine fills.
const std::string kHeadings = "Data\tValuta\tDescrizione\tCausale\tDivisa\tImporto\tTipo\tConto";

// The date goes in as both date and value date, the description in quotes, causal 48 and EUR
// fixed; for a 10-character date the description's first character sits at position 24, from which
// the control-character messages count.
std::string bankLine(const std::string& date, const std::string& descr, const std::string& amount,
                     const std::string& kind = "", const std::string& code = "") {
  return date + "\t" + date + "\t\"" + descr + "\"\t48\tEUR\t" + amount + "\t" + kind + "\t" + code;
}

// Pads on the left to width w; a longer string comes back unchanged.
std::string right(const std::string& s, size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; }

// Fixed widths: number and YYMMDD date, description padded to 40, debit and credit right-aligned
// in 9 columns, then type, kind and code; the description starts at position 15, so an X followed
// by an escape puts the escape at 16.
std::string cashLine(const std::string& number, const std::string& date, const std::string& descr, const std::string& debit,
                     const std::string& credit, const std::string& type = "P ", const std::string& kind = "G",
                     const std::string& code = "160201") {
  return number + " " + date + " " + padRight(descr, 40) + " " + right(debit, 9) + " " + right(credit, 9) + " " + type + " " +
         kind + " " + code;
}

class BankCash : public ImportersTest {
 protected:
  // One customer 000001 on 150101 and one supplier 000002 on 320101 exist before every test; party
  // codes in the files are looked up among them.
  void SetUp() override {
    addChart();
    addParty("C", "000001", "ROSSI SPA", "150101");
    addParty("F", "000002", "BIANCHI SRL", "320101");
    openTables();
  }
  // Causal P, bank account 100104, and 160201 as the counter account the plan falls back to when a
  // line names none or one not found.
  BankChoice choice() const { return BankChoice{"P ", "100104", "160201"}; }
  ImportPlan bankPlan(const std::string& bytes) {
    // StopAtBlankLine ends the read at the first blank line; the summary then says how many lines
    // were left unread.
    return planBankStatement(context(), sourceLines("estratto.txt", bytes, ReadMode::StopAtBlankLine), choice(),
                             tableLookups(rt));
  }
  ImportPlan cashPlan(const std::string& bytes) {
    // 100101 is the cash account every cash document is booked on.
    return planCashJournal(context(), sourceLines("cassa.txt", bytes, ReadMode::StopAtBlankLine), "100101",
                           tableLookups(rt));
  }
  // Refusals turned into the texts the counts show, for comparison with the expected rows.
  std::vector<std::string> refusedTexts(const ImportCounts& c) {
    std::vector<std::string> out;
    for (const RefusedLine& r : c.refused) out.push_back(refusedText(r));
    return out;
  }
};

struct FileCase {
  const char* name;
  bool cash;
  std::string bytes;
  int written;
  int duplicates;
  Rows refused;          // as the counts show them
  std::string summary;   // a text the plan's summary holds, "" none
  // The second write of the same file adds these documents; every other one then counts as a
  // duplicate.
  int secondWritten;     // documents the same file writes again
};

class BankCashFiles : public BankCash, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BankCashFiles, RefusalsNamedWithTheirLineAndTheJournalAsExpected) {
  const FileCase& c = GetParam();
  const size_t before = movRows();
  // Bank and cash files go through different planners but the same writer.
  const ImportPlan plan = c.cash ? cashPlan(c.bytes) : bankPlan(c.bytes);
  if (!c.summary.empty()) {
    EXPECT_NE(planSummary(plan).find(c.summary), std::string::npos) << planSummary(plan);
  }
  const ImportCounts counts = writePlan(context(), plan);
  EXPECT_EQ(counts.written, c.written);
  EXPECT_EQ(counts.duplicates, c.duplicates);
  EXPECT_EQ(refusedTexts(counts), c.refused);
  // Each written document adds two journal rows, its head and its counter row.
  EXPECT_EQ(movRows(), before + 2 * static_cast<size_t>(c.written));
  expectSound(c.written);
  // The plan is built again from the same bytes; documents booked the first time come back as
  // duplicates, on top of those found within the file.
  const ImportCounts again = writePlan(context(), c.cash ? cashPlan(c.bytes) : bankPlan(c.bytes));
  EXPECT_EQ(again.written, c.secondWritten);
  EXPECT_EQ(again.duplicates, c.written - c.secondWritten + c.duplicates);
  EXPECT_EQ(movRows(), before + 2 * static_cast<size_t>(c.written + c.secondWritten));
  expectSound(c.written + c.secondWritten);
}

// Customer code 1 is padded to 000001 and found; the amount uses dot grouping and comma decimals.
const std::string kBankA = bankLine("03/02/2026", "BONIFICO ROSSI", "1.500,00", "C", "1");
const std::string kBankB = bankLine("04/02/2026", "COMMISSIONI", "-2,50", "G", "160201");
// Cash amounts are in cents without separators: 000012345 is 123.45 in debit, and kCashB's
// 000000450 is 4.50 in credit.
const std::string kCashA = cashLine("000011", "260203", "INCASSO", "000012345", "000000000");
const std::string kCashB = cashLine("000012", "260204", "SPESE POSTALI", "000000000", "000000450");

// In bankBlankInside the blank third line stops the read so only kBankA is written; in
// cashTwiceInTheFile the repeated kCashA is a duplicate and the kCashB after the ,FINE line is
// neither written nor counted; cashBadDate fails on 30 February and cashBadAmount because cash
// amounts take no decimal point.
INSTANTIATE_TEST_SUITE_P(
    Files, BankCashFiles,
    ::testing::Values(
        FileCase{"bankCrLf", false, joined({kHeadings, kBankA, kBankB}, "\r\n"), 2, 0, {}, "", 0},
        FileCase{"bankLf", false, joined({kHeadings, kBankA, kBankB}, "\n"), 2, 0, {}, "", 0},
        FileCase{"bankCrOnly", false, joined({kHeadings, kBankA, kBankB}, "\r"), 2, 0, {}, "", 0},
        FileCase{"bankLastWithoutEnd", false, joined({kHeadings, kBankA, kBankB}, "\r\n", false), 2, 0, {}, "", 0},
        // Two alike lines of one statement are two movements; again, both are booked already.
        FileCase{"bankTwoAlikeLines", false, joined({kHeadings, kBankB, kBankB}, "\n"), 2, 0, {}, "", 0},
        FileCase{"bankBadGrouping", false, joined({kHeadings, kBankA, bankLine("05/02/2026", "X", "1.2.3,45")}, "\n"), 1, 0,
                 {"estratto.txt, riga 3: importo non valido \"1.2.3,45\""}, "", 0},
        FileCase{"bankZeroByte", false, joined({kHeadings, bankLine("05/02/2026", std::string("AB") + '\0' + "C", "1,00"), kBankB}, "\n"),
                 1, 0, {"estratto.txt, riga 2: carattere di controllo 0x00 in posizione 26"}, "", 0},
        FileCase{"bankEscape", false, joined({kHeadings, kBankA, bankLine("05/02/2026", "AB\x1B[2J", "1,00")}, "\n"), 1, 0,
                 {"estratto.txt, riga 3: carattere di controllo 0x1B in posizione 26"}, "", 0},
        FileCase{"bankByteFF", false, joined({kHeadings, kBankA, bankLine("05/02/2026", "AB\xFF", "1,00")}, "\n"), 1, 0,
                 {"estratto.txt, riga 3: carattere non ammesso 0xFF in posizione 26"}, "", 0},
        FileCase{"bankBadDate", false, joined({kHeadings, bankLine("32/01/2026", "X", "1,00"), kBankB}, "\n"), 1, 0,
                 {"estratto.txt, riga 2: data non valida \"32/01/2026\""}, "", 0},
        FileCase{"bankBadAmount", false, joined({kHeadings, kBankA, bankLine("05/02/2026", "X", "1,2,3")}, "\n"), 1, 0,
                 {"estratto.txt, riga 3: importo non valido \"1,2,3\""}, "", 0},
        FileCase{"bankOtherYear", false, joined({kHeadings, bankLine("31/12/2025", "X", "1,00"), kBankA}, "\n"), 1, 0,
                 {"estratto.txt, riga 2: data 31/12/2025 fuori dall'anno 2026"}, "", 0},
        FileCase{"bankBlankInside", false, joined({kHeadings, kBankA, "", kBankB, kBankB}, "\r\n"), 1, 0, {},
                 "La riga 3 \xE8 vuota e chiude il file: 2 righe seguenti non lette.", 0},
        FileCase{"cashCrLf", true, joined({kCashA, kCashB}, "\r\n"), 2, 0, {}, "", 0},
        FileCase{"cashLf", true, joined({kCashA, kCashB}, "\n"), 2, 0, {}, "", 0},
        FileCase{"cashCrOnly", true, joined({kCashA, kCashB}, "\r"), 2, 0, {}, "", 0},
        FileCase{"cashDosEndMark", true, joined({kCashA, kCashB}, "\r\n") + "\x1A", 2, 0, {}, "", 0},
        FileCase{"cashNegativeDebit", true, joined({cashLine("000013", "260205", "X", "-1600", "0"), kCashB}, "\n"), 1, 0,
                 {"cassa.txt, riga 1: importo negativo in dare \"-1600\""}, "", 0},
        FileCase{"cashNegativeCredit", true, joined({kCashA, cashLine("000013", "260205", "X", "0", "-1600")}, "\n"), 1, 0,
                 {"cassa.txt, riga 2: importo negativo in avere \"-1600\""}, "", 0},
        FileCase{"cashZeroByte", true, joined({kCashA, std::string("000013 260205 A") + '\0'}, "\n"), 1, 0,
                 {"cassa.txt, riga 2: carattere di controllo 0x00 in posizione 16"}, "", 0},
        FileCase{"cashLastWithoutEnd", true, joined({kCashA, kCashB}, "\n", false), 2, 0, {}, "", 0},
        FileCase{"cashBadDate", true, joined({cashLine("000013", "260230", "X", "100", "0"), kCashA}, "\n"), 1, 0,
                 {"cassa.txt, riga 1: data non valida \"260230\""}, "", 0},
        FileCase{"cashBadAmount", true, joined({kCashA, cashLine("000013", "260205", "X", "12.50", "0")}, "\n"), 1, 0,
                 {"cassa.txt, riga 2: importo non valido \"12.50\""}, "", 0},
        FileCase{"cashOtherYear", true, joined({cashLine("000013", "250205", "X", "100", "0"), kCashB}, "\n"), 1, 0,
                 {"cassa.txt, riga 1: data 05/02/2025 fuori dall'anno 2026"}, "", 0},
        FileCase{"cashUnknownAccount", true, joined({cashLine("000013", "260205", "X", "100", "0", "P ", "G", "999999")}, "\n"),
                 0, 0, {"cassa.txt, riga 1: conto di contropartita \"G 999999\" inesistente"}, "", 0},
        FileCase{"cashBlankInside", true, joined({kCashA, "", kCashB}, "\n"), 1, 0, {},
                 "La riga 2 \xE8 vuota e chiude il file: 1 riga seguente non letta.", 0},
        FileCase{"cashTwiceInTheFile", true, joined({kCashA, kCashA, kCashB, ",FINE", kCashB}, "\n"), 2, 1, {}, "", 0}),
    [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

// A statement written in UTF-8 is stored in the tables' code page, its
// accented letters in their columns.
TEST_F(BankCash, AStatementInUtf8IsStoredInTheCodePage) {
  const ImportPlan plan = bankPlan(joined({kHeadings, bankLine("05/02/2026", "CAFF\xC3\x88 \xE2\x82\xAC 2", "-2,00")}, "\n"));
  ASSERT_EQ(plan.documents.size(), 1u);
  // Each multi-byte UTF-8 letter becomes a single byte of the code page, and nothing is refused.
  EXPECT_EQ(plan.documents[0].rows[0].descr, "CAFF\xC8 \x80 2");
  EXPECT_TRUE(plan.refused.empty());
}

TEST_F(BankCash, StatementAmountsAndCounterAccounts) {
  // The blanks around G and 999999 surround an account that does not exist.
  const std::string file = joined({kHeadings, bankLine("10/02/2026", "PAGAMENTO", "-1.234,56", " G ", " 999999 "),
                                   bankLine("11/02/2026", "INCASSO ROSSI", "2.000,00", "C", "000001"),
                                   bankLine("12/02/2026", "PAGAMENTO BIANCHI", "-300,00", "F", "2"),
                                   bankLine("13/02/2026", "CLIENTE SCONOSCIUTO", "10,00", "C", "000099"),
                                   bankLine("14/02/2026", "CONTO COME CLIENTE", "20,00", "C", "160201"),
                                   bankLine("15/02/2026", "SENZA CONTO", "30,00", "", "")},
                                  "\r\n");
  const ImportCounts counts = writePlan(context(), bankPlan(file));
  ASSERT_EQ(counts.written, 6);
  // A negative amount credits the bank 100104 and debits the counter; the unknown G 999999 falls
  // back to 160201.
  EXPECT_EQ(stored("P ", "000001", day(2, 10)), (Rows{"A G 100104 0.00 1234.56", "R G 160201 1234.56 0.00"}));
  EXPECT_EQ(stored("P ", "000002", day(2, 11)), (Rows{"A G 100104 2000.00 0.00", "R C 000001 0.00 2000.00"}));
  // Supplier code 2 resolves to 000002 with its kind F kept; a payment debits the supplier.
  EXPECT_EQ(stored("P ", "000003", day(2, 12)), (Rows{"A G 100104 0.00 300.00", "R F 000002 300.00 0.00"}));
  // An unknown customer 000099, a customer code that is really an account and a line with no
  // account all fall back to 160201.
  EXPECT_EQ(stored("P ", "000004", day(2, 13)), (Rows{"A G 100104 10.00 0.00", "R G 160201 0.00 10.00"}));
  EXPECT_EQ(stored("P ", "000005", day(2, 14)), (Rows{"A G 100104 20.00 0.00", "R G 160201 0.00 20.00"}));
  EXPECT_EQ(stored("P ", "000006", day(2, 15)), (Rows{"A G 100104 30.00 0.00", "R G 160201 0.00 30.00"}));
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  // Journal key: date, causal, document number and row letter; the head row A carries the line's
  // description.
  ASSERT_TRUE(m.seek(txt(day(2, 11).dtos() + "P 000002A"), false, false) && m.found());
  EXPECT_EQ(trimRight(m.text("DESCR")), "INCASSO ROSSI");
  expectSound(6);
}

TEST_F(BankCash, CashRowsKeepTheFileNumberAndSides) {
  const ImportCounts counts = writePlan(context(), cashPlan(joined({kCashA, kCashB, cashLine("000014", "260206", "ROSSI",
                                                                                                  "000010000", "0", "P ", "C", "1")},
                                                                     "\n")));
  ASSERT_EQ(counts.written, 3);
  // Cash documents keep the file's numbers, 000011, 000012 and 000014; a debit in the file debits
  // the cash account 100101.
  EXPECT_EQ(stored("P ", "000011", day(2, 3)), (Rows{"A G 100101 123.45 0.00", "R G 160201 0.00 123.45"}));
  EXPECT_EQ(stored("P ", "000012", day(2, 4)), (Rows{"A G 100101 0.00 4.50", "R G 160201 4.50 0.00"}));
  // Customer code 1 again resolves to 000001.
  EXPECT_EQ(stored("P ", "000014", day(2, 6)), (Rows{"A G 100101 100.00 0.00", "R C 000001 0.00 100.00"}));
  expectSound(3);
}

TEST_F(BankCash, WriteFaultOnAJournalInMemoryRefusesEveryDocumentWhole) {
  const std::string mem = "mem:bankfault";
  // The journal is moved into the memory file system so a write fault can be injected there.
  const ImportContext ctx = moveToMemory(mem);
  const ImportPlan plan = planCashJournal(ctx, sourceLines("cassa.txt", joined({kCashA, kCashB}, "\n"), ReadMode::StopAtBlankLine),
                                          "100101", tableLookups(rt));
  ImportCounts counts;
  {
    // The fault lasts only for this block, so the checks after it read the journal normally.
    kob::testing::WriteFaultScope fault(rt, memJournal(mem));
    counts = writePlan(ctx, plan);
  }
  EXPECT_EQ(counts.written, 0);
  ASSERT_EQ(counts.refused.size(), 2u);
  // rfind at position 0 checks that the text starts with the file, line, document and the
  // interruption message.
  EXPECT_EQ(refusedText(counts.refused[0]).rfind("cassa.txt, riga 1: P  000011 del 03/02/2026: Registrazione interrotta", 0), 0u)
      << refusedText(counts.refused[0]);
  // Nothing of either document is left in the journal.
  EXPECT_EQ(movRows(), 0u);
  // Every inconsistency found in the memory tables fails the test.
  for (const std::string& v : memViolations(mem)) ADD_FAILURE() << v;
}

// Both importers as a person drives them: the file typed into the chooser,
// the form, Yes to the summary, the counts.
class BankCashScreens : public BankCash {
 protected:
  void SetUp() override {
    BankCash::SetUp();
    // The two forms are loaded from resources; without them the importers only say the form is
    // missing, as the test with the plain fixture shows.
    for (const char* form : {"ibank", "getcass"}) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    areas().closeAll();
  }
};

TEST_F(BankCashScreens, StatementThroughTheChooserAndTheForm) {
  // The 2025 line is refused, leaving two documents to write.
  writeFile(dir + "/estratto.txt", joined({kHeadings, kBankA, bankLine("31/12/2025", "VECCHIO", "1,00"), kBankB}, "\r\n"));
  chooseFile(dir + "/estratto.txt");
  backend->key(key::kEnter);  // the causal "P " as proposed
  type("100104");  // a full field goes on by itself
  type("160201");
  // F10 accepts the form and the summary appears.
  backend->key(key::kF10);
  backend->key(key::kEnter);  // Yes to the summary
  backend->key(key::kEnter);  // the counts
  call("GETPS");
  // Every queued key was consumed, so no screen waited for more or fewer keys than given.
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Seleziona il file da importare"));
  EXPECT_TRUE(sawText("Documenti da registrare: 2"));
  EXPECT_TRUE(sawText("estratto.txt, riga 3: data 31/12/2025 fuori dall'anno 2026"));
  EXPECT_TRUE(sawText("Documenti registrati: 2"));
  // The screens closed their tables, so they are opened again before reading the journal.
  openTables();
  EXPECT_EQ(stored("P ", "000001", day(2, 3)), (Rows{"A G 100104 1500.00 0.00", "R C 000001 0.00 1500.00"}));
  EXPECT_EQ(stored("P ", "000002", day(2, 4)), (Rows{"A G 100104 0.00 2.50", "R G 160201 2.50 0.00"}));
  areas().closeAll();
  expectSound(2);
}

TEST_F(BankCashScreens, CashJournalAnsweredNoWritesNothingThenYes) {
  // The cash account proposed is the automatic account 001 (160201).
  writeFile(dir + "/cassa.txt", joined({cashLine("000011", "260203", "INCASSO", "000012345", "0", "P ", "G", "100104"),
                                        cashLine("000012", "260204", "SPESE", "0", "000000450", "P ", "G", "100104")},
                                       "\n"));
  for (bool yes : {false, true}) {
    chooseFile(dir + "/cassa.txt");
    backend->key(key::kF10);
    // Right moves the answer from Yes to No before Enter.
    if (!yes) backend->key(key::kRight);
    backend->key(key::kEnter);
    // Only after Yes does the counts screen need one more Enter.
    if (yes) backend->key(key::kEnter);
    call("GETPN");
    EXPECT_EQ(backend->scriptLeft(), 0u);
    openTables();
    // No writes nothing; Yes writes two documents of two rows each.
    EXPECT_EQ(movRows(), yes ? 4u : 0u);
    if (yes) {
      // The proposed cash account 160201 is debited and the file's 100104 credited.
      EXPECT_EQ(stored("P ", "000011", day(2, 3)), (Rows{"A G 160201 123.45 0.00", "R G 100104 0.00 123.45"}));
    }
    areas().closeAll();
  }
  EXPECT_TRUE(sawText("Importazione prima nota di cassa"));
  // Two documents were written over both rounds.
  expectSound(2);
}

// Every file of the company folder with its bytes.
std::map<std::string, std::string> folderBytes(const std::string& folder) {
  // Only regular files of the folder itself, keyed by file name, so sub-folders are not compared.
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    out[e.path().filename().string()] = b.str();
  }
  return out;
}

// Hostile files through the screens: what the summary says, and nothing of
// the data root changed by a byte.
TEST_F(BankCashScreens, HostileFilesAreNamedAndChangeNothing) {
  struct Case {
    bool cash;
    std::string bytes;
    std::string said;
  };
  const Case cases[] = {
      {false, joined({kHeadings, bankLine("05/02/2026", std::string("A") + '\0', "1,00")}, "\n"),
       "estratto.txt, riga 2: carattere di controllo 0x00 in posizione 25"},
      {false, joined({kHeadings, bankLine("05/02/2026", "\x1B]0;x\x07", "1,00")}, "\r"),
       "estratto.txt, riga 2: carattere di controllo 0x1B in posizione 24"},
      {false, joined({kHeadings, bankLine("05/02/2026", "X\xFF", "1,00")}, "\n"),
       "estratto.txt, riga 2: carattere non ammesso 0xFF in posizione 25"},
      {false, joined({kHeadings, bankLine("05/02/2026", "X", "1.2.3,45")}, "\r"),
       "estratto.txt, riga 2: importo non valido \"1.2.3,45\""},
      {true, joined({cashLine("000013", "260205", "X", "-1600", "0")}, "\r"), "cassa.txt, riga 1: importo negativo in dare \"-1600\""},
      {true, joined({cashLine("000013", "260205", "X\x1B", "1600", "0")}, "\n"),
       "cassa.txt, riga 1: carattere di controllo 0x1B in posizione 16"},
  };
  // Each case writes its file before the snapshot, so only the import itself could change the
  // folder.
  for (const Case& c : cases) {
    const std::string file = dir + (c.cash ? "/cassa.txt" : "/estratto.txt");
    writeFile(file, c.bytes);
    const auto before = folderBytes(dir);
    chooseFile(file);
    // Only the statement's form asks for the causal and the two accounts; the cash form is
    // accepted as proposed.
    if (!c.cash) {
      backend->key(key::kEnter);
      type("100104");
      type("160201");
    }
    backend->key(key::kF10);
    backend->key(key::kEnter);  // the summary: nothing to import
    call(c.cash ? "GETPN" : "GETPS");
    EXPECT_EQ(backend->scriptLeft(), 0u) << c.said;
    EXPECT_TRUE(sawText(c.said)) << c.said;
    EXPECT_TRUE(sawText("Nessun documento da importare.")) << c.said;
    // Byte-for-byte equality of every file in the folder shows nothing was written, not even a
    // header.
    EXPECT_TRUE(folderBytes(dir) == before) << c.said;
  }
  // No document was written over all the cases.
  expectSound(0);
}

// The same statement through the screen twice: the second time every line
// is said to be booked already and the journal keeps every byte.
TEST_F(BankCashScreens, TheSameStatementTwiceIsBookedOnce) {
  writeFile(dir + "/estratto.txt", joined({kHeadings, kBankA, kBankB}, "\r\n"));
  std::map<std::string, std::string> afterFirst;
  // Two identical runs through the screens; the snapshot taken after the first must match the
  // folder after the second.
  for (int run = 0; run < 2; ++run) {
    chooseFile(dir + "/estratto.txt");
    backend->key(key::kEnter);
    type("100104");
    type("160201");
    backend->key(key::kF10);
    backend->key(key::kEnter);  // Yes to the summary, or the summary with nothing to import
    if (run == 0) backend->key(key::kEnter);  // the counts
    call("GETPS");
    EXPECT_EQ(backend->scriptLeft(), 0u);
    if (run == 0) afterFirst = folderBytes(dir);
  }
  // The second summary reports both documents as already present.
  EXPECT_TRUE(sawText("Documenti gi\xC3\xA0 presenti, saltati: 2"));
  // operator[] yields an empty string for a file that did not exist after the first run, so a new
  // non-empty file also fails.
  for (const auto& [name, bytes] : folderBytes(dir)) EXPECT_TRUE(afterFirst[name] == bytes) << name;
  openTables();
  // Four rows: only the two documents of the first run.
  EXPECT_EQ(movRows(), 4u);
  areas().closeAll();
  expectSound(2);
}

// Uses the fixture without forms, so the statement import stops at the missing ibank form.
TEST_F(BankCash, WithoutItsFormTheStatementSaysSoAndWritesNothing) {
  areas().closeAll();
  writeFile(dir + "/estratto.txt", joined({kHeadings, kBankA, kBankB}, "\r\n"));
  chooseFile(dir + "/estratto.txt");
  backend->key(key::kEnter);  // the message
  call("GETPS");
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(sawText("Maschera dei dati dell'importazione (ibank) non disponibile."));
  openTables();
  EXPECT_EQ(movRows(), 0u);
  areas().closeAll();
}

TEST_F(BankCashScreens, WithoutTheRightNothingIsAsked) {
  // An empty user code leaves no user with the right to import.
  rt.service<users::UserState>().setCode(rt, "");
  // This Enter dismisses the no-right message; the file chooser is never reached.
  backend->key(key::kEnter);
  call("GETPS");
  EXPECT_TRUE(sawText(users::kNoRightMessage));
  EXPECT_FALSE(sawText("Seleziona il file da importare"));
}

}  // namespace
}  // namespace kob::importers::test
