// The client's two files planned and written against a company folder:
// parties changed or added, documents with their counter and VAT lines,
// what is logged (an unknown type, a counter account not mapped and booked
// on "000000"), "SI" giving " 70", the "AF" purchase dated today, the
// refusals with their line, and the books sound after every import.
#include <gtest/gtest.h>

#include <memory>

#include "books/importers/holpen_plan.h"
#include "tests/books/importers/client_import_fixture.h"
#include "tests/books/importers/holpen_lines.h"
#include "tests/books/importers/outside_balance.h"

namespace kob::importers::test {
namespace {

// Plans and writes the client's parties file and documents file against the fixture's company
// folder.
class HolpenImport : public ClientImportTest {
 protected:
  HolpenImport() {
    // The headers map to these types: "AUOLV" is written as AU, "AUTSA$FF" as AF and "FATVE" as
    // V2, as the rows below show.
    for (const char* type : {"AU", "AF"}) addType(type, "A1       AG N");
    addType("V2", "V1       AG");
  }

  void addType(const char* code, const char* filler) {
    appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt(code)}, {"DESCR", txt("IMPORTATI")}, {"FILLER", txt(filler)}});
  }

  // The party book is kept in the fixture because a run writes it between planning and writing the
  // documents. Both files stop at their first blank line.
  HolpenPlan plan(const ImportContext& ctx, const std::string& parties, const std::string& documents) {
    Result<HolpenSetup> setup = holpenSetup(rt);
    EXPECT_TRUE(setup.ok()) << setup.message;
    book = std::make_unique<PartyBook>(area("ana"));
    return planHolpen(ctx, sourceLines("Produt.txt", parties, ReadMode::StopAtBlankLine),
                      sourceLines("Quendar.txt", documents, ReadMode::StopAtBlankLine), setup.value, *book);
  }

  struct Run {
    HolpenPlan planned;
    ImportCounts counts;
  };
  // Parties are written before the documents, whose rows name the codes the book assigned, such as
  // 000001 for both Q1 and Q2.
  Run import(const std::string& parties, const std::string& documents) {
    const ImportContext ctx = context();
    Run r;
    r.planned = plan(ctx, parties, documents);
    const common::Outcome written = book->write(ctx);
    EXPECT_TRUE(written.ok()) << written.message;
    r.counts = writePlan(ctx, r.planned.plan);
    return r;
  }

  std::unique_ptr<PartyBook> book;

  // Q1 is matched by its VAT number. Q2 has no VAT number but has a fiscal code and birth data.
  static std::string partiesFile() {
    HolpenPartyLine customer;
    customer.code = "Q1";
    customer.name = "BAR CENTRALE";
    customer.vatNumber = "01111111111";
    HolpenPartyLine supplier;
    supplier.kind = "F";
    supplier.code = "Q2";
    supplier.name = "ROSSI MARIO";
    supplier.vatNumber = "";
    supplier.fiscalCode = "RSSMRA80A15F205X";
    supplier.birth = "19800115";
    supplier.birthPlace = "ASTI";
    return customer.text() + "\r\n" + supplier.text() + "\r\n";
  }

  // A sale of 100.00 + 22.00 and a purchase of 50.00 + 11.00.
  static std::string cleanDocuments() {
    // The sale header's debit of 12200 equals the credit of 10000 on "VENAL" plus 2200 of VAT. The
    // purchase header's credit of 6100 equals 5000 plus 1100.
    return HolpenDocLine::header("20260310", "FATVE", "7", "20260310", 'C', "Q1", "01111111111", 12200, 0).text() +
           "\n" + HolpenDocLine::detail("2026", "VENAL ", "", 0, 0, 10000).text() + "\n" +
           HolpenDocLine::detail("2026", "IVAVE ", "22", 10000, 0, 2200).text() + "\n" +
           HolpenDocLine::header("20260312", "AUOLV", "3", "20260301", 'F', "Q2", "RSSMRA80A15F205X", 0, 6100).text() +
           "\n" + HolpenDocLine::detail("2026", "ACSAN ", "", 0, 5000, 0).text() + "\n" +
           HolpenDocLine::detail("2026", "IVAAC ", "22", 5000, 1100, 0).text();
  }
};

TEST_F(HolpenImport, ACleanFileWritesPartiesAndDocumentsAndLogsNothing) {
  const Run r = import(partiesFile(), cleanDocuments());
  // The streamed `[0]` is evaluated only when the expectation fails, and then the vector is not
  // empty.
  EXPECT_TRUE(r.planned.warnings.empty()) << r.planned.warnings[0];
  EXPECT_TRUE(r.counts.refused.empty()) << r.counts.refused[0].reason;
  EXPECT_EQ(r.counts.written, 2);
  // Codes are numbered per kind, so customer and supplier are both 000001. The file's own code is
  // kept in NOTE. "19800115" with "ASTI" becomes "15/01/1980 ASTI", and Q2 is stored with PERSON
  // "P".
  EXPECT_EQ(partyField('C', "000001", "RAGSOC"), "BAR CENTRALE");
  EXPECT_EQ(partyField('C', "000001", "NOTE"), "Q1");
  EXPECT_EQ(partyField('F', "000001", "ULTRAG"), "15/01/1980 ASTI");
  EXPECT_EQ(partyField('F', "000001", "PERSON"), "P");
  // Document numbers are padded to six digits. "VENAL" lands on 500102 and "ACSAN" on 600115, each
  // with VAT code 22 and its VAT amount. The VAT rows go to 360101 and 140101.
  EXPECT_EQ(rows(true), (std::vector<std::string>{
                        "20260310 V2 000007 A C 000001 122.00 0.00       0.00",
                        "20260310 V2 000007 J G 500102 0.00 100.00  22   22.00",
                        "20260310 V2 000007 R G 360101 0.00 22.00       0.00",
                        "20260312 AU 000003 A F 000001 0.00 61.00       0.00",
                        "20260312 AU 000003 I G 600115 50.00 0.00  22   11.00",
                        "20260312 AU 000003 R G 140101 11.00 0.00       0.00",
                    }));
  expectSoundBooks();
  const size_t before = movRows();
  // A second run finds both documents already there and both parties already known: no rows are
  // added and no party 000002 appears.
  const Run again = import(partiesFile(), cleanDocuments());
  EXPECT_EQ(again.counts.written, 0);
  EXPECT_EQ(again.counts.duplicates, 2);
  EXPECT_EQ(movRows(), before);
  EXPECT_EQ(partyField('C', "000002", "RAGSOC"), "(none)");
  expectSoundBooks();
  areas().closeAll();
  expectBalancedByDbfread(dir, 2);
}

TEST_F(HolpenImport, LogsUnknownTypesAndUnmappedAccountsAndMarksSiAsExempt) {
  const std::string documents =
      HolpenDocLine::header("20260310", "BOH", "1", "20260310", 'C', "Q1", "01111111111", 100, 0).text() + "\n" +
      HolpenDocLine::header("20260311", "AUTSA$FF", "9", "20260305", 'F', "Q2", "RSSMRA80A15F205X", 0, 4000).text() +
      "\n" + HolpenDocLine::detail("2026", "ZZZZZZ", "", 0, 4000, 0).text() + "\n" +
      HolpenDocLine::detail("2026", "IVAAC ", "SI", 0, 0, 0).text() + "\n";
  const Run r = import(partiesFile(), documents);
  ASSERT_EQ(r.counts.refused.size(), 1u);
  EXPECT_EQ(r.counts.refused[0].line, 1);
  EXPECT_EQ(r.counts.refused[0].reason, "Tipo documento BOH non riconosciuto");
  ASSERT_EQ(r.planned.warnings.size(), 1u);
  EXPECT_EQ(r.planned.warnings[0], "Quendar.txt, riga 3: Contropartita ZZZZZZ non prevista in documento AF9");
  // "AF": registered today with a number of its own, the document date kept.
  EXPECT_EQ(rows(true), (std::vector<std::string>{
                        "20260630 AF 000001 A F 000001 0.00 40.00       0.00",
                        "20260630 AF 000001 I G 000000 40.00 0.00  70   0.00",
                    }));
  expectSoundBooks();
  areas().closeAll();
  expectBalancedByDbfread(dir, 1);
}

// The parties are written before the journal starts failing, so only the documents meet the fault.
// They are refused by their header lines, 1 and 4.
TEST_F(HolpenImport, AWriteFaultOnTheJournalLeavesNoDocument) {
  const ImportContext ctx = intoMemory();
  const HolpenPlan planned = plan(ctx, partiesFile(), cleanDocuments());
  ASSERT_TRUE(book->write(ctx).ok());
  const ImportCounts counts = writeFailing(ctx, planned.plan);
  EXPECT_EQ(counts.written, 0);
  ASSERT_EQ(counts.refused.size(), 2u);
  EXPECT_EQ(counts.refused[0].line, 1);
  EXPECT_EQ(counts.refused[1].line, 4);
  expectNothingWrittenInMemory();
}

TEST_F(HolpenImport, AnAfPurchaseDatedTodayOutsideTheYearIsRefused) {
  ImportContext ctx = context();
  // An AF purchase is registered on `ctx.today`, here 5 January of the following year. It is
  // therefore refused while planning, and the reason names 2027.
  ctx.today = Date::fromYmd(kYear + 1, 1, 5);
  const std::string documents =
      HolpenDocLine::header("20261230", "AUTSA$FF", "9", "20261228", 'F', "Q2", "RSSMRA80A15F205X", 0, 4000).text() +
      "\n" + HolpenDocLine::detail("2026", "ACSAN ", "", 0, 4000, 0).text();
  const HolpenPlan planned = plan(ctx, partiesFile(), documents);
  EXPECT_TRUE(planned.plan.documents.empty());
  ASSERT_EQ(planned.plan.refused.size(), 1u);
  EXPECT_EQ(planned.plan.refused[0].line, 1);
  EXPECT_NE(planned.plan.refused[0].reason.find("2027"), std::string::npos) << planned.plan.refused[0].reason;
}

// `line` 0 means no refusal is expected. `why` is a part of the reason, and `written` counts
// documents.
struct BadLine {
  const char* name;
  std::string documents;
  int line;
  const char* why;
  int written;
};

class HolpenLines : public HolpenImport, public ::testing::WithParamInterface<BadLine> {};

TEST_P(HolpenLines, RefusesWithTheLine) {
  const BadLine& b = GetParam();
  const size_t before = movRows();
  const Run r = import(partiesFile(), b.documents);
  if (b.line) {
    ASSERT_FALSE(r.counts.refused.empty());
    EXPECT_EQ(r.counts.refused[0].line, b.line);
    EXPECT_EQ(r.counts.refused[0].file, "Quendar.txt");
    EXPECT_NE(r.counts.refused[0].reason.find(b.why), std::string::npos) << r.counts.refused[0].reason;
  } else {
    EXPECT_TRUE(r.counts.refused.empty()) << r.counts.refused[0].reason;
  }
  EXPECT_EQ(r.counts.written, b.written);
  // Each document written here has one revenue line and one VAT line, so it adds three journal
  // rows.
  EXPECT_EQ(movRows() - before, 3u * b.written);
  if (std::string(b.name) == "BlankLineInside") {
    EXPECT_EQ(r.planned.plan.blankLineAt, 4);
    EXPECT_EQ(r.planned.plan.linesLeftUnread, 3);
  }
  expectSoundBooks();
}

// The header's debit is taxable plus VAT. `year` goes only into the detail lines.
std::string sale(const char* date, const char* number, int64_t taxable, int64_t vat, const char* year = "2026") {
  return HolpenDocLine::header(date, "FATVE", number, date, 'C', "Q1", "01111111111", taxable + vat, 0).text() + "\n" +
         HolpenDocLine::detail(year, "VENAL ", "", 0, 0, taxable).text() + "\n" +
         HolpenDocLine::detail(year, "IVAVE ", "22", taxable, 0, vat).text();
}

// The header says 122.00 but the details credit 100.00 + 21.00 = 121.00, so the totals differ.
std::string unbalanced() {
  return HolpenDocLine::header("20260310", "FATVE", "7", "20260310", 'C', "Q1", "01111111111", 12200, 0).text() +
         "\n" + HolpenDocLine::detail("2026", "VENAL ", "", 0, 0, 10000).text() + "\n" +
         HolpenDocLine::detail("2026", "IVAVE ", "22", 10000, 0, 2100).text();
}

std::string badAmount() {
  HolpenDocLine d = HolpenDocLine::detail("2026", "VENAL ", "", 0, 0, 10000);
  d.put(181, "00000000001,00");
  return HolpenDocLine::header("20260310", "FATVE", "7", "20260310", 'C', "Q1", "01111111111", 12200, 0).text() +
         "\n" + d.text();
}

// The cases are 30 February for a bad date, a 2025 document, a party whose VAT number is not in
// `ana`, and two documents joined by CR LF with no final line end. Both of those last documents
// are written.
INSTANTIATE_TEST_SUITE_P(
    Documents, HolpenLines,
    ::testing::Values(
        BadLine{"BadDate", sale("20260230", "7", 10000, 2200), 1, "Data non valida", 0},
        BadLine{"BadAmount", badAmount(), 1, "riga 2: Importo avere non valido", 0},
        BadLine{"AnotherYear", sale("20250310", "7", 10000, 2200, "2025"), 1, "altro anno", 0},
        BadLine{"Unbalanced", unbalanced(), 1, "differiscono", 0},
        BadLine{"UnknownParty",
                HolpenDocLine::header("20260310", "FATVE", "7", "20260310", 'C', "Q9", "05555555555", 0, 0).text(), 1,
                "Partita IVA C 05555555555 non presente in anagrafica nel documento 7", 0},
        BadLine{"BlankLineInside", sale("20260310", "7", 10000, 2200) + "\n\n" + sale("20260311", "8", 100, 22), 0, "",
                1},
        BadLine{"CrLfAndNoLineEnd", sale("20260310", "7", 10000, 2200) + "\r\n" + sale("20260311", "8", 100, 22), 0,
                "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::importers::test
