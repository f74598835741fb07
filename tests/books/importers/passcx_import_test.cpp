// The other package's exports taken over on real tables: new parties and
// accounts added, those present kept, the suspense account made, the
// documents written whole and numbered once, every refusal named with its
// line, a write fault leaving nothing half written; the checker of the
// books and python3-dbfread find every document balanced.
#include <gtest/gtest.h>

#include "books/importers/import_summary.h"
#include "books/importers/passcx_import.h"
#include "tests/books/importers/passcx_lines.h"
#include "tests/books/importers/refusal_check.h"
#include "tests/books/importers/takeover_fixture.h"
#include "tests/support/write_fault.h"

namespace kob::importers::test {
namespace {

using namespace passcx;

// The address book: customer 12, supplier 34, four general accounts and one
// whose sub-account cannot be converted.
std::string addressBook() {
  return joined({addressLine("10200012", "BIANCHI SRL", 'C', "01234567890"),
                               addressLine("10400034", "FORNITURE SPA", 'F', "09876543210"),
                               addressLine("00512   ", "CASSA CONTANTI", ' '),
                               addressLine("30101   ", "RICAVI VENDITE", ' '),
                               addressLine("20501   ", "ACQUISTI MERCI", ' '),
                               addressLine("40101   ", "IVA", ' '),
                               addressLine("005123  ", "CONTO TROPPO LUNGO", ' ')});
}

// A general-journal document of three rows, a sale with two VAT lines and a
// purchase.
std::vector<std::string> journalLines() {
  return {headerLine("05032026", ' ', "12", "04032026"),     accountLine("00512   ", 10000),
          accountLine("00512345", 2500),                      accountLine("30101   ", -12500),
          "DVENDITA AL BANCO",                                headerLine("06032026", 'V', "7", "06032026", "15"),
          accountLine("10200012", 17700),                     accountLine("30101   ", -15000),
          vatLine(10000, 2200, "22"),                         vatLine(5000, 500, "10"),
          accountLine("40101   ", -2700),                     headerLine("07032026", 'A', "F-88", "01032026", "9"),
          accountLine("10400034", -12200),                    accountLine("20501   ", 10000),
          vatLine(10000, 2200, "22"),                         accountLine("40101   ", 2200)};
}

class PassImport : public TakeoverTest {
 protected:
  void SetUp() override { openTables(); }

  // Both files are rewritten in the spool before each plan, so every call starts from the same
  // address book.
  Result<PassPlan> plan(const std::string& journal) {
    put(kAddressBookFile, addressBook());
    put(kJournalFile, journal);
    return planPass(context(), spool + kAddressBookFile, spool + kJournalFile);
  }
  PassCounts run(const std::string& journal) {
    Result<PassPlan> p = plan(journal);
    EXPECT_TRUE(p.ok()) << p.message;
    return writePass(context(), p.value);
  }
  // The key is the kind letter followed by the code, as in "C000012"; "?" means no record was
  // found.
  std::string party(const std::string& key, const char* field) {
    dbf::WorkArea& a = area("ana");
    a.setOrder(1);
    return a.seek(txt(key), false, false) && a.found() ? trimmed(a.text(field)) : "?";
  }
  std::string account(const std::string& code) {
    dbf::WorkArea& a = area("pdc");
    a.setOrder(1);
    return a.seek(txt(code), false, false) && a.found() ? trimmed(a.text("DENOMI")) : "?";
  }
};

TEST_F(PassImport, AddressBookAndJournalTakenOver) {
  const PassCounts counts = run(joined(journalLines()));
  ASSERT_TRUE(counts.book.ok()) << counts.book.message;
  // The message after << is evaluated only when the assertion fails, which is exactly when the
  // list is not empty, so refused[0] exists whenever it is read.
  ASSERT_EQ(counts.journal.refused.size(), 0u) << refusedText(counts.journal.refused[0]);
  EXPECT_EQ(counts.journal.written, 3);
  EXPECT_EQ(party("C000012", "RAGSOC"), "BIANCHI SRL");
  EXPECT_EQ(party("C000012", "AGGANC"), "120101");
  EXPECT_EQ(party("C000012", "NOTE"), "PASSEPARTOUT");
  EXPECT_EQ(party("F000034", "AGGANC"), "320101");
  EXPECT_EQ(party("F000034", "PARIVA"), "09876543210");
  EXPECT_EQ(account("100512"), "CASSA CONTANTI");
  EXPECT_EQ(account("000000"), "CONTO SOSPESO");
  // The general document's "12" is not kept: it is stored as P 000001. The sale and the purchase
  // keep their own numbers, 15 and 9.
  EXPECT_EQ(heads(), (std::vector<std::string>{"A  000009 20260307", "P  000001 20260305", "V  000015 20260306"}));
  // One number for the three rows, the first of them the head; the account
  // that cannot be converted on the suspense account.
  EXPECT_EQ(stored("P ", "000001", day(3, 5)),
            (std::vector<std::string>{"A G 100512 100.00 0.00", "R G 000000 25.00 0.00", "R G 030101 0.00 125.00"}));
  // The 150.00 of revenue is split by the two VAT lines' taxable amounts, 10000 and 5000, into
  // 100.00 and 50.00.
  EXPECT_EQ(stored("V ", "000015", day(3, 6)),
            (std::vector<std::string>{"A C 000012 177.00 0.00", "J G 030101 0.00 100.00", "J G 030101 0.00 50.00",
                                      "R G 040101 0.00 27.00"}));
  // Account 20501 becomes 020501 by the group rule; the supplier's -12200 is stored as 122.00
  // avere.
  EXPECT_EQ(stored("A ", "000009", day(3, 7)),
            (std::vector<std::string>{"A F 000034 0.00 122.00", "I G 020501 100.00 0.00", "R G 040101 22.00 0.00"}));
  expectSoundBooks();
  expectBalancedByDbfRead(3);
}

// Because customer 12 is already in the table, only supplier 34 is planned as new, and the stored
// name stays "ORIGINALE".
TEST_F(PassImport, APartyAlreadyPresentKeepsItsData) {
  appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000012")}, {"RAGSOC", txt("ORIGINALE")},
                     {"AGGANC", txt("120101")}});
  Result<PassPlan> p = plan(joined(journalLines()));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.value.book.parties.size(), 1u);
  EXPECT_EQ(p.value.book.partiesKept, 1);
  ASSERT_TRUE(writePass(context(), p.value).book.ok());
  EXPECT_EQ(party("C000012", "RAGSOC"), "ORIGINALE");
  EXPECT_EQ(party("F000034", "RAGSOC"), "FORNITURE SPA");
  expectSoundBooks();
}

TEST_F(PassImport, ABlankLineInTheAddressBookIsNamed) {
  put(kAddressBookFile, addressBook() + "\n" + addressLine("10200077", "DOPO LA RIGA VUOTA", 'C') + "\n");
  put(kJournalFile, joined(journalLines()));
  const Result<PassPlan> p = planPass(context(), spool + kAddressBookFile, spool + kJournalFile);
  ASSERT_TRUE(p.ok()) << p.message;
  EXPECT_EQ(p.value.book.parties.size(), 2u);
  EXPECT_NE(bookSummary(p.value.book).find("rubr.asc: la riga 8 \xE8 vuota e chiude il file, 1 righe seguenti non lette."),
            std::string::npos)
      << bookSummary(p.value.book);
}

// Without prim.asc the plan fails and names the file, and the address book is not written either.
TEST_F(PassImport, WithoutTheJournalNothingIsWritten) {
  put(kAddressBookFile, addressBook());
  const Result<PassPlan> p = planPass(context(), spool + kAddressBookFile, spool + kJournalFile);
  EXPECT_FALSE(p.ok());
  EXPECT_NE(p.message.find("prim.asc"), std::string::npos) << p.message;
  EXPECT_EQ(rowsOf("ana"), 0u);
}

class PassFiles : public PassImport, public ::testing::WithParamInterface<FileCase> {};

// A general document, then the line under test, then another.
std::vector<std::string> around(const std::vector<std::string>& middle) {
  std::vector<std::string> out = {headerLine("02022026", ' '), accountLine("00512   ", 500),
                                  accountLine("30101   ", -500)};
  out.insert(out.end(), middle.begin(), middle.end());
  for (const std::string& l : {headerLine("03022026", ' '), accountLine("00512   ", 700), accountLine("30101   ", -700)})
    out.push_back(l);
  return out;
}

TEST_P(PassFiles, EachCaseAsTheSummaryAndTheTablesSayIt) {
  const FileCase& c = GetParam();
  const size_t before = rowsOf("mov");
  Result<PassPlan> p = plan(joined(c.lines, c.end, c.lastEnded));
  ASSERT_TRUE(p.ok()) << p.message;
  const ImportPlan& journal = p.value.journal.plan;
  EXPECT_EQ(journal.blankLineAt, c.blankLineAt);
  EXPECT_EQ(journal.linesLeftUnread, c.leftUnread);
  if (c.blankLineAt) {
    EXPECT_NE(planSummary(journal).find("La riga " + std::to_string(c.blankLineAt) + " \xE8 vuota"), std::string::npos);
  }
  const PassCounts counts = writePass(context(), p.value);
  EXPECT_EQ(counts.journal.written, c.written);
  expectOnlyRefusal(counts.journal.refused, "prim.asc", c.refusedLine, c.reason, c.name);
  // Every row of the documents written, none of the others.
  size_t rows = 0;
  for (const ImportDocument& d : journal.documents) rows += d.rows.size();
  // Rows are compared only when every planned document was written; otherwise the rows of a
  // refused document would be counted but not stored.
  if (c.written == static_cast<int>(journal.documents.size())) {
    EXPECT_EQ(rowsOf("mov"), before + rows);
  }
  expectSoundBooks();
  expectBalancedByDbfRead(c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PassFiles,
    ::testing::Values(
        FileCase{"BadDate", around({headerLine("30022026", ' '), accountLine("00512   ", 1), accountLine("30101   ", -1)}),
                 "\n", true, 2, 4, "prim.asc, riga 4: documento P  (nuovo) del   /  /     non importato: data di registrazione non valida"},
        FileCase{"BadAmount", around({headerLine("10022026", ' '), test::putAt(accountLine("00512   ", 1), 12, "1.5"),
                                      accountLine("30101   ", -1)}),
                 "\n", true, 2, 5, "importo non valido"},
        FileCase{"AnotherYear", around({headerLine("10022025", ' '), accountLine("00512   ", 1), accountLine("30101   ", -1)}),
                 "\n", true, 2, 4, "fuori dall'anno 2026"},
        FileCase{"BlankLineInside", around({""}), "\n", true, 1, 0, "", 4, 3},
        FileCase{"LastLineWithoutEnd", around({}), "\n", false, 2, 0, ""},
        FileCase{"CrLf", around({}), "\r\n", true, 2, 0, ""},
        FileCase{"Unbalanced", around({headerLine("10022026", ' '), accountLine("00512   ", 100), accountLine("30101   ", -99)}),
                 "\n", true, 2, 4, "dare 1,00 e avere 0,99 differiscono"}),
    [](const ::testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

TEST_F(PassImport, TheSameFilesAgainAddNothingButTheGeneralJournal) {
  const std::vector<std::string> all = journalLines();
  // The slice starts at index 4, the general document's description line, and keeps the sale and
  // the purchase. The second run finds both already present and counts them as duplicates, with
  // every table's row count unchanged.
  const std::vector<std::string> invoices(all.begin() + 4, all.end());
  ASSERT_EQ(run(joined(invoices)).journal.written, 2);
  const size_t parties = rowsOf("ana"), accounts = rowsOf("pdc"), rows = rowsOf("mov");
  const PassCounts again = run(joined(invoices));
  EXPECT_TRUE(again.book.ok());
  EXPECT_EQ(again.journal.written, 0);
  EXPECT_EQ(again.journal.duplicates, 2);
  EXPECT_EQ(rowsOf("ana"), parties);
  EXPECT_EQ(rowsOf("pdc"), accounts);
  EXPECT_EQ(rowsOf("mov"), rows);
  expectSoundBooks();
}

TEST_F(PassImport, AWriteFaultOnTheJournalLeavesNoDocumentHalfWritten) {
  put(kAddressBookFile, addressBook());
  put(kJournalFile, joined(journalLines()));
  // The tables are moved into memory and the address book is written into the memory spool. The
  // fault covers only the write, inside the block. The address book is still written, but every
  // document is refused at its header line, and mov stays empty.
  moveToMemory("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana");
  std::error_code ec;
  ASSERT_TRUE(mem().writeAll(std::string(kMem) + "/spool/" + kAddressBookFile, addressBook(), ec));
  Result<PassPlan> p = planPass(memContext(), spool + kAddressBookFile, spool + kJournalFile);
  ASSERT_TRUE(p.ok()) << p.message;
  PassCounts counts;
  {
    kob::testing::WriteFaultScope fault(rt, memJournal());
    counts = writePass(memContext(), p.value);
  }
  ASSERT_TRUE(counts.book.ok()) << counts.book.message;
  EXPECT_EQ(counts.journal.written, 0);
  ASSERT_EQ(counts.journal.refused.size(), 3u);
  EXPECT_EQ(counts.journal.refused[0].line, 1);
  EXPECT_EQ(counts.journal.refused[1].line, 6);
  EXPECT_EQ(counts.journal.refused[2].line, 12);
  EXPECT_EQ(area("mov").table().recCount(), 0u);
  for (const std::string& v : memViolations()) ADD_FAILURE() << v;
}

}  // namespace
}  // namespace kob::importers::test
