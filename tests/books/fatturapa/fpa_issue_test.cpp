// The writing of an e-invoice without the screen: a sale stored in the
// register and its file written, a check failure and a storage failure
// returned with their Italian texts, a refusal returned, the question about
// a business without address asked through the caller's Confirm and the
// PIN through its PinAsk. No key is scripted: a box would wait for one, and
// no screen may be waited on.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "books/fatturapa/fpa_issue.h"
#include "books/fatturapa/fpa_store.h"
#include "books/fatturapa/fpa_text.h"
#include "platform/core/text.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/fatturapa/generate_fixture.h"
#include "vorlan/users/user_login.h"

namespace kob::fatturapa {
namespace {

namespace fs = std::filesystem;
using invoices::InvoiceHeader;

// Drives the issuing of an e-invoice over sales saved through the GenerateTest fixture, then reads
// back the Outcome, the IssueResult, the written file and the "fel" register. Each test saves a
// sale with saved() and passes its number to write(). write() compares the fixture's wait count
// before and after the call, so a shown box fails the test. registered() and felText() read the
// "fel" work area directly. That area is where a stored issue leaves its progressive, file name
// and memo. The Confirm and PinAsk callbacks are scripted lambdas that record each time they are
// asked and answer as the test decides.
const Date kDay = Date::fromYmd(2026, 3, 10);

class IssueWrite : public test::GenerateTest {
 protected:
  // A sale to `party` saved in the journal; its number.
  std::string saved(const std::string& party = invoices::test::kCustomer) {
    // Builds a sale of kind 'V' dated kDay and saves it with one line of 100.00 on account 800101
    // under VAT code " 22" at 22%; the fixture's lastNumber then holds the number to pass to
    // write().
    InvoiceHeader h = header('V', "V", "", kDay);
    h.partyCode = party;
    EXPECT_TRUE(saveNew(h, {line("800101", 100.00, " 22", 22.00)}).ok());
    return lastNumber;
  }
  // The writing part over the sale `number`, with no box shown on the way.
  common::Outcome write(const std::string& number, IssueResult& r, const common::Confirm& confirm = {}) {
    select("mov");
    // waits() counts the fixture's waits for a key; an unchanged count after generate is how the
    // test knows no box was shown.
    const int before = waits();
    // The request names series "V", the sale number, kDay and false; r is filled even when the
    // outcome fails, so the failure tests can read its path.
    const common::Outcome out = FpaIssue::generate(rt, {"V", number, kDay, false}, confirm, r);
    EXPECT_EQ(waits(), before) << "a box was shown";
    return out;
  }
  // Each successful issue adds one "fel" record, so this count tells whether a write reached the
  // register.
  uint32_t registered() { return areas().find("fel")->table().recCount(); }
  std::string felText(uint32_t rec, const char* field) {
    dbf::WorkArea& fel = *areas().find("fel");
    fel.goTo(rec);
    // fieldPos is reduced by one before every get and put in these tests.
    return fel.get(fel.fieldPos(field) - 1).textCopy();
  }
  // Empties INDIRI on the first "ana" record under a record lock, so the check of the customer
  // reports a missing address.
  void blankCustomerAddress() {
    dbf::WorkArea& ana = *areas().find("ana");
    ana.goTo(1);
    ASSERT_TRUE(ana.lockRecord(1, true));
    ana.put(ana.fieldPos("INDIRI") - 1, txt(""));
    ana.commit();
    ASSERT_TRUE(ana.unlock(0));
  }
};

// Counts non-overlapping matches, since each search restarts just past the previous one: "aaaa"
// holds "aa" twice, not three times.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(IssueWrite, ASaleIsStoredAndItsFileWritten) {
  IssueResult r;
  const common::Outcome out = write(saved(), r);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.message, "");
  EXPECT_TRUE(r.stored);
  EXPECT_FALSE(r.signedFile);
  EXPECT_TRUE(r.notices.empty());
  // The same progressive 00001 that names the file is stored in the register's PROTINV below.
  EXPECT_EQ(fs::path(r.path).filename().string(), "IT01234567890_00001.xml");
  const std::string xml = file(r.path);
  expectAccepted(xml);
  ASSERT_EQ(registered(), 1u);
  EXPECT_EQ(felText(1, "PROTINV"), "00001");
  // FILEXML holds the file in the register's memo form; expanding it must give back exactly the
  // bytes written to disk.
  EXPECT_EQ(einvoice::StoredMemo::expand(felText(1, "FILEXML")).value_or(""), xml);
  EXPECT_TRUE(shown.empty());  // the browser is the screen's
  expectSoundBooks();
}

TEST_F(IssueWrite, ACheckFailureIsReturnedWithItsItalianText) {
  blankCustomerAddress();
  IssueResult r;
  const common::Outcome out = write(saved(), r);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.title, common::kErrorTitle);
  EXPECT_TRUE(out.untold());
  EXPECT_NE(out.message.find("Indirizzo del cliente non valorizzato."), std::string::npos) << out.message;
  // The party's problem and the schema's field, the end they share once.
  EXPECT_EQ(count(out.message, "non valorizzato."), 2u) << out.message;
  // Two problems end with the validation sentence, yet it appears once, because problemsText keeps
  // the shared end only on the last line.
  EXPECT_EQ(count(out.message, "Il file prodotto non superer\xE0 la validazione"), 1u) << out.message;
  EXPECT_TRUE(out.message.ends_with(kNotValid)) << out.message;
  EXPECT_FALSE(r.stored);
  EXPECT_FALSE(file(r.path).empty());  // written for inspection
  EXPECT_EQ(registered(), 0u);
  expectSoundBooks();
}

TEST_F(IssueWrite, AStorageFailureIsReturned) {
  const std::string number = saved();
  std::string problem;
  // ensure returns an empty folder and fills problem on failure; its result is joined straight to
  // the file name below.
  const std::string folder = einvoice::WorkFolders(rt).ensure("", problem);
  ASSERT_FALSE(folder.empty()) << problem;
  const std::string target = folder + "IT01234567890_00001.xml";
  fs::create_directories(target);  // where the file should go
  IssueResult r;
  const common::Outcome out = write(number, r);
  ASSERT_FALSE(out.ok());
  // rfind at position 0 checks that the message starts with the Italian text and the target path;
  // the reason given by the file system follows the colon.
  EXPECT_EQ(out.message.rfind("Impossibile scrivere il file " + target + ": ", 0), 0u) << out.message;
  EXPECT_TRUE(out.untold());
  // Unlike a check failure, where the file is kept for inspection, a storage failure leaves r.path
  // empty.
  EXPECT_EQ(r.path, "");
  EXPECT_FALSE(r.stored);
  EXPECT_EQ(registered(), 0u);
  expectSoundBooks();
}

TEST_F(IssueWrite, RefusalsAreReturnedWithTheirText) {
  const std::string number = saved();
  IssueResult r;
  ASSERT_TRUE(write(number, r).ok());
  dbf::WorkArea& fel = *areas().find("fel");
  fel.goTo(1);
  ASSERT_TRUE(fel.lockRecord(1, true));
  // Marking the stored record's TIPESI as "RC" makes the next issue of the same sale return
  // kAlreadySent.
  fel.put(fel.fieldPos("TIPESI") - 1, txt("RC"));
  fel.commit();
  ASSERT_TRUE(fel.unlock(0));
  common::Outcome out = write(number, r);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message, kAlreadySent);
  EXPECT_EQ(out.title, common::kErrorTitle);

  // With user "002" logged in, the issue returns the users' no-right message instead.
  test::logInUser(rt, "002", {2});
  out = write(number, r);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message, users::kNoRightMessage);
  // Neither refusal added a record; only the one from the first write remains.
  EXPECT_EQ(registered(), 1u);
}

TEST_F(IssueWrite, ABusinessWithoutAddressIsAskedThroughTheConfirm) {
  // The last argument is left blank, giving a business without address, which makes the issue ask
  // kNoAddress.
  customer("C", "000003", "VERDI", "S.R.L.", "G", "IT", "11122233344", "001272", "");
  const std::string number = saved("000003");
  std::vector<std::string> asked;
  bool answer = false;
  // Records each question and answers with the current value of answer, so one callback serves
  // both the no run and the yes run.
  const common::Confirm confirm = [&](const std::string& q) {
    asked.push_back(q);
    return answer;
  };
  IssueResult r;
  const common::Outcome no = write(number, r, confirm);
  EXPECT_FALSE(no.ok());
  EXPECT_FALSE(no.untold());  // the user said no: nothing more to tell
  EXPECT_EQ(asked, std::vector<std::string>{kNoAddress});
  EXPECT_EQ(r.path, "");
  EXPECT_EQ(registered(), 0u);

  answer = true;
  const common::Outcome yes = write(number, r, confirm);
  ASSERT_TRUE(yes.ok()) << yes.message;
  // The second run asked the same question again, so there are two questions in all.
  EXPECT_EQ(asked.size(), 2u);
  xml::Document x;
  ASSERT_TRUE(x.load_string(file(r.path).c_str()));
  EXPECT_EQ(std::string(x.select_node("//CodiceDestinatario").node().text().get()), "0000000");
  EXPECT_EQ(registered(), 1u);
}

TEST_F(IssueWrite, ThePinIsAskedOnlyByTheUsersSigningMode) {
  const std::string number = saved();
  int asked = 0;
  // Counts each call and gives no PIN, so a signing mode that asks still leaves the file unsigned.
  const PinAsk noPin = [&asked]() -> std::optional<std::string> {
    ++asked;
    return std::nullopt;
  };
  // Opens a draft for the sale and carries it over before FpaIssue::write; both steps must succeed
  // for the write to run.
  auto writeAsking = [&](IssueResult& r) {
    select("mov");
    FpaDraft draft;
    EXPECT_TRUE(FpaDrafts::open(rt, {"V", number, kDay, false}, {}, draft).ok());
    EXPECT_TRUE(FpaDrafts::carryOver(rt, draft).ok());
    return FpaIssue::write(rt, draft, r, noPin);
  };
  const int before = waits();
  IssueResult r;
  ASSERT_TRUE(writeAsking(r).ok());
  EXPECT_EQ(asked, 0);  // this user does not sign

  test::logInUser(rt, "007");
  // An "F" record of "tabe" keyed by the user code "007", whose DESCR has "T" as its ninth
  // character after eight blanks, gives this user a signing mode that asks for the PIN.
  put("tabe", {{"TIPO", "F"}, {"CODICE", "007"}, {"DESCR", std::string(8, ' ') + "T"}});
  const common::Outcome out = writeAsking(r);
  ASSERT_TRUE(out.ok()) << out.message;
  // Without a PIN the write still succeeds; the message kSigningLeft reports that signing is left
  // to do, and no .p7m appears.
  EXPECT_EQ(out.message, kSigningLeft);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(r.stored);
  EXPECT_FALSE(r.signedFile);
  EXPECT_FALSE(fs::exists(r.path + ".p7m"));
  // The stored name keeps .XML, not .XML.P7M, since the file stayed unsigned.
  EXPECT_EQ(trimmed(felText(1, "NOMEFILE")), "IT01234567890_00001.XML");
  EXPECT_EQ(waits(), before);
}

// problemsText takes kNotValid off each problem that ends with it and adds it once at the end. For
// {"A."+end, "B\nC", "D."+end} the result is "A.\nB\nC\nD."+end. Problems without it are only
// joined by newlines.
TEST(IssueProblems, EachOnItsLineTheSharedEndOnce) {
  const std::string end = kNotValid;
  EXPECT_EQ(FpaIssue::problemsText({"A." + end, "B\nC", "D." + end}), "A.\nB\nC\nD." + end);
  EXPECT_EQ(FpaIssue::problemsText({"A." + end}), "A." + end);
  EXPECT_EQ(FpaIssue::problemsText({"A", "B"}), "A\nB");
}

}  // namespace
}  // namespace kob::fatturapa
