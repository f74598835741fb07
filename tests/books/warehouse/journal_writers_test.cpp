// The warehouse's writers of the journal (the deferred invoicing, the
// repair of the invoice congruence) under the conditions every writer of
// the journal is tried under: a frozen month, a closed year, the number
// taken by another workstation between planning and writing, the save lock
// held by another workstation. Each is refused in Italian, writes nothing
// to `mov`, `mag` or `trs`, and leaves the books as the checker found them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "books/warehouse/invoice_congruence.h"
#include "tests/books/warehouse/transform_fixture.h"
#include "tests/support/journal_conditions.h"

namespace kob::warehouse::test {
namespace {

using kob::testing::OtherWorkstation;

// The other workstation's side, a real process on the same folder.
class WarehouseWriterWorker : public TransformTest {};
KOB_JOURNAL_OTHER_WORKSTATION(WarehouseWriterWorker)
constexpr const char* kOtherCase = "WarehouseWriterWorker.OtherWorkstation";

enum class Writer { DeferredInvoicing, CongruenceRepair };
using Condition = kob::testing::JournalCondition;

struct WriterCase {
  const char* name;
  Writer writer;
  Condition condition;
  std::string said;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

const std::string kFrozenDeferred =
    "Il mese 03/2026 \xE8 congelato: Documento V 000001 del 31/03/2026 non registrato.\n"
    "Per registrarlo scongelare il mese (\"Mesi congelati\").";
const std::string kFrozenRepair =
    "Il mese 03/2026 \xE8 congelato: Documento V 000001 del 10/03/2026 non registrato.\n"
    "Per registrarlo scongelare il mese (\"Mesi congelati\").";
const std::string kTaken = "Il numero 000001 del tipo V  \xE8 gi\xE0 usato dal documento del 09/03/2026.";
const std::string kLocked = "Archivio dei semafori bloccato da un altro utente.";

class WarehouseJournalWriters : public TransformTest, public ::testing::WithParamInterface<WriterCase> {
 protected:
  using Write = std::function<common::Outcome()>;

  // The documents the writer starts from, and what the checker finds in
  // them before any write: the invoice to repair has no journal rows yet.
  std::vector<std::string> prepare(Writer w) {
    if (w == Writer::DeferredInvoicing) {
      storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}});
      storeDocument("S ", 'S', "000002", day(3, 2), "001", {{"ART002", 1, 50, 11}});
      storeTransport("S ", "000001");
      return {};
    }
    storeDocument("V ", 'V', "000001", day(3, 10), "001", {{"ART001", 1, 100, 22}});
    return {"Magazzino, Doc. V  000001 del 10/03/2026: fattura senza scrittura in contabilit\xE0"};
  }

  // The writer's plan, made now; the write it leads to.
  Write plan(Writer w) {
    if (w == Writer::DeferredInvoicing) {
      request_ = deferred(day(3, 31));
      plan_ = planTransform(rt, request_, suspendedDocuments(rt, request_));
      EXPECT_TRUE(plan_.ok()) << plan_.message;
      EXPECT_EQ(plan_.issued.size(), 1u);
      return [this] { return common::Outcome(writeTransform(rt, request_, plan_)); };
    }
    copy_ = planJournalCopy(rt, "V 000001" + day(3, 10).dtos());
    EXPECT_TRUE(copy_.ok()) << copy_.message;
    EXPECT_EQ(copy_.rows.size(), 3u);
    return [this] { return writeJournalCopy(rt, copy_); };
  }

  void apply(Condition c, Writer w) {
    switch (c) {
      case Condition::FrozenMonth: kob::testing::freezeMonth(rt, 3); break;
      case Condition::ClosedYear: kob::testing::closeYear(rt, kYear, "100104"); break;
      case Condition::NumberTaken:
        ASSERT_TRUE(OtherWorkstation::post(dir, kOtherCase, "V ", "000001", day(3, 9), "100104", "160201"));
        break;
      case Condition::SaveLockHeld:
        other_ = std::make_unique<OtherWorkstation>(dir, kOtherCase);
        ASSERT_TRUE(other_->holdSaveLock());
        // The repair asks whether to try again: the user gives up.
        if (w == Writer::CongruenceRepair) backend->key(key::kEsc);
        break;
    }
  }

  void storeTransport(const std::string& type, const std::string& number) {
    appendAsIs("trs", {{"CAUS", txt(type)}, {"NDOC", txt(number)}, {"NCOLLI", num(3)}, {"VETTORE", txt("V1")}});
  }

  // The files of the journal, the warehouse and the transport data.
  std::map<std::string, std::string> writtenFiles() { return kob::testing::tableFiles(dir, {"mov", "mag", "trs"}); }

  TransformRequest request_;
  TransformPlan plan_;
  JournalCopy copy_;
  std::unique_ptr<OtherWorkstation> other_;
};

TEST_P(WarehouseJournalWriters, RefusedInItalianWritingNothing) {
  const WriterCase& c = GetParam();
  const std::vector<std::string> standing = prepare(c.writer);
  EXPECT_EQ(bookViolations(), standing);
  const Write write = plan(c.writer);
  apply(c.condition, c.writer);
  const std::map<std::string, std::string> before = writtenFiles();
  ASSERT_TRUE(before.count("mov001.dbf") && before.count("mag001.dbf")) << before.size();
  const common::Outcome out = write();
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(out.message, c.said);
  EXPECT_EQ(kob::testing::changedFiles(before, writtenFiles()), std::vector<std::string>{});
  if (c.condition == Condition::SaveLockHeld && c.writer == Writer::CongruenceRepair) {
    EXPECT_TRUE(sawText("bloccato da un altro utente"));
  }
  other_.reset();
  EXPECT_EQ(bookViolations(), standing);
  if (c.condition != Condition::SaveLockHeld) return;
  // The lock released, the same plan goes through and the books agree.
  const common::Outcome again = write();
  EXPECT_TRUE(again.ok()) << again.message;
  expectSoundBooks();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WarehouseJournalWriters,
    ::testing::Values(
        WriterCase{"DeferredInvoicingInAFrozenMonth", Writer::DeferredInvoicing, Condition::FrozenMonth, kFrozenDeferred},
        WriterCase{"DeferredInvoicingInAClosedYear", Writer::DeferredInvoicing, Condition::ClosedYear,
                   journal::JournalGateway::closedYearText(2026)},
        WriterCase{"DeferredInvoicingNumberTakenMeanwhile", Writer::DeferredInvoicing, Condition::NumberTaken, kTaken},
        WriterCase{"DeferredInvoicingSaveLockHeld", Writer::DeferredInvoicing, Condition::SaveLockHeld, kLocked},
        WriterCase{"CongruenceRepairInAFrozenMonth", Writer::CongruenceRepair, Condition::FrozenMonth, kFrozenRepair},
        WriterCase{"CongruenceRepairInAClosedYear", Writer::CongruenceRepair, Condition::ClosedYear,
                   journal::JournalGateway::closedYearText(2026)},
        WriterCase{"CongruenceRepairNumberTakenMeanwhile", Writer::CongruenceRepair, Condition::NumberTaken, kTaken},
        WriterCase{"CongruenceRepairSaveLockHeld", Writer::CongruenceRepair, Condition::SaveLockHeld, kLocked}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::warehouse::test
