// The bank-receipt issue over the tables: the invoices offered, the file
// written for the chosen ones (customers without a valid Italian IBAN
// skipped), the presentation entry, the withdrawal, and the books sound
// after each.
#include <gtest/gtest.h>

#include "bank_fixture.h"
#include "books/bank/riba_issue.h"
#include "riba_checker.h"

namespace kob::bank::test {
namespace {

class RibaIssueTest : public BankTest {
 protected:
  void SetUp() override {
    // 140101 matches the control account the fixture's customers get, and 120103 is the account
    // each presentation document debits.
    addAccounts({{"140101", "CLIENTI", "1"}, {"120103", "EFFETTI ATTIVI", "1"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov\xA7" "all\xA7mag")}));
    customer("000001", "CLIENTE UNO SPA", kIban1);
    customer("000002", "CLIENTE SENZA IBAN", "");
    // Customer 000003 carries the same IBAN text as kIban1. Customer 000004's is foreign, and
    // 000005's differs from kIban1 only in its check digits, so writeFile is expected to skip both
    // of the last two.
    customer("000003", "CLIENTE DUE SRL", "IT60X0542811101000000123456");
    customer("000004", "CLIENTE ESTERO", "DE89370400440532013000");
    customer("000005", "CLIENTE IBAN ERRATO", "IT61X0542811101000000123456");
    // Registering kIbanOwn as company bank account 001 is what lets creditorIban accept it; an
    // IBAN that passes the check but is not listed, such as kIban1, is refused.
    companyBank("001", kIbanOwn);
  }
  // Presentation documents land on r.today, 15 February, which is why presentation() reads stored
  // rows of that day.
  RibaIssueRequest request() {
    RibaIssueRequest r;
    r.iban = kIbanOwn;
    r.sia = "AB123";
    r.file = file("riba.txt");
    r.today = day(2, 15);
    return r;
  }
  // writeFile calls this answer when the target file already exists; false keeps the old content
  // and fails the write.
  static common::Confirm answer(bool yes) {
    return [yes](const std::string&) { return yes; };
  }
  // The presentation documents' rows: "letter kind code debit credit".
  std::vector<std::string> presentation(const std::string& number) { return stored("P ", number, day(2, 15)); }
  // An attachment is found under "PP " followed by the presentation document's number; it comes
  // and goes with that document.
  bool attachment(const std::string& number) {
    dbf::WorkArea& a = area("all");
    a.setOrder(1);
    return a.seek(txt("PP " + number), false, false) && a.found();
  }
};

// Offered are receipt-paid invoices in state "" or "T"; excluded are another payment code, state
// "S", and an unknown customer, which only adds a note. Asked for issued ones, candidates returns
// just the "S" invoice.
TEST_F(RibaIssueTest, CandidatesArePaidByReceiptAndNotIssued) {
  invoice("000001", "000001", 100);
  invoice("000002", "000001", 50, "001");       // paid otherwise
  invoice("000003", "000001", 70, "010", "S");  // issued
  invoice("000004", "000001", 80, "010", "T");  // written, not confirmed: offered again
  invoice("000005", "000009", 90);              // customer missing
  const RibaList l = RibaIssue::candidates(rt, {}, false);
  ASSERT_TRUE(l.ok());
  std::vector<std::string> numbers;
  for (const RibaInvoice& i : l.invoices) numbers.push_back(i.number);
  EXPECT_EQ(numbers, (std::vector<std::string>{"000001", "000004"}));
  EXPECT_EQ(l.notes, std::vector<std::string>{"Cliente 000009 non presente in archivio"});
  EXPECT_EQ(RibaIssue::candidates(rt, {}, true).invoices.size(), 1u);
}

// The file holds one disposition of 100.00, which is 10000 cents. Invoice a moves to "T" when
// written and to "S" once booked; b, skipped, stays "".
TEST_F(RibaIssueTest, CustomerWithoutIbanIsSkippedAndNamed) {
  const uint32_t a = invoice("000001", "000001", 100);
  const uint32_t b = invoice("000002", "000002", 200);
  const RibaList l = RibaIssue::candidates(rt, {}, false);
  ASSERT_EQ(l.invoices.size(), 2u);
  const RibaFileResult f = RibaIssue::writeFile(rt, request(), l.invoices, answer(true));
  ASSERT_TRUE(f.ok()) << f.message;
  EXPECT_EQ(f.dispositions, 1);
  EXPECT_EQ(f.total, Cents::whole(10000));
  EXPECT_EQ(f.skipped, std::vector<std::string>{"Impossibile emettere RiBa per cliente senza codice IBAN:\nCLIENTE SENZA IBAN"});
  const RibaCheck c = checkRibaFile(readFile(file("riba.txt")));
  EXPECT_TRUE(c.faults.empty());
  EXPECT_EQ(c.total, 10000);
  EXPECT_EQ(state(a), "T");
  EXPECT_EQ(state(b), "");
  const common::Outcome booked = RibaIssue::book(rt, request(), f);
  ASSERT_TRUE(booked.ok());
  EXPECT_EQ(booked.message, "");  // nothing to tell after a booking that went through
  // The receipts account is debited and each customer is credited with their invoice's amount.
  EXPECT_EQ(presentation("000001"), (std::vector<std::string>{"A G 120103 100.00 0.00", "R C 000001 0.00 100.00"}));
  EXPECT_EQ(state(a), "S");
  EXPECT_TRUE(attachment("000001"));
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(RibaIssueTest, ForeignOrWrongIbansAreRefused) {
  invoice("000001", "000004", 100);
  invoice("000002", "000005", 100);
  const RibaFileResult f = RibaIssue::writeFile(rt, request(), RibaIssue::candidates(rt, {}, false).invoices, answer(true));
  EXPECT_FALSE(f.ok());
  EXPECT_EQ(f.skipped.size(), 2u);
  // Both invoices are skipped, so no disposition is left; the write fails and no file is created.
  EXPECT_FALSE(exists("riba.txt"));  // a file with no disposition is never left
}

// The creditor's IBAN must pass the IBAN check and be a company bank
// account; a refused one writes no file and leaves the invoice as it was.
TEST_F(RibaIssueTest, CreditorIbanIsACheckedCompanyAccount) {
  const uint32_t a = invoice("000001", "000001", 100);
  const auto list = RibaIssue::candidates(rt, {}, false).invoices;
  struct Case {
    std::string iban;
    bool accepted;
  };
  // Lowercase letters are accepted, so creditorIban checks the IBAN regardless of case.
  const Case cases[] = {{"", false},
                        {"IT99", false},
                        {"IT02L1234512345123456789012", false},  // check digits wrong
                        {"IT51M0306909606100000789012", false},  // one check digit off
                        {kIban1, false},                         // right, but not the company's
                        {"it50m0306909606100000789012", true},
                        {kIbanOwn, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(RibaIssue::creditorIban(rt, c.iban).ok(), c.accepted) << c.iban;
    // Accepted IBANs skip the write, so riba.txt stays absent and invoice a stays "" for the cases
    // that follow.
    if (c.accepted) continue;
    RibaIssueRequest r = request();
    r.iban = c.iban;
    const RibaFileResult f = RibaIssue::writeFile(rt, r, list, answer(true));
    EXPECT_FALSE(f.ok()) << c.iban;
    EXPECT_FALSE(f.message.empty()) << c.iban;
    EXPECT_FALSE(exists("riba.txt")) << c.iban;
    EXPECT_EQ(state(a), "") << c.iban;
  }
}

// Payment code "014" gets three due dates from the fixture. 1000.00 is 100000 cents, split into
// 33333, 33333 and 33334, with the leftover cent on the last instalment.
TEST_F(RibaIssueTest, ThreeInstalmentsAndAnExistingFile) {
  invoice("000001", "000001", 1000, "014");
  std::error_code ec;
  ASSERT_TRUE(files::FileSystem().writeAll(file("riba.txt"), "old", ec));
  const auto list = RibaIssue::candidates(rt, {}, false).invoices;
  const RibaFileResult no = RibaIssue::writeFile(rt, request(), list, answer(false));
  EXPECT_FALSE(no.ok());
  EXPECT_EQ(readFile(file("riba.txt")), "old");
  const RibaFileResult yes = RibaIssue::writeFile(rt, request(), list, answer(true));
  ASSERT_TRUE(yes.ok());
  const RibaCheck c = checkRibaFile(readFile(file("riba.txt")));
  EXPECT_EQ(c.amounts, (std::vector<long long>{33333, 33333, 33334}));
}

// One presentation document covers both invoices, debit 100 + 200 = 300. Withdrawing invoice a
// removes its customer row and lowers the debit to 200, keeping the attachment; withdrawing the
// last one deletes the document and its attachment.
TEST_F(RibaIssueTest, WithdrawingShrinksThenDeletesThePresentation) {
  const uint32_t a = invoice("000001", "000001", 100);
  const uint32_t b = invoice("000002", "000003", 200);
  const auto list = RibaIssue::candidates(rt, {}, false).invoices;
  const RibaFileResult f = RibaIssue::writeFile(rt, request(), list, answer(true));
  ASSERT_TRUE(RibaIssue::book(rt, request(), f).ok());
  EXPECT_EQ(presentation("000001").front(), "A G 120103 300.00 0.00");
  std::vector<RibaInvoice> issued = RibaIssue::candidates(rt, {}, true).invoices;
  ASSERT_EQ(issued.size(), 2u);
  ASSERT_TRUE(RibaIssue::withdraw(rt, {issued[0]}).ok());
  EXPECT_EQ(presentation("000001"), (std::vector<std::string>{"A G 120103 200.00 0.00", "R C 000003 0.00 200.00"}));
  EXPECT_EQ(state(a), "");
  EXPECT_EQ(state(b), "S");
  EXPECT_TRUE(attachment("000001"));
  ASSERT_TRUE(RibaIssue::withdraw(rt, {RibaIssue::candidates(rt, {}, true).invoices.at(0)}).ok());
  EXPECT_TRUE(presentation("000001").empty());
  EXPECT_FALSE(attachment("000001"));
  areas().closeAll();
  expectSoundBooks();
}

// After the first file of 15 February is booked, the 20 characters from offset 19 of the second
// file's head record must differ from the first file's.
TEST_F(RibaIssueTest, SecondFileOfTheDayHasAnotherSupportName) {
  invoice("000001", "000001", 100);
  invoice("000002", "000003", 200);
  auto list = RibaIssue::candidates(rt, {}, false).invoices;
  const RibaFileResult f = RibaIssue::writeFile(rt, request(), {list[0]}, answer(true));
  ASSERT_TRUE(RibaIssue::book(rt, request(), f).ok());
  const std::string first = readFile(file("riba.txt")).substr(19, 20);
  RibaIssueRequest second = request();
  second.file = file("riba2.txt");
  ASSERT_TRUE(RibaIssue::writeFile(rt, second, {list[1]}, answer(true)).ok());
  EXPECT_NE(readFile(file("riba2.txt")).substr(19, 20), first);
}

}  // namespace
}  // namespace kob::bank::test
