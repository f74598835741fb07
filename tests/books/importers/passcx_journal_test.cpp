// The package's journal export made documents: one per "T" line, the VAT
// lines booked on the held account, held rows written with their own
// amount, and every refusal naming its line.
#include <gtest/gtest.h>

#include <set>

#include "books/importers/passcx_journal.h"
#include "tests/books/importers/passcx_lines.h"
#include "tests/books/importers/refusal_check.h"

namespace kob::importers::passcx {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;
using test::accountLine;
using test::headerLine;
using test::vatLine;

class PassJournal : public ::testing::Test {
 protected:
  // The lookups capture this, so they read the three sets when readJournal asks, not when the
  // fixture is built; a test can therefore change existing or parties after construction, as the
  // duplicate test does, and still be seen. A party key is the kind's letter followed by its code,
  // the form the parties set is written in.
  PassJournal() {
    // The year bounds registration dates: the "another year" case dates its header in 2025 and
    // expects the refusal to name 2026.
    look.year = 2026;
    look.partyExists = [this](PartyKind k, const std::string& code) {
      return parties.count(std::string(1, common::letterOf(k)) + code) > 0;
    };
    look.accountExists = [this](const std::string& code) { return accounts.count(code) > 0; };
    // The date is ignored; the key is type then number, so type "A " with registration "9" padded
    // to "000009" is matched by "A 000009".
    look.documentExists = [this](const std::string& type, const std::string& number, Date) {
      return existing.count(type + number) > 0;
    };
  }

  // Each line gets its 1-based position as its number, so an expected refusal line equals the
  // line's index plus one.
  JournalResult read(const std::vector<std::string>& lines) {
    SourceFile f;
    f.name = "prim.asc";
    int n = 0;
    for (const std::string& l : lines) f.lines.push_back({++n, l});
    return readJournal(f, look);
  }

  // Adds debit minus credit over all rows; a balanced document sums to the default Cents, e.g. the
  // sale: 17700 debit against 10000, 5000 and 2700 credit.
  static Cents balance(const std::vector<JournalRecord>& rows) {
    Cents b;
    for (const JournalRecord& r : rows) b += r.debit - r.credit;
    return b;
  }

  JournalLookups look;
  std::set<std::string> parties = {"C000012", "F000034"};
  // Codes are listed as the reader converts them: the account "00512" is looked up as "100512" and
  // "30101" as "030101".
  std::set<std::string> accounts = {"100512", "100513", "030101", "040101", "020501"};
  // Empty, so no document is a duplicate unless a test inserts its type and number.
  std::set<std::string> existing;
};

TEST_F(PassJournal, AGeneralDocumentOfThreeRowsIsOneDocumentHeadedByItsFirstRow) {
  const JournalResult r = read({headerLine("05032026", ' ', "12", "04032026"), accountLine("00512   ", 10000),
                                accountLine("00513   ", 2500), accountLine("30101   ", -12500)});
  // The streamed reason is evaluated only when the assertion fails, that is, when at least one
  // refusal exists, so index 0 is then valid.
  ASSERT_EQ(r.plan.refused.size(), 0u) << r.plan.refused[0].reason;
  ASSERT_EQ(r.plan.documents.size(), 1u);
  const std::vector<JournalRecord>& rows = r.plan.documents[0].rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].letter, RowLetter::Head);
  EXPECT_EQ(rows[1].letter, RowLetter::Row);
  EXPECT_EQ(rows[2].letter, RowLetter::Row);
  for (const JournalRecord& row : rows) {
    EXPECT_EQ(row.type, "P ");
    EXPECT_EQ(row.cls, 'P');
    EXPECT_EQ(row.number, "");  // one number, drawn when the document is written
    EXPECT_EQ(row.refNumber, "12");
    EXPECT_EQ(row.refDate, Date::fromYmd(2026, 3, 4));
  }
  // A positive amount is written as debit and a negative one as credit of its magnitude: -12500
  // gives credit 12500.
  EXPECT_EQ(rows[0].code, "100512");
  EXPECT_EQ(rows[0].debit, Cents::whole(10000));
  EXPECT_EQ(rows[2].code, "030101");
  EXPECT_EQ(rows[2].credit, Cents::whole(12500));
}

// A "102" prefix makes a customer and "104" a supplier, each keeping the last six digits as its
// code: "10200012" gives customer "000012".
TEST_F(PassJournal, CustomersAndSuppliersGoByTheirMaster) {
  const JournalResult r = read({headerLine("05032026", ' '), accountLine("10200012", 5000),
                                accountLine("10400034", -5000)});
  ASSERT_EQ(r.plan.documents.size(), 1u);
  const auto& rows = r.plan.documents[0].rows;
  EXPECT_EQ(rows[0].kind, PartyKind::Customer);
  EXPECT_EQ(rows[0].code, "000012");
  EXPECT_EQ(rows[1].kind, PartyKind::Supplier);
  EXPECT_EQ(rows[1].code, "000034");
}

// The "30101" account line is not written as a row of its own; the two VAT lines book on it
// instead, 10000 + 5000 making up its 15000. The registration number "15" is padded to six digits,
// the rate "22" is right-aligned to three, and each VAT row's description is the party's key.
TEST_F(PassJournal, ASaleWithTwoVatLinesBalances) {
  // 100.00 at 22 % and 50.00 at 10 % on one revenue account; the VAT account
  // row, held last and booked on by no VAT line, is written with its amount.
  const JournalResult r = read({"DVENDITA AL BANCO", headerLine("06032026", 'V', "7", "06032026", "15"),
                                accountLine("10200012", 17700), accountLine("30101   ", -15000), vatLine(10000, 2200, "22"),
                                vatLine(5000, 500, "10"), accountLine("40101   ", -2700)});
  ASSERT_EQ(r.plan.refused.size(), 0u) << r.plan.refused[0].reason;
  ASSERT_EQ(r.plan.documents.size(), 1u);
  const auto& rows = r.plan.documents[0].rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(balance(rows), Cents());
  EXPECT_EQ(rows[0].letter, RowLetter::Head);
  EXPECT_EQ(rows[0].kind, PartyKind::Customer);
  EXPECT_EQ(rows[0].debit, Cents::whole(17700));
  EXPECT_EQ(rows[0].descr, "VENDITA AL BANCO");
  EXPECT_EQ(rows[0].type, "V ");
  EXPECT_EQ(rows[0].number, "000015");
  EXPECT_EQ(rows[1].letter, RowLetter::SalesVat);
  EXPECT_EQ(rows[1].code, "030101");
  EXPECT_EQ(rows[1].credit, Cents::whole(10000));  // positions 5-16, on the sales side
  EXPECT_EQ(rows[1].vat, Cents::whole(2200));
  EXPECT_EQ(rows[1].vatCode, " 22");
  EXPECT_EQ(rows[1].descr, "C000012");
  EXPECT_EQ(rows[2].credit, Cents::whole(5000));
  EXPECT_EQ(rows[3].letter, RowLetter::Row);
  EXPECT_EQ(rows[3].code, "040101");
  EXPECT_EQ(rows[3].credit, Cents::whole(2700));
}

// The supplier's 12200 is written in credit, and the taxable 10000 on 020501 in debit; with the
// 2200 VAT row in debit, 12200 - 10000 - 2200 = 0.
TEST_F(PassJournal, APurchaseBooksTheSupplierInCreditAndTheTaxableInDebit) {
  const JournalResult r = read({headerLine("07032026", 'A', "F-88", "01032026", "9"), accountLine("10400034", -12200),
                                accountLine("20501   ", 10000), vatLine(10000, 2200, "22"),
                                accountLine("40101   ", 2200)});
  ASSERT_EQ(r.plan.refused.size(), 0u) << r.plan.refused[0].reason;
  ASSERT_EQ(r.plan.documents.size(), 1u);
  const auto& rows = r.plan.documents[0].rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].kind, PartyKind::Supplier);
  EXPECT_EQ(rows[0].credit, Cents::whole(12200));
  EXPECT_EQ(rows[0].refNumber, "F-88");
  EXPECT_EQ(rows[0].type, "A ");
  EXPECT_EQ(rows[0].number, "000009");
  EXPECT_EQ(rows[1].letter, RowLetter::PurchaseVat);
  EXPECT_EQ(rows[1].code, "020501");
  EXPECT_EQ(rows[1].debit, Cents::whole(10000));
  EXPECT_EQ(rows[1].descr, "F000034");
  EXPECT_EQ(rows[2].debit, Cents::whole(2200));
  EXPECT_EQ(balance(rows), Cents());
}

// The second header ends the first document, whose held VAT account row must be written then. If
// its own text were read as an amount field, a 99999 value would show up in a row.
TEST_F(PassJournal, NoRowIsWrittenFromTheNextHeaderLine) {
  // Positions 10-21 of the second header hold digits: nothing is read there.
  std::string second = test::putAt(headerLine("09032026", ' '), 11, "00000099999");
  // The first document keeps head, purchase VAT and VAT account rows, three in all; the second
  // keeps its two account rows.
  const JournalResult r = read({headerLine("08032026", 'A', "1", "08032026", "3"), accountLine("10400034", -12200),
                                accountLine("20501   ", 10000), vatLine(10000, 2200, "22"),
                                accountLine("40101   ", 2200), second, accountLine("00512   ", 500),
                                accountLine("30101   ", -500)});
  ASSERT_EQ(r.plan.documents.size(), 2u);
  EXPECT_EQ(r.plan.documents[0].rows.size(), 3u);
  EXPECT_EQ(r.plan.documents[1].rows.size(), 2u);
  for (const auto& d : r.plan.documents)
    for (const JournalRecord& row : d.rows) EXPECT_NE(row.debit + row.credit, Cents::whole(99999));
}

TEST_F(PassJournal, AnAccountThatCannotBeConvertedGoesToSuspenseAndIsNoted) {
  const JournalResult r = read({headerLine("05032026", ' '), accountLine("00512345", 700),
                                accountLine("30101   ", -700)});
  ASSERT_EQ(r.plan.documents.size(), 1u);
  EXPECT_EQ(r.plan.documents[0].rows[0].code, "000000");
  ASSERT_EQ(r.suspense.size(), 1u);
  EXPECT_EQ(r.suspense[0].line, 2);
  EXPECT_NE(r.suspense[0].reason.find("CONTO SOSPESO"), std::string::npos);
}

TEST_F(PassJournal, EveryRefusalNamesItsLine) {
  const test::RefusalCase cases[] = {
      {"bad date", {headerLine("32032026", ' '), accountLine("00512   ", 1), accountLine("30101   ", -1)}, 1,
       "data di registrazione non valida"},
      {"another year", {headerLine("05032025", ' '), accountLine("00512   ", 1), accountLine("30101   ", -1)}, 1,
       "fuori dall'anno 2026"},
      {"bad amount", {headerLine("05032026", ' '), test::putAt(accountLine("00512   ", 1), 15, "12,5"),
                      accountLine("30101   ", -1)}, 2, "importo non valido"},
      {"unbalanced", {headerLine("05032026", ' '), accountLine("00512   ", 100), accountLine("30101   ", -99)}, 1,
       "differiscono"},
      {"unknown account", {headerLine("05032026", ' '), accountLine("00599   ", 1), accountLine("30101   ", -1)}, 2,
       "conto 100599 non presente"},
      {"unknown customer", {headerLine("05032026", 'V', "", "", "1"), accountLine("10200099", 1)}, 2,
       "cliente 000099 non presente"},
      {"row before any header", {accountLine("00512   ", 1)}, 1, "fuori da un documento"},
  };
  for (const auto& c : cases) {
    const JournalResult r = read(c.lines);
    EXPECT_EQ(r.plan.documents.size(), 0u) << c.what;
    test::expectOnlyRefusal(r.plan.refused, "prim.asc", c.line, c.reason, c.what);
  }
}

// A duplicate is counted apart from refusals, and its document is not written.
TEST_F(PassJournal, AnInvoiceAlreadyInTheJournalIsADuplicate) {
  existing.insert("A 000009");
  const JournalResult r = read({headerLine("07032026", 'A', "F-88", "01032026", "9"), accountLine("10400034", -100),
                                accountLine("20501   ", 100)});
  EXPECT_EQ(r.plan.documents.size(), 0u);
  EXPECT_EQ(r.plan.duplicates, 1);
  EXPECT_EQ(r.plan.refused.size(), 0u);
}

}  // namespace
}  // namespace kob::importers::passcx
