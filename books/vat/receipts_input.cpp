// The daily receipts typed for a month.
#include "books/vat/receipts_input.h"

#include "books/common/journal_row.h"
#include "books/vat/receipts_import.h"
#include "books/journal/stored_document.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::vat {
namespace {

using common::JournalRecord;

// The key of a day's stored document: the date's dtos text, the type padded to 2 characters, then
// the day of the year as 6 digits. month and dayPosting both build it this way, so the amounts
// shown are those of the document that a save replaces.
std::string dayKey(const std::string& type, Date day) {
  return day.dtos() + padRight(type, 2) + ReceiptsImport::dayNumber(day);
}

// The head row's amount of the stored document of `key`; 0 without one.
Cents headAmount(dbf::WorkArea& mov, const std::string& key) {
  // The amount sits on only one side of the head row (dayPosting puts it in debit), so debit +
  // credit gives it either way; a day without a stored head row counts as 0.
  const std::optional<JournalRecord> head = journal::StoredDocument::read(mov, key).headRow();
  return head ? head->debit + head->credit : Cents();
}

// Fields shared by the head row and the customer row; the caller sets the letter, the party and
// the amount.
JournalRecord dayRow(const InputSetup& setup, Date day) {
  JournalRecord r;
  r.date = day;
  r.type = padRight(setup.type, 2);
  r.cls = 'P';
  r.number = ReceiptsImport::dayNumber(day);
  r.user = setup.user;
  r.descr = "Incasso corrispettivi del giorno";
  return r;
}

}  // namespace

// "PX" and "VX" are refused before `tabe` is consulted, because the import writes those types
// itself. A missing table or record also gives false. FILLER is padded to 5 characters so that
// positions 0 and 4 exist even when the stored text is shorter.
bool ReceiptsInput::receiptsType(Runtime& rt, const std::string& type) {
  const std::string code = padRight(type, 2);
  if (code == kDayReceiptsType || code == kMonthSalesType) return false;
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return false;
  tabe->setOrder(1);
  if (!(tabe->seek(Value::text("C" + code + " "), false, false) && tabe->found())) return false;
  const std::string filler = padRight(tabe->text("FILLER"), 5);
  return filler[0] == 'P' && filler[4] == 'S';
}

bool ReceiptsInput::anyReceiptsType(Runtime& rt) {
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return false;
  tabe->setOrder(1);
  // Walks the "C" records in order 1 until TIPO changes and stops at the first one that passes the
  // same FILLER test as receiptsType.
  for (tabe->seek(Value::text("C"), true, false); !tabe->eof() && tabe->text("TIPO") == "C"; tabe->skip(1)) {
    const std::string code = tabe->text("CODICE").substr(0, 2);
    const std::string filler = padRight(tabe->text("FILLER"), 5);
    if (filler[0] == 'P' && filler[4] == 'S' && code != kDayReceiptsType && code != kMonthSalesType) return true;
  }
  return false;
}

// One entry for each day of the month, for example 29 for February of a leap year; without `mov`
// every amount stays 0.
std::vector<DayAmount> ReceiptsInput::month(Runtime& rt, const std::string& type, int year, int month) {
  std::vector<DayAmount> days;
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  for (int d = 1; d <= Date::daysInMonth(year, month); ++d) {
    DayAmount a{Date::fromYmd(year, month, d), Cents()};
    if (mov) a.amount = headAmount(*mov, dayKey(type, a.day));
    days.push_back(a);
  }
  return days;
}

// Each day is posted on its own, so the days before a refusal stay saved.
common::Outcome ReceiptsInput::save(Runtime& rt, const InputSetup& setup, const std::vector<DayAmount>& days) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return common::Outcome::refused("Archivio movimenti non aperto.");
  for (const DayAmount& a : days) {
    std::optional<journal::Posting> p = dayPosting(*mov, setup, a);
    if (!p) continue;
    if (common::Outcome out = writeDay(rt, *p, a.day); !out.ok()) return out;
  }
  return common::Outcome::done();
}

std::optional<journal::Posting> ReceiptsInput::dayPosting(dbf::WorkArea& mov, const InputSetup& setup,
                                                          const DayAmount& a) {
  const journal::StoredDocument stored = journal::StoredDocument::read(mov, dayKey(setup.type, a.day));
  journal::PostedDocument d = stored.edit();
  // Every stored record is removed even when the amount is unchanged, so a day at 0 that has a
  // stored document yields a posting that only deletes it.
  d.removed = stored.records();
  if (a.amount > Cents()) {
    JournalRecord head = dayRow(setup, a.day);
    head.letter = common::RowLetter::Head;
    head.kind = common::PartyKind::Account;
    head.code = setup.cashAccount;
    head.debit = a.amount;
    JournalRecord row = dayRow(setup, a.day);
    row.kind = common::PartyKind::Customer;
    row.code = setup.customer;
    row.credit = a.amount;
    d.added = {head, row};
  }
  // With nothing stored and nothing to write there is no posting, and save skips the day.
  if (d.removed.empty() && d.added.empty()) return std::nullopt;
  journal::Posting p;
  p.documents.push_back(std::move(d));
  return p;
}

common::Outcome ReceiptsInput::writeDay(Runtime& rt, journal::Posting& posting, Date day) {
  common::Outcome out = ReceiptsImport::post(rt, posting);
  // The refusal ends with the date as dd/mm/yyyy, so the user knows where saving stopped.
  if (!out.ok()) out.endWith("Corrispettivi del " + day.format("dd/mm/yyyy") + " non registrati.");
  return out;
}

}  // namespace kob::vat
