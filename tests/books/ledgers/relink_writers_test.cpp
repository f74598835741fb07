// The re-link of payments under the conditions every writer of the journal
// is tried under: a frozen month, a closed year, another workstation
// between the reading and the writing, the journal's save lock held by
// another workstation. The re-link rewrites stored rows and takes no
// number; it holds the journal in exclusive use from the reading to the
// writing, so another workstation cannot change the rows in between: its
// posting is refused and the re-link is written as planned. A refusal says
// why in Italian and writes nothing; the books checker finds nothing after
// each case; with no condition the payment takes its type.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "books/journal/journal_gateway.h"
#include "books/ledgers/payment_relink.h"
#include "ledger_fixture.h"
#include "platform/console/keys.h"
#include "tests/support/journal_conditions.h"

namespace kob::ledgers::test {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

constexpr const char* kOtherCase = "RelinkWriters.OtherWorkstation";
constexpr const char* kBank = "100104";
constexpr const char* kNotDone = "Collegamento dei pagamenti non eseguito.";
constexpr const char* kClosedYear =
    "L'anno 2026 \xE8 chiuso: le scritture di chiusura sono gi\xE0 registrate e nessun movimento dell'anno "
    "pu\xF2 essere modificato.\nPer registrare ancora nell'anno usare \"Cancella bilancio di chiusura\", "
    "poi eseguire di nuovo la chiusura.";

class RelinkWriters : public LedgerTest {
 protected:
  // A payment of 50.00 dated 2 February + `n` days' number, posted: the
  // party's head row and the bank's row, both referring to `type` +
  // `refNumber` of 1 December 2025; the record of its head row.
  uint32_t payment(int n, PartyKind kind, const std::string& party, const std::string& type,
                   const std::string& refNumber) {
    const bool supplier = kind == PartyKind::Supplier;
    std::vector<JournalRecord> rows =
        kob::testing::twoRowDocument("P ", zeroPadded(n, 6), day(2, n), supplier ? party : kBank,
                                     supplier ? kBank : party, Cents::whole(5000));
    const size_t partyRow = supplier ? 0 : 1;  // the debit side first
    for (JournalRecord& r : rows) {
      r.letter = RowLetter::Row;
      r.refType = type;
      r.refNumber = refNumber;
      r.refDate = Date::fromYmd(2025, 12, 1);
    }
    rows[partyRow].letter = RowLetter::Head;
    rows[partyRow].kind = kind;
    journal::Posting p;
    p.documents.emplace_back();
    p.documents.back().added = rows;
    journal::PostResult result;
    const common::Outcome out = journal::JournalGateway::post(rt, p, &result);
    EXPECT_TRUE(out.ok()) << out.message;
    return result.recnos.size() > partyRow ? result.recnos[partyRow] : 0;
  }

  JournalRecord stored(uint32_t recno) {
    dbf::WorkArea& m = area("mov");
    EXPECT_TRUE(m.goTo(recno));
    return common::journalRecordOf(m);
  }

  std::vector<std::string> journalImage() { return kob::testing::recordImage(area("mov")); }

  void openShared() {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7mov")}));
  }
};

KOB_JOURNAL_OTHER_WORKSTATION(RelinkWriters)

enum class Condition { None, FrozenMonth, ClosedYear, OtherWorkstation, SaveLockHeld };

struct Case {
  const char* name;
  Condition condition;
  const char* refusal;  // nullptr: the re-link is written
};

const Case kCases[] = {
    {"Written", Condition::None, nullptr},
    {"FrozenMonth", Condition::FrozenMonth,
     "Il mese 02/2026 \xE8 congelato: Documento P 000011 del 11/02/2026 non registrato.\n"
     "Per registrarlo scongelare il mese (\"Mesi congelati\").\n\nCollegamento dei pagamenti non eseguito."},
    {"ClosedYear", Condition::ClosedYear, nullptr},  // kClosedYear + the tail, below
    {"OtherWorkstationKeptOut", Condition::OtherWorkstation, nullptr},
    {"SaveLockHeld", Condition::SaveLockHeld,
     "Collegamento dei pagamenti non eseguito.\n\nL'archivio dei movimenti non \xE8 disponibile in uso esclusivo."},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RelinkWriterCases : public RelinkWriters, public ::testing::WithParamInterface<Case> {
 protected:
  std::optional<std::string> expectedRefusal() const {
    const Case& c = GetParam();
    if (c.condition == Condition::ClosedYear) return std::string(kClosedYear) + "\n\n" + kNotDone;
    if (c.refusal) return std::string(c.refusal);
    return std::nullopt;
  }

  // Read and written with the journal held in exclusive use; in between
  // another workstation tries to post, and cannot; once the re-link is
  // done, the same posting goes through.
  RelinkOutcome relinkWithAnotherWorkstationBetween() {
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7*mov")}));
    const uint32_t records = area("mov").table().recCount();
    RelinkPlan plan = planRelink(area("mov"));
    EXPECT_EQ(plan.relinked, 1u);
    EXPECT_FALSE(kob::testing::OtherWorkstation::post(dir, kOtherCase, "P ", "000099", day(2, 20), kBank, "160201"));
    RelinkOutcome out = writeRelink(rt, plan);
    EXPECT_EQ(area("mov").table().recCount(), records);
    areas().closeAll();
    EXPECT_TRUE(kob::testing::OtherWorkstation::post(dir, kOtherCase, "P ", "000099", day(2, 20), kBank, "160201"));
    return out;
  }
  // The other workstation holds the save lock, and so has the journal open:
  // its exclusive use is refused, the question answered Cancel.
  RelinkOutcome relinkWithTheLockHeldElsewhere() {
    kob::testing::OtherWorkstation holder(dir, kOtherCase);
    EXPECT_TRUE(holder.holdSaveLock());
    areas().closeAll();
    backend->key(key::kEsc);
    RelinkOutcome out = relinkPayments(rt);
    EXPECT_EQ(backend->scriptLeft(), 0u);
    return out;
  }
};

TEST_P(RelinkWriterCases, RefusedWithNothingWrittenOrWritten) {
  const Case& c = GetParam();
  const uint32_t linked = [&] {
    payment(10, PartyKind::Customer, "000001", "FV", "000010");
    const uint32_t blank = payment(11, PartyKind::Customer, "000001", "  ", "000010");
    payment(12, PartyKind::Customer, "000001", "  ", "000020");
    payment(13, PartyKind::Customer, "000001", "FV", "000020");
    payment(14, PartyKind::Supplier, "000002", "  ", "000010");
    return blank;
  }();
  ASSERT_NE(linked, 0u);
  if (c.condition == Condition::FrozenMonth) kob::testing::freezeMonth(rt, 2);
  if (c.condition == Condition::ClosedYear) kob::testing::closeYear(rt, kYear, kBank);
  openShared();
  const std::vector<std::string> before = journalImage();
  RelinkOutcome out;
  switch (c.condition) {
    case Condition::OtherWorkstation: out = relinkWithAnotherWorkstationBetween(); break;
    case Condition::SaveLockHeld: out = relinkWithTheLockHeldElsewhere(); break;
    default: areas().closeAll(); out = relinkPayments(rt); break;
  }
  openShared();
  if (const std::optional<std::string> refusal = expectedRefusal()) {
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.message, *refusal);
    EXPECT_EQ(out.relinked, 0u);
    EXPECT_EQ(journalImage(), before);
    EXPECT_EQ(stored(linked).refType, "  ");
  } else {
    EXPECT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.relinked, 1u);
    EXPECT_EQ(stored(linked).refType, "FV");
    const size_t otherRows = c.condition == Condition::OtherWorkstation ? 2 : 0;  // posted after the re-link
    EXPECT_EQ(journalImage().size(), before.size() + otherRows);
  }
  if (c.condition == Condition::ClosedYear) kob::testing::reopenYear(rt, kYear);
  areas().closeAll();
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(EveryCondition, RelinkWriterCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::ledgers::test
