// Re-linking customer payments to their open items, run from the menu entry
// as the user does: the earliest-recorded row naming the document gives its
// type, and with the journal held by another workstation (a real second
// process) nothing is written and no success is claimed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ledger_fixture.h"
#include "platform/console/keys.h"
#include "tests/vorlan/data/data_worker.h"

namespace kob::ledgers::test {
namespace {

using data::test::waitForMarker;
using data::test::Worker;

constexpr const char* kSuccess = "Elaborazione terminata con successo";

class RelinkTest : public LedgerTest {
 protected:
  // A payment of `party` (head row on the customer's credit side, the bank
  // on the debit side) that refers to `type` + `number` of 1 December 2025;
  // the record number of its head row.
  uint32_t payment(const char* number, const char* kind, const char* party, const char* type, const char* refNumber) {
    const Date date = day(2, std::atoi(number));
    auto rowOf = [&](const char* letter, const char* k, const char* code, double debit, double credit) {
      return appendAsIs("mov", {{"DATA", Value::date(date)},
                                {"CAUS", txt("P ")},
                                {"CDOC", txt("P")},
                                {"NDOC", txt(std::string("0000") + number)},
                                {"RIGA", txt(letter)},
                                {"CONTIP", txt(k)},
                                {"CODICE", txt(code)},
                                {"DARE", num(debit)},
                                {"AVERE", num(credit)},
                                {"CDOCUM", txt(type)},
                                {"NDOCUM", txt(refNumber)},
                                {"DDOCUM", Value::date(Date::fromYmd(2025, 12, 1))}});
    };
    const uint32_t head = std::string(kind) == "F" ? rowOf("A", kind, party, 50, 0) : rowOf("A", kind, party, 0, 50);
    std::string(kind) == "F" ? rowOf("R", "G", "100104", 0, 50) : rowOf("R", "G", "100104", 50, 0);
    return head;
  }
  std::string typeAt(uint32_t recno) {
    dbf::WorkArea& m = area("mov");
    EXPECT_TRUE(m.goTo(recno));
    return m.text("CDOCUM");
  }
  // The journal of the fixture written: a typed row, then blank rows.
  struct Rows {
    uint32_t typed, linked, earliestBlank, laterTyped, supplier;
  };
  Rows journal() {
    Rows r{};
    r.typed = payment("10", "C", "000001", "FV", "000010");
    r.linked = payment("11", "C", "000001", "  ", "000010");
    r.earliestBlank = payment("12", "C", "000001", "  ", "000020");
    r.laterTyped = payment("13", "C", "000001", "FV", "000020");
    r.supplier = payment("14", "F", "000002", "  ", "000010");
    return r;
  }
};

class RelinkWorker : public LedgerTest {};

// The other workstation: holds the journal open until released.
TEST_F(RelinkWorker, Run) {
  const char* role = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!role || !shared) GTEST_SKIP() << "started by the re-link tests only";
  const std::string d = shared;
  areas().closeAll();
  rt.settings().defaultPath = d;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  std::ofstream(d + "/ready").put('1');
  ASSERT_TRUE(waitForMarker(d + "/release"));
}

TEST_F(RelinkTest, TheEarlierRecordedTypedRowGivesTheType) {
  const Rows r = journal();
  areas().closeAll();
  backend->text("s");              // Yes to the question
  backend->key(key::kEnter);       // the success box
  EXPECT_TRUE(call("KOB_LINKPL").isNil());
  EXPECT_TRUE(sawText(kSuccess));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7mov")}));
  EXPECT_EQ(typeAt(r.typed), "FV");
  EXPECT_EQ(typeAt(r.linked), "FV");
  EXPECT_EQ(typeAt(r.earliestBlank), "  ");
  EXPECT_EQ(typeAt(r.laterTyped), "FV");
  EXPECT_EQ(typeAt(r.supplier), "  ");
  expectSoundBooks();
}

TEST_F(RelinkTest, NoMeansNothingIsDone) {
  const Rows r = journal();
  areas().closeAll();
  backend->key(key::kEnter);  // No, the default
  call("KOB_LINKPL");
  EXPECT_FALSE(sawText(kSuccess));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_EQ(typeAt(r.linked), "  ");
}

TEST_F(RelinkTest, AJournalHeldElsewhereIsAFailureNotASuccess) {
  const Rows r = journal();
  areas().closeAll();
  Worker other("hold", dir, "RelinkWorker.Run");
  ASSERT_TRUE(other.started());
  ASSERT_TRUE(waitForMarker(file("ready")));
  backend->text("s");         // Yes to the question
  backend->key(key::kEsc);    // Cancel on "bloccato da un altro utente"
  backend->key(key::kEnter);  // the failure box
  call("KOB_LINKPL");
  std::ofstream(file("release")).put('1');
  EXPECT_EQ(other.join(), 0);
  EXPECT_TRUE(sawText("bloccato da un altro utente"));
  EXPECT_TRUE(sawText("Collegamento dei pagamenti non eseguito."));
  EXPECT_FALSE(sawText(kSuccess));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_EQ(typeAt(r.linked), "  ");
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::ledgers::test
