// The shared import helper: lines read as the file holds them, amounts read
// exactly, plans written document by document all-or-nothing (an imbalance,
// a date of another year, a write fault on a journal held in memory, the
// rows a failed write left removed again), party
// codes drawn, the client and right checks, and the summary's texts.
#include <gtest/gtest.h>

#include <sstream>

#include "books/importers/import_access.h"
#include "books/importers/import_log.h"
#include "books/importers/import_source.h"
#include "books/importers/import_summary.h"
#include "books/importers/import_writer.h"
#include "platform/dbf/table.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/support/write_fault.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::importers::test {
namespace {

namespace fs = std::filesystem;

// One file read by sourceLines. Lines are expected as "number:text", so the test also checks that
// numbers follow the file itself. A blankLineAt of 0 means no blank line stopped the reading.
struct LinesCase {
  const char* name;
  std::string bytes;
  ReadMode mode;
  std::vector<std::string> lines;  // "number:text"
  int blankLineAt;
  int leftUnread;
};

class SourceLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SourceLinesTest, LinesAsTheFileHoldsThem) {
  const LinesCase& c = GetParam();
  const SourceFile f = sourceLines("/tmp/x/estratto.txt", c.bytes, c.mode);
  // Only the file's base name is kept, not its folder.
  EXPECT_EQ(f.name, "estratto.txt");
  std::vector<std::string> got;
  for (const SourceLine& l : f.lines) got.push_back(std::to_string(l.number) + ":" + l.text);
  EXPECT_EQ(got, c.lines);
  EXPECT_EQ(f.blankLineAt, c.blankLineAt);
  // linesLeftUnread counts only the non-blank lines after the stopping blank line.
  EXPECT_EQ(f.linesLeftUnread, c.leftUnread);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SourceLinesTest,
    ::testing::Values(
        LinesCase{"crlf", "uno\r\ndue\r\n", ReadMode::StopAtBlankLine, {"1:uno", "2:due"}, 0, 0},
        LinesCase{"lf", "uno\ndue\n", ReadMode::StopAtBlankLine, {"1:uno", "2:due"}, 0, 0},
        LinesCase{"lastWithoutEnd", "uno\r\ndue", ReadMode::StopAtBlankLine, {"1:uno", "2:due"}, 0, 0},
        LinesCase{"blankInside", "uno\n\ntre\n\ncinque\n", ReadMode::StopAtBlankLine, {"1:uno"}, 2, 2},
        LinesCase{"blankInsideCrLf", "uno\r\n\r\ntre", ReadMode::StopAtBlankLine, {"1:uno"}, 2, 1},
        LinesCase{"blankAtTheEnd", "uno\n\n\n", ReadMode::StopAtBlankLine, {"1:uno"}, 0, 0},
        LinesCase{"toTheEnd", "uno\n\ntre", ReadMode::ToEnd, {"1:uno", "3:tre"}, 0, 0},
        LinesCase{"bytesKept", "caff\xE8\tx\r\n", ReadMode::StopAtBlankLine, {"1:caff\xE8\tx"}, 0, 0},
        LinesCase{"empty", "", ReadMode::StopAtBlankLine, {}, 0, 0}),
    [](const ::testing::TestParamInfo<LinesCase>& i) { return std::string(i.param.name); });

// `italian` picks italianAmount, otherwise centsDigits. An empty `cents` means the text must be
// refused.
struct AmountCase {
  const char* text;
  bool italian;  // else cents digits
  std::optional<int64_t> cents;
};

TEST(ImportAmounts, ReadExactlyOrRefused) {
  // For worked cases, "1.234,56" gives 123456 cents, "1234" with no comma is whole units (123400),
  // and "12,5" gives 1250. "1,234" is refused because it has three decimals. centsDigits reads an
  // empty text as 0, while italianAmount refuses it. Outer spaces are allowed in both, but a space
  // inside "1 234,00" is not.
  const AmountCase cases[] = {
      {"000012345", false, 12345},      {"  000000001", false, 1},     {"", false, 0},
      {"-000000150", false, -150},      {"12a45", false, std::nullopt}, {"1.5", false, std::nullopt},
      {"-1.234,56", true, -123456},     {"1.234,56", true, 123456},     {"0,07", true, 7},
      {"1234", true, 123400},           {"12,5", true, 1250},           {" 99.999.999,99 ", true, 9999999999},
      {"1,234", true, std::nullopt},    {"", true, std::nullopt},       {"12,", true, std::nullopt},
      {"1,2,3", true, std::nullopt},    {"abc", true, std::nullopt},    {"1 234,00", true, std::nullopt},
      {"-", true, std::nullopt}};
  for (const AmountCase& c : cases) {
    const std::optional<Cents> got = c.italian ? italianAmount(c.text) : centsDigits(c.text);
    // ASSERT rather than EXPECT, so a missing value is never dereferenced below.
    ASSERT_EQ(got.has_value(), c.cents.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->count(), *c.cents) << c.text;
    }
  }
}

TEST(ImportDates, FileFormsAndTheYear) {
  // dayMonthYear wants two-digit day and month and a real calendar date; anything else gives an
  // empty Date.
  EXPECT_EQ(dayMonthYear("03/02/2026"), Date::fromYmd(2026, 2, 3));
  EXPECT_TRUE(dayMonthYear("31/02/2026").empty());
  EXPECT_TRUE(dayMonthYear("3/2/2026").empty());
  EXPECT_EQ(yymmdd("260203"), Date::fromYmd(2026, 2, 3));
  EXPECT_TRUE(yymmdd("26020X").empty());
  EXPECT_TRUE(yymmdd("261301").empty());
  // columns takes 1-based inclusive positions and pads with spaces past the end: ("abc", 2, 5)
  // gives "bc" plus two spaces.
  EXPECT_EQ(columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(columns("abc", 2, 5), "bc  ");
}

class ImportHelper : public ImportersTest {
 protected:
  // Every test of this fixture starts with the importers' tables open.
  void SetUp() override { openTables(); }
};

TEST_F(ImportHelper, DocumentsWrittenAndNumberedOneByOne) {
  ImportPlan plan;
  plan.file = "prova.txt";
  // Empty numbers are drawn by the writer in plan order: 000001 for 3 February, then 000002. 12345
  // cents is stored as 123.45.
  plan.documents = {pair("", day(2, 3), 12345, 2), pair("", day(2, 4), 500, 3)};
  const ImportCounts counts = writePlan(context(), plan);
  EXPECT_EQ(counts.written, 2);
  EXPECT_TRUE(counts.refused.empty());
  EXPECT_EQ(heads(), (std::vector<std::string>{"P  000001 20260203", "P  000002 20260204"}));
  EXPECT_EQ(stored("P ", "000001", day(2, 3)), (std::vector<std::string>{"A G 100104 123.45 0.00", "R G 160201 0.00 123.45"}));
  dbf::WorkArea& m = area("mov");
  m.goTo(1);
  // The row's user field takes the context's user, "TST".
  EXPECT_EQ(m.text("USER"), "TST");
  expectSoundBooks();
}

TEST_F(ImportHelper, RefusedDocumentsAreNamedAndNothingOfThemWritten) {
  ImportPlan plan;
  plan.file = "prova.txt";
  // Three bad documents. The first is short by one cent (1000 against 999). The second is dated in
  // 2025, outside the context's year 2026. The third has a row in both debit and credit.
  ImportDocument unbalanced = pair("", day(3, 1), 1000, 4);
  unbalanced.rows[1].credit = Cents::whole(999);
  ImportDocument otherYear = pair("", Date::fromYmd(2025, 12, 31), 1000, 5);
  ImportDocument bothSides = pair("", day(3, 2), 1000, 6);
  bothSides.rows[0].credit = Cents::whole(1);
  bothSides.rows[1].credit = Cents::whole(999);
  plan.documents = {unbalanced, otherYear, bothSides, pair("", day(3, 3), 700, 7)};
  // A refusal recorded while planning is listed first, ahead of those the writer adds in plan
  // order.
  plan.refuse(2, "importo non valido");
  const ImportCounts counts = writePlan(context(), plan);
  EXPECT_EQ(counts.written, 1);
  ASSERT_EQ(counts.refused.size(), 4u);
  EXPECT_EQ(refusedText(counts.refused[0]), "prova.txt, riga 2: importo non valido");
  EXPECT_EQ(refusedText(counts.refused[1]),
            "prova.txt, riga 4: P  (nuovo) del 01/03/2026: il documento P  (nuovo) del 01/03/2026: dare e avere differiscono di 0,01");
  EXPECT_EQ(refusedText(counts.refused[2]), "prova.txt, riga 5: P  (nuovo) del 31/12/2025: data 31/12/2025 fuori dall'anno 2026");
  EXPECT_NE(counts.refused[3].reason.find("sia in dare sia in avere"), std::string::npos);
  // Only the last document is written, and it is numbered 000001. Refused documents do not use up
  // a drawn number.
  EXPECT_EQ(heads(), (std::vector<std::string>{"P  000001 20260303"}));
  EXPECT_EQ(movRows(), 2u);
  expectSoundBooks();
}

TEST_F(ImportHelper, NumberStoredMeanwhileCountsAsDuplicate) {
  // Stores 000007 first, so that the second plan meets a number already in the journal.
  ASSERT_EQ(writePlan(context(), ImportPlan{[&] {
                        ImportPlan p;
                        p.documents = {pair("000007", day(4, 1), 100)};
                        return p;
                      }()})
                .written,
            1);
  ImportPlan again;
  // Two duplicates were already counted while planning. The writer adds the stored 000007, making
  // 3, and writes nothing.
  again.duplicates = 2;
  again.documents = {pair("000007", day(4, 1), 100)};
  const ImportCounts counts = writePlan(context(), again);
  EXPECT_EQ(counts.written, 0);
  EXPECT_EQ(counts.duplicates, 3);
  EXPECT_EQ(movRows(), 2u);
  expectSoundBooks();
}

// A number given out of the date order of an annual type is refused with
// the journal's numbering's own words; nothing of it is written.
TEST_F(ImportHelper, NumberOutOfDateOrderRefused) {
  // A pair retyped as sales: type "V " and class 'V' on every row, with a label to match.
  auto sale = [&](const char* number, Date date, int line) {
    ImportDocument d = pair(number, date, 100, line);
    d.label = documentLabel("V ", number, date);
    for (common::JournalRecord& r : d.rows) {
      r.type = "V ";
      r.cls = 'V';
    }
    return d;
  };
  ImportPlan plan;
  plan.file = "prova.txt";
  // 000005 dated 10/03 comes first, then 000004 dated 20/03. A lower number with a later date
  // conflicts with the annual numbering, so only the first is written.
  plan.documents = {sale("000005", day(3, 10), 1), sale("000004", day(3, 20), 2)};
  const ImportCounts counts = writePlan(context(), plan);
  EXPECT_EQ(counts.written, 1);
  ASSERT_EQ(counts.refused.size(), 1u);
  EXPECT_EQ(refusedText(counts.refused[0]),
            "prova.txt, riga 2: V  000004 del 20/03/2026: Esiste il documento V 000005 con data 10/03/2026\n"
            "incompatibile con la data digitata");
  EXPECT_TRUE(stored("V ", "000004", day(3, 20)).empty());
  expectSoundBooks();
}

TEST_F(ImportHelper, FrozenMonthRefused) {
  // Tables are closed before the code-table entry is edited and reopened after it, so the writer
  // reads the changed entry.
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  dbf::WorkArea* t = areas().current();
  t->setOrder(1);
  ASSERT_TRUE(t->seek(txt("G000"), false, false) && t->found());
  // The record is locked before put and committed after it. The expectation below shows the new
  // text freezing January 2026.
  ASSERT_TRUE(t->lockRecord(t->recno(), true));
  t->put(t->fieldPos("DESCR") - 1, txt("SNNNNNNNNNNN"));
  t->commit();
  areas().closeAll();
  openTables();
  ImportPlan plan;
  plan.documents = {pair("", day(1, 15), 100), pair("", day(2, 15), 100)};
  const ImportCounts counts = writePlan(context(), plan);
  // The January document is refused and the February one is written, so the freeze is checked
  // month by month.
  EXPECT_EQ(counts.written, 1);
  ASSERT_EQ(counts.refused.size(), 1u);
  EXPECT_NE(counts.refused[0].reason.find("Il mese 01/2026 \xE8 congelato"), std::string::npos) << counts.refused[0].reason;
}

// The company copied into memory, its journal made to fail its writes.
class ImportFault : public ImportHelper {
 protected:
  // The in-memory folder that the company is copied into.
  static constexpr const char* kMem = "mem:impfault";
  // The bytes of one row of `mov` written whole, not of two (the new rows of
  // a document reach the file together).
  uint64_t oneRow() { return area("mov").table().layout().recordLength() * 3 / 2; }
  files::FileSystem& mem() { return rt.service<files::FileSystem>(); }
  void moveToMemory() { (void)ImportersTest::moveToMemory(kMem); }
  std::vector<std::string> memViolations() { return ImportersTest::memViolations(kMem); }
  // Counts the in-memory company's rows through BookData for company "001". A read failure fails
  // the test.
  size_t memRows() {
    books::BookData d;
    std::string problem;
    EXPECT_TRUE(d.read(mem(), std::string(kMem) + "/", "001", problem)) << problem;
    return d.rows.size();
  }
  // The same as context(), but over the in-memory folder.
  ImportContext memContext() { return ImportContext{rt, kYear, day(6, 30), "TST", std::string(kMem) + "/"}; }
};

TEST_F(ImportFault, WriteFaultRefusesTheDocumentWhole) {
  // Writes one document on disk first, so the copied journal holds 2 rows before the fault.
  ASSERT_EQ(writePlan(context(), ImportPlan{[&] {
                        ImportPlan p;
                        p.documents = {pair("", day(5, 1), 100)};
                        return p;
                      }()})
                .written,
            1);
  moveToMemory();
  const std::string mov = dbf::Table::tablePath(std::string(kMem) + "/mov001");
  ImportPlan plan;
  plan.file = "prova.txt";
  plan.documents = {pair("", day(5, 2), 300, 8), pair("", day(5, 3), 400, 9)};
  ImportCounts counts;
  {
    // The fault lasts only for this scope, so the retry below runs without it.
    kob::testing::WriteFaultScope fault(rt, mov);
    counts = writePlan(memContext(), plan);
  }
  EXPECT_EQ(counts.written, 0);
  ASSERT_EQ(counts.refused.size(), 2u);
  EXPECT_EQ(counts.refused[0].line, 8);
  EXPECT_NE(counts.refused[0].reason.find("Registrazione interrotta nell'archivio MOV"), std::string::npos)
      << counts.refused[0].reason;
  // Still 2 rows: no row of either refused document stays in the journal.
  EXPECT_EQ(memRows(), 2u);
  for (const std::string& v : memViolations()) ADD_FAILURE() << v;
  // Without the fault the same plan goes through.
  openTables();
  EXPECT_EQ(writePlan(memContext(), plan).written, 2);
  // 2 earlier rows plus two documents of 2 rows each gives 6.
  EXPECT_EQ(memRows(), 6u);
  for (const std::string& v : memViolations()) ADD_FAILURE() << v;
}

// What a write that failed half way leaves, the head row of a document
// alone, is removed again through the journal's gateway; a document of
// another number stays.
TEST_F(ImportHelper, RowsLeftByAFailedWriteAreRemovedAgain) {
  ImportPlan kept;
  kept.documents = {pair("", day(5, 1), 100)};
  ASSERT_EQ(writePlan(context(), kept).written, 1);
  // The head row of a document 000002 that never got its second row. It is appended as-is with
  // DARE 3, that is 3.00, matching 300 cents.
  common::JournalRecord head = row("P ", "000002", day(5, 2), 'A', 'G', "100104", 300, 0);
  ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(head.date)}, {"CAUS", txt("P ")}, {"CDOC", txt("P")},
                               {"NDOC", txt("000002")}, {"RIGA", txt("A")}, {"CONTIP", txt("G")},
                               {"CODICE", txt("100104")}, {"DARE", num(3)}}),
            0u);
  ASSERT_EQ(stored("P ", "000002", day(5, 2)).size(), 1u);
  // removeLeftRows finds the stored rows that match the given records, deletes them and says so.
  EXPECT_EQ(removeLeftRows(context(), {head}), "Le righe gi\xE0 scritte del documento sono state cancellate.");
  EXPECT_TRUE(stored("P ", "000002", day(5, 2)).empty());
  // The earlier document 000001 keeps both rows: only rows matching the given head are removed.
  EXPECT_EQ(stored("P ", "000001", day(5, 1)).size(), 2u);
  EXPECT_EQ(removeLeftRows(context(), {head}), "") << "nothing left, nothing said";
  expectSoundBooks();
}

// A disk that refuses every write from the second row on: the refusal names
// the row written and says that it could not be removed (the gateway holds
// the error handler back, so the fault lasts through the removal).
TEST_F(ImportFault, RowLeftByALastingFaultIsNamed) {
  moveToMemory();
  const std::string mov = dbf::Table::tablePath(std::string(kMem) + "/mov001");
  ImportPlan plan;
  plan.file = "prova.txt";
  plan.documents = {pair("", day(5, 2), 300, 8)};
  ImportCounts counts;
  {
    // While this scope lasts, every runtime error is answered with a logical false by this
    // handler.
    Runtime::HandlerScope quiet(rt, [](Runtime&, ErrorObject&) -> std::optional<Value> { return Value::logical(false); });
    std::error_code ec;
    // The write fails once oneRow() bytes are past. That is one and a half rows, so the first row
    // lands and the second does not, and the same fault then blocks the removal.
    ASSERT_TRUE(mem().injectWriteFault(mov, {files::WriteFault::FailWrite, oneRow()}, ec));
    counts = writePlan(memContext(), plan);
    // Clears the fault before the scope closes.
    ASSERT_TRUE(mem().injectWriteFault(mov, {}, ec));
  }
  EXPECT_EQ(counts.written, 0);
  ASSERT_EQ(counts.refused.size(), 1u);
  EXPECT_NE(counts.refused[0].reason.find("Modifiche scritte: 1 su 2"), std::string::npos) << counts.refused[0].reason;
  EXPECT_NE(counts.refused[0].reason.find("Le righe gi\xE0 scritte del documento non sono state cancellate"),
            std::string::npos)
      << counts.refused[0].reason;
  // The row that could not be removed is still there.
  EXPECT_EQ(memRows(), 1u);
}

TEST_F(ImportHelper, PartyCodesFollowTheHighestOfTheKind) {
  dbf::WorkArea& ana = area("ana");
  // With no customers, the first code is 000001.
  EXPECT_EQ(nextPartyCode(ana, common::PartyKind::Customer), "000001");
  const ImportContext ctx = context();
  auto party = [](const char* kind, const char* code) {
    return data::FieldValues{{"TIPO", Value::text(kind)}, {"CODICE", Value::text(code)}, {"RAGSOC", Value::text("PROVA")},
                             {"AGGANC", Value::text("150101")}};
  };
  // Customer 000005 sets the customer sequence; the D party 000001 does not touch it.
  ASSERT_TRUE(writeParties(ctx, {party("C", "000005"), party("D", "000001"), party("F", "000009"), party("F", "999999")}).ok());
  EXPECT_EQ(nextPartyCode(ana, common::PartyKind::Customer), "000006");
  // Supplier 000009 gives 000010; supplier 999999 is not taken as the highest.
  EXPECT_EQ(nextPartyCode(ana, common::PartyKind::Supplier), "000010");
  // A code taken refuses the whole write.
  const size_t before = ana.table().recCount();
  // 000006 is free, but 000005 is taken, and that refuses both records.
  common::Outcome again = writeParties(ctx, {party("C", "000006"), party("C", "000005")});
  EXPECT_FALSE(again.ok());
  EXPECT_NE(again.message.find("Anagrafica C 000005 gi\xE0 presente"), std::string::npos) << again.message;
  // The table has the same record count, so nothing of the refused write stays.
  EXPECT_EQ(ana.table().recCount(), before);
}

TEST_F(ImportHelper, ClientAndRightChecked) {
  ImportContext ctx = context();
  ctx.folder = "/dati/2026/veskardo.001/";
  // The company name is the folder's last part before its extension, in capitals.
  EXPECT_EQ(ctx.companyName(), "VESKARDO");
  common::Outcome other = checkImportAccess(ctx, "QUIRMANT");
  EXPECT_FALSE(other.ok());
  // Another company's name is refused with the positioning message.
  EXPECT_EQ(other.message, "\xA7Posizionarsi sull'azienda QUIRMANT\xA7\xA7" "Esecuzione interrotta\xA7");
  // An empty user code has no import right.
  rt.service<users::UserState>().setCode(rt, "");
  common::Outcome noRight = checkImportAccess(ctx, "VESKARDO");
  EXPECT_FALSE(noRight.ok());
  EXPECT_EQ(noRight.message, users::kNoRightMessage);
  rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  // With the supervisor code the check passes; names are compared ignoring case, and an empty
  // expected name is accepted.
  EXPECT_TRUE(checkImportAccess(ctx, "veskardo").ok());
  EXPECT_TRUE(checkImportAccess(ctx, "").ok());
}

TEST(ImportSummary, NamesEveryRefusalAndTheLinesLeftUnread) {
  ImportPlan plan(sourceLines("c/estratto.txt", "a\nb\n\nc\nd\n", ReadMode::StopAtBlankLine));
  plan.duplicates = 1;
  plan.refuse(2, "data non valida");
  const std::string s = planSummary(plan);
  EXPECT_NE(s.find("File estratto.txt"), std::string::npos) << s;
  EXPECT_NE(s.find("Documenti da registrare: 0"), std::string::npos) << s;
  EXPECT_NE(s.find("Documenti gi\xE0 presenti, saltati: 1"), std::string::npos) << s;
  EXPECT_NE(s.find("estratto.txt, riga 2: data non valida"), std::string::npos) << s;
  EXPECT_NE(s.find("La riga 3 \xE8 vuota e chiude il file: 2 righe seguenti non lette."), std::string::npos) << s;
  ImportLog log("prova");
  log.addRefused(plan.refused);
  // The log ends with a line of 80 dashes and a closing line with the date and time given, all
  // with CR LF endings.
  const std::string text = log.text(Date::fromYmd(2026, 2, 3), "10:11:12");
  EXPECT_EQ(text, "estratto.txt, riga 2: data non valida\r\n" + std::string(80, '-') +
                      "\r\nImportazione terminata il 03/02/2026 alle 10:11:12\r\n");
}

}  // namespace
}  // namespace kob::importers::test
