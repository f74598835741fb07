// The invoice writers of the journal under the conditions every writer of
// the journal is tried under: a frozen month, a closed year, a number taken
// by another workstation between planning and writing, the save lock held
// by another workstation (the other workstation a real process). Each
// write is refused with its Italian text, writes nothing and leaves the
// books sound. The writes run as the invoice screen runs them: a new sale,
// whose number the screen plans when it opens; and a sale saved again with
// a new withholding, whose payment keeps a copy of the withholding row
// (the payment's copy is rewritten in the same write) and which is now
// under split payment (the save itself plans the number of its P).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/journal_gateway.h"
#include "platform/console/console.h"
#include "platform/core/number.h"
#include "tests/books/payments/payments_fixture.h"
#include "tests/support/journal_conditions.h"
#include "tests/support/workstation.h"

namespace kob::invoices::test {
namespace {

using kob::testing::OtherWorkstation;
using kob::testing::SteppedBackend;

constexpr const char* kOther = "InvoiceJournalWriters.OtherWorkstation";
constexpr const char* kNotSaved = "\n\nDocumento non memorizzato.";

enum class Writer { InvoiceSave, PaymentWithholding };
using Condition = kob::testing::JournalCondition;

// A write under test, prepared on the books.
struct Write {
  std::function<SaveResult()> run;
  int month = 0;             // the month that refuses it when frozen
  std::string frozenDoc;     // the document the frozen month's refusal names
  std::string type, number;  // the number it takes, planned before the write or by it
  bool plannedByTheWrite = false;
};

class InvoiceJournalWriters : public payments::test::PaymentsTest,
                              public ::testing::WithParamInterface<std::tuple<Writer, Condition>> {
 protected:
  InvoiceJournalWriters() {
    auto b = std::make_unique<SteppedBackend>();
    stepped = b.get();
    rt.service<Console>().setBackend(std::move(b));
    backend = stepped;
  }

  // A new sale of June, numbered when the screen opens it.
  Write newSale() {
    const InvoiceHeader h = numbered(header('V', "V", "", day(6, 10)));
    Write w;
    w.run = [this, h] { return InvoiceSave::saveOnScreen(rt, h, {line("800101", 100.00, " 22", 22.00)}); };
    w.month = 6;
    w.frozenDoc = "Documento V " + h.key.number + " del 10/06/2026";
    w.type = "V ";
    w.number = h.key.number;
    return w;
  }

  // A sale of June with a withholding, paid in July by the automatic
  // payment (which copies the withholding row B); saved again with other
  // contributions withheld and under split payment.
  Write paidSaleSavedAgain() {
    const std::string sale = saveWithWithholding('V', day(6, 4), professional());
    payment = payWithWithholding(sale, day(6, 4), day(7, 6));
    EXPECT_EQ(paymentCopies().size(), 1u) << "the payment keeps a copy of the withholding row";
    std::optional<StoredInvoice> inv = InvoiceRead::read(rt, "V ", sale);
    EXPECT_TRUE(inv);
    InvoiceHeader h = inv ? inv->header : InvoiceHeader();
    h.total = 0;
    withholding::WithholdingValues v = professional(41.60);
    h.withholdingRow = {withholding::WithholdingRow::journalRow(v)};
    select("mov");
    Write w;
    w.run = [this, h, v] { return InvoiceSave::saveOnScreen(rt, h, {line("800101", v.fee + v.contribution, "22Y", v.vat)}); };
    w.month = 7;
    w.frozenDoc = "Documento P " + payment + " del 06/07/2026";
    w.type = "P ";
    w.number = call("NEXTMOVPN", {txt("P "), Value::date(day(6, 4))}).textCopy();
    w.plannedByTheWrite = true;
    return w;
  }

  // The automatic payment of the sale of `saleDate` as the journal's pass
  // prepares it, dated `date`; its number.
  std::string payWithWithholding(const std::string& sale, Date saleDate, Date date) {
    newDocument("V ", sale, saleDate);
    rt.service<Variables>().setPublic("MCPARTE", txt(""));
    rt.service<Variables>().setPublic("MDUPLICA", yes(false));
    rt.service<Variables>().setPublic("ARITEN", Value::array(std::vector<Value>{}));
    EXPECT_TRUE(ok("PREPPAGAUT"));
    select("mov");
    const std::string number = call("NEXTMOVPN", {txt("P "), Value::date(date)}).textCopy();
    rt.service<Variables>().setPublic("MDATA", Value::date(date));
    rt.service<Variables>().setPublic("MNDOC", txt(number));
    EXPECT_TRUE(ok("MEMMOVPN"));
    return number;
  }

  // The withholding rows B of the payment, as their other contributions
  // withheld.
  std::vector<Cents> paymentCopies() {
    std::vector<Cents> out;
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    const std::string key = day(7, 6).dtos() + "P " + payment;
    for (m.seek(txt(key), true, false); !m.eof(); m.skip(1)) {
      const common::JournalRecord r = common::journalRecordOf(m);
      if (r.date.dtos() + r.type + r.number != key) break;
      if (r.letter == common::RowLetter::Withholding) out.push_back(r.vat);
    }
    return out;
  }

  // Every record of a table as text: number, deletion mark, fields.
  std::vector<std::string> records(const char* alias) {
    std::vector<std::string> out;
    dbf::WorkArea* a = areas().find(alias);
    if (!a) return out;
    for (uint32_t r = 1; r <= a->table().recCount(); ++r) {
      a->goTo(r);
      std::string row = std::to_string(r) + (a->deleted() ? "*" : " ");
      for (int f = 0; f < a->fieldCount(); ++f) {
        const Value v = a->get(f);
        row += "|";
        if (v.isText()) row += v.textCopy();
        else if (v.isNumber()) row += shortestDecimal(v.asNumber());
        else if (v.isDate()) row += v.asDate().dtos();
        else if (v.isLogical()) row += v.asLogical() ? "T" : "F";
      }
      out.push_back(row);
    }
    return out;
  }
  struct Books {
    std::vector<std::string> mov, fel, prg, tabe;
  };
  Books books() { return {records("mov"), records("fel"), records("prg"), records("tabe")}; }

  // The records of `after` are those of `before`, the other workstation's
  // rows (holding `other`) aside.
  static void expectUnchanged(const std::vector<std::string>& before, const std::vector<std::string>& after,
                              const std::string& what, const std::string& other = {}) {
    ASSERT_GE(after.size(), before.size()) << what;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << what << " record " << i + 1;
    for (size_t i = before.size(); i < after.size(); ++i)
      EXPECT_TRUE(!other.empty() && after[i].find(other) != std::string::npos) << what << ": " << after[i];
  }

  SteppedBackend* stepped = nullptr;
  std::string payment;  // the number of the sale's payment
};

KOB_JOURNAL_OTHER_WORKSTATION(InvoiceJournalWriters)

TEST_P(InvoiceJournalWriters, EachConditionIsRefusedAndWritesNothing) {
  const auto [writer, condition] = GetParam();
  Write w = writer == Writer::InvoiceSave ? newSale() : paidSaleSavedAgain();
  ASSERT_FALSE(HasFailure());
  std::optional<OtherWorkstation> holder;
  std::string expected, other;
  switch (condition) {
    case Condition::FrozenMonth:
      kob::testing::freezeMonth(rt, w.month);
      expected = "Il mese " + zeroPadded(w.month, 2) + "/2026 \xE8 congelato: " + w.frozenDoc +
                 " non registrato.\nPer registrarlo scongelare il mese (\"Mesi congelati\").";
      break;
    case Condition::ClosedYear:
      kob::testing::closeYear(rt, kYear, "100104");
      expected = journal::JournalGateway::closedYearText(kYear);
      break;
    case Condition::NumberTaken:
      other = "|" + day(6, 20).dtos() + "|" + w.type + "|P|" + w.number + "|";  // its date, type, class, number
      expected = "Il numero " + w.number + " del tipo " + w.type + " \xE8 gi\xE0 usato dal documento del 20/06/2026.";
      if (!w.plannedByTheWrite) {
        ASSERT_TRUE(OtherWorkstation::post(dir, kOther, w.type, w.number, day(6, 20), "100104", "160201"));
        break;
      }
      // Planned by the write, which then waits for the save lock: the
      // other workstation lets it go and takes the number meanwhile.
      holder.emplace(dir, kOther);
      ASSERT_TRUE(holder->holdSaveLock());
      stepped->steps.push_back([&](SteppedBackend& b, const Screen&) {
        holder.reset();
        EXPECT_TRUE(OtherWorkstation::post(dir, kOther, w.type, w.number, day(6, 20), "100104", "160201"));
        b.keys({key::kEnter, key::kEnter});  // retry, then the refusal read
      });
      break;
    case Condition::SaveLockHeld:
      holder.emplace(dir, kOther);
      ASSERT_TRUE(holder->holdSaveLock());
      expected = "Archivio dei semafori bloccato da un altro utente.";
      backend->key(key::kEsc);  // the lock's Retry/Cancel box: given up
      break;
  }
  if (condition != Condition::NumberTaken || !w.plannedByTheWrite) acceptMessages(1);
  const Books before = books();
  const std::vector<Cents> copies = writer == Writer::PaymentWithholding ? paymentCopies() : std::vector<Cents>{};
  const SaveResult r = w.run();
  holder.reset();
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, expected + kNotSaved);
  EXPECT_TRUE(sawText("Documento non memorizzato."));
  EXPECT_TRUE(stepped->steps.empty());
  EXPECT_FALSE(rt.service<Variables>().value("MPAGATO").asLogical());
  const Books after = books();
  expectUnchanged(before.mov, after.mov, "mov", other);
  expectUnchanged(before.fel, after.fel, "fel");
  expectUnchanged(before.prg, after.prg, "prg");
  expectUnchanged(before.tabe, after.tabe, "tabe");
  if (writer == Writer::PaymentWithholding) {
    EXPECT_EQ(paymentCopies(), copies);
  }
  if (condition == Condition::ClosedYear) kob::testing::reopenYear(rt, kYear);
  expectSoundBooks();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Writer, Condition>>& info) {
  const char* writers[] = {"InvoiceSave", "PaymentWithholding"};
  return std::string(writers[static_cast<int>(std::get<0>(info.param))]) + "_" + nameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Writes, InvoiceJournalWriters,
                         ::testing::Combine(::testing::Values(Writer::InvoiceSave, Writer::PaymentWithholding),
                                            ::testing::Values(Condition::FrozenMonth, Condition::ClosedYear,
                                                              Condition::NumberTaken, Condition::SaveLockHeld)),
                         caseName);

// Without any of the conditions the second write goes through: the
// payment's copy takes the invoice's new withholding and the split
// payment's P gets the number planned.
TEST_F(InvoiceJournalWriters, WithoutTheConditionsThePaymentsCopyFollowsTheInvoice) {
  Write w = paidSaleSavedAgain();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(paymentCopies(), std::vector<Cents>{Cents()});
  acceptMessages(1);
  const SaveResult r = w.run();
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.p, w.number);
  EXPECT_EQ(paymentCopies(), std::vector<Cents>{Cents::of(41.60)});
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::invoices::test
