// Freezing the warehouse rows of a month.
#include "books/stock/warehouse_freeze.h"

#include "books/stock/stock_sums.h"
#include "books/stock/stock_tables.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::stock {
namespace {

// Each integer sum is turned back into a two-decimal number, 13 wide for amounts and 12 wide for
// quantities, under the field names of `mrg` and `mrm`.
data::FieldValues amountFields(const StockAmounts& s) {
  auto v = [](int64_t c, int w) { return Value::number(Cents::whole(c).amount(), w, 2); };
  return {{"ADARE", v(s.openDebit, 13)}, {"QADARE", v(s.openQty, 12)}, {"AAVERE", v(s.openCredit, 13)},
          {"DARE", v(s.debit, 13)},      {"AVERE", v(s.credit, 13)},   {"QDARE", v(s.qtyIn, 12)},
          {"QAVERE", v(s.qtyOut, 12)}};
}

// Returns the record's key fields followed by the seven amount fields, the full value list of one
// appended record.
data::FieldValues with(data::FieldValues keys, const StockAmounts& s) {
  for (auto& f : amountFields(s)) keys.push_back(std::move(f));
  return keys;
}

// Queues the removal of every record of month `mm`; it seeks the month on order 2 and relies on
// that month's records being adjacent there.
void addRemoval(dbf::WorkArea& a, const std::string& mm, data::Document& doc) {
  data::TableVisit visit(a);
  a.setOrder(2);
  for (a.seek(Value::text(mm), true, false); !a.eof() && a.text("MESE") == mm; a.skip(1)) doc.erase(a.alias(), a.recno());
}

}  // namespace

common::Outcome WarehouseFreeze::remove(Runtime& rt, int month) {
  dbf::WorkArea* mrg = data::openArea(rt, "mrg");
  dbf::WorkArea* mrm = data::openArea(rt, "mrm");
  if (!mrg || !mrm) return common::Outcome::refused("Progressivi di magazzino non aperti.");
  data::Document doc;
  // Both tables are queued in one document, so their records of the month go in one write.
  addRemoval(*mrg, zeroPadded(month, 2), doc);
  addRemoval(*mrm, zeroPadded(month, 2), doc);
  // When neither table has records of the month, nothing is written.
  if (doc.empty()) return common::Outcome::done();
  common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (!out.ok()) out.message = "Progressivi di magazzino del mese " + zeroPadded(month, 2) + " non cancellati: " + out.message;
  return out;
}

FreezeOutcome WarehouseFreeze::freeze(Runtime& rt, int year, int month) {
  FreezeOutcome out;
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  dbf::WorkArea* mrg = data::openArea(rt, "mrg");
  dbf::WorkArea* mrm = data::openArea(rt, "mrm");
  if (!mag || !mrg || !mrm) {
    out.failed = true;
    out.message = "Archivi del magazzino non aperti.";
    return out;
  }
  const std::string mm = zeroPadded(month, 2);
  StockSums sums;
  WarehouseTypes types(rt);
  {
    data::TableVisit visit(mag);
    const Date first = Date::fromYmd(year, month, 1);
    // The period runs from the 1st to the month's last day; for example, February 2024 ends on the
    // 29th.
    readRows(*mag, first, Date::fromYmd(year, month, Date::daysInMonth(year, month)), types, sums);
  }
  out.debit = Cents::whole(sums.debit);
  out.credit = Cents::whole(sums.credit);
  data::Document doc;
  // The removals are queued before the balance check, so an unbalanced month still loses its old
  // progressives.
  addRemoval(*mrg, mm, doc);
  addRemoval(*mrm, mm, doc);
  if (!sums.balanced()) {
    out.unbalanced = true;
    out.failed = true;
    // When the month does not balance, only the removals are written. `message` stays empty unless
    // they fail, because the caller builds the text from `debit` and `credit` with unbalancedText.
    if (!doc.empty()) {
      common::Outcome removed = common::Outcome::of(data::DocumentWriter(rt).write(doc));
      if (!removed.ok()) out.message = removed.message;
    }
    return out;
  }
  for (const auto& [k, s] : sums.accounts)
    doc.append(mrg->alias(), with({{"CONTIP", Value::text(std::get<0>(k))}, {"CODICE", Value::text(std::get<1>(k))},
                                   {"SCONTO", Value::text(std::get<2>(k))}, {"MESE", Value::text(mm)}}, s));
  for (const auto& [k, s] : sums.parties)
    doc.append(mrm->alias(), with({{"CODICE", Value::text(k.first)}, {"CLIFOR", Value::text(k.second)},
                                   {"MESE", Value::text(mm)}}, s));
  // The month total record carries only the debit and the credit; its other amounts stay 0.
  StockAmounts total;
  total.debit = sums.debit;
  total.credit = sums.credit;
  doc.append(mrg->alias(), with({{"CONTIP", Value::text("R")}, {"CODICE", Value::text(kMonthTotal)},
                                 {"MESE", Value::text(mm)}}, total));
  doc.append(mrm->alias(), with({{"CODICE", Value::text(kMonthTotal)}, {"MESE", Value::text(mm)}}, total));
  // Only the base part is assigned, which keeps `debit` and `credit` set above.
  static_cast<common::Outcome&>(out) = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (!out.ok()) out.message = "Congelamento del magazzino del mese " + mm + " non riuscito: " + out.message;
  return out;
}

std::string WarehouseFreeze::unbalancedText(Runtime& rt, const FreezeOutcome& o) {
  auto shown = [&rt](Cents c) {
    return stdlib::transformText(rt, Value::number(c.amount(), 16, 2), Picture::parse("@E 99,999,999,999.99"));
  };
  // Lines are separated by \xA7. With a debit of 100.00 and a credit of 90.00, the last line shows
  // 10.00.
  return "\xA7" "Congelamento impossibile:\xA7" "Dare      := " + shown(o.debit) + "\xA7" "Avere     := " +
         shown(o.credit) + "\xA7" "Sbilancio := " + shown(o.debit - o.credit) + "\xA7";
}

}  // namespace kob::stock
