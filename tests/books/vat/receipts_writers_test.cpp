// The writers of the daily receipts under the conditions every writer of
// the journal is tried under. Writers: the day's document of the import
// (written new, or its head row raised by a further closure), the month's
// sales document (written new, or rebuilt), a typed day (written new, or
// rewritten). Conditions: a frozen month, a closed year, another
// workstation between the planning and the writing (taking the number of a
// new document, or changing a stored one: these writers take no number from
// the counter, their numbers come from the date), the journal's save lock
// held by another workstation. Each time: the Italian refusal, nothing
// written, the books checker clean; and with no condition the posting is
// written. The import's run refuses a closed year before reading a closure
// and sets aside the closures the save lock held elsewhere keeps out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "books/journal/journal_gateway.h"
#include "books/vat/receipts_input.h"
#include "books/vat/receipts_month.h"
#include "books/journal/stored_document.h"
#include "tests/books/vat/receipts_fixture.h"
#include "tests/support/journal_conditions.h"
#include "vorlan/data/lock_pause.h"

namespace kob::vat::test {
namespace {

using common::JournalRecord;

constexpr const char* kOtherCase = "ReceiptsWriters.OtherWorkstation";
constexpr const char* kChangingCase = "ReceiptsWriters.ChangingWorkstation";
constexpr const char* kClosedYear =
    "L'anno 2026 \xE8 chiuso: le scritture di chiusura sono gi\xE0 registrate e nessun movimento dell'anno "
    "pu\xF2 essere modificato.\nPer registrare ancora nell'anno usare \"Cancella bilancio di chiusura\", "
    "poi eseguire di nuovo la chiusura.";
constexpr const char* kChanged =
    "I dati sono stati modificati da un altro utente:\nreinserire le variazioni sui dati aggiornati";
constexpr const char* kLockHeld = "Archivio dei semafori bloccato da un altro utente.";

// A further closure of 2 March: 50.00 at 22 %.
std::string laterClosure() {
  return closureFile(kVat, "2026-03-02T18:00:00", summary("22.00", "11.00", "50.00"), "9");
}

std::string natureCode(const std::string& n) { return n == "N4" ? "E04" : "000"; }

// A posting planned by a writer and the writer's own way of writing it.
struct Planned {
  journal::Posting posting;
  std::function<common::Outcome(journal::Posting&)> write;
};

class ReceiptsWriters : public ReceiptsTest {
 public:
  void openTables() {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7" "ana\xA7pdc\xA7tabe\xA7mov")}));
    ASSERT_TRUE(ReceiptsImport::ensureTypes(rt).ok());
  }
  InputSetup inputSetup() const { return {"CO", kCash, kReceiptsCustomer, ""}; }
  static DailyClosure closure(const std::string& xml) {
    const std::optional<DailyClosure> c = DailyClosure::parse(xml, natureCode);
    EXPECT_TRUE(c.has_value());
    return c.value_or(DailyClosure{});
  }

  // What stands before the writer runs.
  void nothingStored() {}
  void firstClosureImported() { ASSERT_TRUE(import({{"c1.xml", kFirstClosure()}}).ok()); }
  void firstDayTyped() {
    openTables();
    ASSERT_TRUE(ReceiptsInput::save(rt, inputSetup(), {{day(3, 1), Cents::whole(10000)}}).ok());
  }

  // The writers, planned over the open tables.
  Planned dayOfTheImport() {
    Planned p;
    p.posting = ReceiptsImport(rt, setup(), natureCode).dayPosting(area("mov"), closure(laterClosure()));
    p.write = [this](journal::Posting& q) { return ReceiptsImport::post(rt, q); };
    return p;
  }
  Planned salesOfTheMonth() {
    ClosureSummary run;
    addToSummary(run, closure(laterClosure()));
    Planned p;
    p.posting = ReceiptsMonth::posting(area("mov"), setup(), run);
    p.write = [this](journal::Posting& q) { return ReceiptsMonth::write(rt, q); };
    return p;
  }
  Planned typedDay() {
    Planned p;
    std::optional<journal::Posting> posting =
        ReceiptsInput::dayPosting(area("mov"), inputSetup(), {day(3, 1), Cents::whole(7000)});
    EXPECT_TRUE(posting.has_value());
    if (posting) p.posting = std::move(*posting);
    p.write = [this](journal::Posting& q) { return ReceiptsInput::writeDay(rt, q, day(3, 1)); };
    return p;
  }

  // Every record of the journal as stored, deleted ones too.
  std::vector<std::string> journalImage() { return kob::testing::recordImage(area("mov")); }
};

KOB_JOURNAL_OTHER_WORKSTATION(ReceiptsWriters)

// The other workstation changes a stored document as an editor's save
// does: its head row rewritten (the description) with the change counter
// advanced. The role is the document's key.
TEST_F(ReceiptsWriters, ChangingWorkstation) {
  const char* key = std::getenv("KOB_DATA_WORKER");
  const char* shared = std::getenv("KOB_DATA_DIR");
  if (!key || !shared) GTEST_SKIP() << "started by the tests of the receipts' writers only";
  areas().closeAll();
  rt.settings().defaultPath = shared;
  rt.service<data::LockPause>().setRealTime(true);
  kob::testing::openJournalTables(rt);
  const journal::StoredDocument stored = journal::StoredDocument::read(area("mov"), key);
  const std::optional<JournalRecord> head = stored.headRow();
  ASSERT_TRUE(head.has_value()) << key;
  JournalRecord changed = *head;
  changed.descr = "VARIATO DA UN'ALTRA POSTAZIONE";
  journal::Posting p;
  p.documents.push_back(stored.edit());
  p.documents.back().rewritten.emplace_back(stored.head->first, changed);
  const common::Outcome out = journal::JournalGateway::post(rt, p);
  ASSERT_TRUE(out.ok()) << out.message;
}

enum class Condition { None, FrozenMonth, ClosedYear, OtherWorkstation, SaveLockHeld };

struct Writer {
  const char* name;
  void (ReceiptsWriters::*prepare)();
  Planned (ReceiptsWriters::*plan)();
  bool stored;           // the document stands before the writer runs
  const char* document;  // as the gateway names it
  const char* type;
  const char* number;
  Date date;
  const char* tail;  // what the writer adds to a refusal
};

const Writer kWriters[] = {
    {"ImportedDayNew", &ReceiptsWriters::nothingStored, &ReceiptsWriters::dayOfTheImport, false,
     "Documento PX 000061 del 02/03/2026", "PX", "000061", Date::fromYmd(2026, 3, 2), ""},
    {"ImportedDayRaised", &ReceiptsWriters::firstClosureImported, &ReceiptsWriters::dayOfTheImport, true,
     "Documento PX 000061 del 02/03/2026", "PX", "000061", Date::fromYmd(2026, 3, 2), ""},
    {"MonthSalesNew", &ReceiptsWriters::nothingStored, &ReceiptsWriters::salesOfTheMonth, false,
     "Documento VX 000003 del 31/03/2026", "VX", "000003", Date::fromYmd(2026, 3, 31),
     "Documento delle vendite del mese non aggiornato."},
    {"MonthSalesRebuilt", &ReceiptsWriters::firstClosureImported, &ReceiptsWriters::salesOfTheMonth, true,
     "Documento VX 000003 del 31/03/2026", "VX", "000003", Date::fromYmd(2026, 3, 31),
     "Documento delle vendite del mese non aggiornato."},
    {"TypedDayNew", &ReceiptsWriters::nothingStored, &ReceiptsWriters::typedDay, false,
     "Documento CO 000060 del 01/03/2026", "CO", "000060", Date::fromYmd(2026, 3, 1),
     "Corrispettivi del 01/03/2026 non registrati."},
    {"TypedDayRewritten", &ReceiptsWriters::firstDayTyped, &ReceiptsWriters::typedDay, true,
     "Documento CO 000060 del 01/03/2026", "CO", "000060", Date::fromYmd(2026, 3, 1),
     "Corrispettivi del 01/03/2026 non registrati."},
};

struct Case {
  const Writer* writer;
  Condition condition;
};

std::string conditionName(Condition c);

void PrintTo(const Case& c, std::ostream* os) { *os << c.writer->name << " / " << conditionName(c.condition); }

std::vector<Case> allCases() {
  std::vector<Case> out;
  for (const Writer& w : kWriters)
    for (Condition c : {Condition::None, Condition::FrozenMonth, Condition::ClosedYear, Condition::OtherWorkstation,
                        Condition::SaveLockHeld})
      out.push_back({&w, c});
  return out;
}

std::string conditionName(Condition c) {
  switch (c) {
    case Condition::None: return "Written";
    case Condition::FrozenMonth: return "FrozenMonth";
    case Condition::ClosedYear: return "ClosedYear";
    case Condition::OtherWorkstation: return "OtherWorkstation";
    case Condition::SaveLockHeld: return "SaveLockHeld";
  }
  return "";
}

// The refusal the writer gives under the condition.
std::string expectedRefusal(const Writer& w, Condition c) {
  const std::string document = w.document;
  std::string why;
  switch (c) {
    case Condition::None: return "";
    case Condition::FrozenMonth:
      why = "Il mese 03/2026 \xE8 congelato: " + document +
            " non registrato.\nPer registrarlo scongelare il mese (\"Mesi congelati\").";
      break;
    case Condition::ClosedYear: why = kClosedYear; break;
    case Condition::OtherWorkstation:
      why = w.stored ? std::string(kChanged)
                     : document + " non registrato: il numero \xE8 gi\xE0 usato da un altro documento della "
                                  "stessa data.";
      break;
    case Condition::SaveLockHeld: why = kLockHeld; break;
  }
  return std::string(w.tail).empty() ? why : why + "\n\n" + w.tail;
}

class ReceiptsWriterCases : public ReceiptsWriters, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override { setCode("CCO ", "CORRISPETTIVI NEGOZIO", "P   S    A"); }

  // Between the planning and the writing, another workstation takes the
  // number of the new document, or changes the stored one.
  void otherWorkstationActs(const Writer& w) {
    if (w.stored) {
      data::test::Worker changer(w.date.dtos() + w.type + w.number, dir, kChangingCase);
      ASSERT_TRUE(changer.started());
      ASSERT_EQ(changer.join(), 0);
    } else {
      ASSERT_TRUE(kob::testing::OtherWorkstation::post(dir, kOtherCase, w.type, w.number, w.date, kCash, kSales));
    }
  }
};

TEST_P(ReceiptsWriterCases, RefusedWithNothingWrittenOrWritten) {
  const Writer& w = *GetParam().writer;
  const Condition c = GetParam().condition;
  (this->*w.prepare)();
  openTables();
  if (c == Condition::FrozenMonth) kob::testing::freezeMonth(rt, 3);
  if (c == Condition::ClosedYear) kob::testing::closeYear(rt, kYear, kCash);
  std::optional<kob::testing::OtherWorkstation> holder;
  if (c == Condition::SaveLockHeld) {
    holder.emplace(dir, kOtherCase);
    ASSERT_TRUE(holder->holdSaveLock());
  }
  Planned planned = (this->*w.plan)();
  ASSERT_FALSE(planned.posting.documents.empty());
  if (c == Condition::OtherWorkstation) otherWorkstationActs(w);
  const std::vector<std::string> before = journalImage();
  const common::Outcome out = planned.write(planned.posting);
  holder.reset();
  if (c == Condition::None) {
    EXPECT_TRUE(out.ok()) << out.message;
    EXPECT_NE(journalImage(), before);
  } else {
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.message, expectedRefusal(w, c));
    EXPECT_EQ(journalImage(), before);
  }
  if (c == Condition::OtherWorkstation && w.stored) {
    EXPECT_EQ(out.title, "ATTENZIONE: dati modificati");
  }
  if (c == Condition::ClosedYear) kob::testing::reopenYear(rt, kYear);
  areas().closeAll();
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ReceiptsWriterCases, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.writer->name) + "_" + conditionName(info.param.condition);
                         });

// The run itself: a closed year is refused before any closure is read.
TEST_F(ReceiptsWriters, TheImportRefusesAClosedYearBeforeReadingAClosure) {
  openTables();
  kob::testing::closeYear(rt, kYear, kCash);
  const ReceiptsResult r = import({{"c1.xml", kFirstClosure()}, {"c2.xml", kSecondClosure()}});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, kClosedYear);
  EXPECT_EQ(r.counts.found, 0);
  EXPECT_TRUE(rows("PX", "000061", day(3, 2)).empty());
  EXPECT_TRUE(rows("VX", "000003", day(3, 31)).empty());
  kob::testing::reopenYear(rt, kYear);
  areas().closeAll();
  expectSoundBooks();
}

// The run with the save lock held elsewhere: each closure set aside with
// the reason, nothing written, the month's document not touched.
TEST_F(ReceiptsWriters, TheImportSetsAsideWhatTheSaveLockHeldElsewhereKeepsOut) {
  kob::testing::OtherWorkstation holder(dir, kOtherCase);
  ASSERT_TRUE(holder.holdSaveLock());
  const ReceiptsResult r = import({{"c1.xml", kFirstClosure()}, {"c3.xml", laterClosure()}});
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.counts.processed, 0);
  EXPECT_EQ(r.counts.discarded(), 2);
  EXPECT_EQ(r.problems, (std::vector<std::string>{std::string("c1.xml: ") + kLockHeld,
                                                  std::string("c3.xml: ") + kLockHeld}));
  EXPECT_TRUE(rows("PX", "000061", day(3, 2)).empty());
  EXPECT_TRUE(rows("VX", "000003", day(3, 31)).empty());
  areas().closeAll();
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::vat::test
