// The daily receipts typed for a month.
#include "books/vat/receipts_input.h"

#include "books/common/journal_row.h"
#include "books/journal/document_removal.h"
#include "books/vat/receipts_import.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::vat {
namespace {

using common::JournalRecord;

// The record numbers of the rows of the document of `key`, and its head
// row's amount.
std::vector<uint32_t> documentRows(dbf::WorkArea& mov, const std::string& key, Cents* headAmount) {
  std::vector<uint32_t> rows;
  for (const auto& [recno, r] : ReceiptsImport::storedRows(mov, key)) {
    rows.push_back(recno);
    if (headAmount && r.letter == common::RowLetter::Head) *headAmount = r.debit + r.credit;
  }
  return rows;
}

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
  for (tabe->seek(Value::text("C"), true, false); !tabe->eof() && tabe->text("TIPO") == "C"; tabe->skip(1)) {
    const std::string code = tabe->text("CODICE").substr(0, 2);
    const std::string filler = padRight(tabe->text("FILLER"), 5);
    if (filler[0] == 'P' && filler[4] == 'S' && code != kDayReceiptsType && code != kMonthSalesType) return true;
  }
  return false;
}

std::vector<DayAmount> ReceiptsInput::month(Runtime& rt, const std::string& type, int year, int month) {
  std::vector<DayAmount> days;
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  for (int d = 1; d <= Date::daysInMonth(year, month); ++d) {
    DayAmount a{Date::fromYmd(year, month, d), Cents()};
    if (mov) (void)documentRows(*mov, a.day.dtos() + padRight(type, 2) + ReceiptsImport::dayNumber(a.day), &a.amount);
    days.push_back(a);
  }
  return days;
}

common::Outcome ReceiptsInput::save(Runtime& rt, const InputSetup& setup, const std::vector<DayAmount>& days) {
  if (!days.empty() && ReceiptsImport::monthFrozen(rt, days.front().day.month()))
    return common::Outcome::refused("Il mese \xE8 congelato: i corrispettivi non possono essere registrati.");
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return common::Outcome::refused("Archivio movimenti non aperto.");
  for (const DayAmount& a : days) {
    data::Document doc;
    const std::string key = a.day.dtos() + padRight(setup.type, 2) + ReceiptsImport::dayNumber(a.day);
    for (const uint32_t recno : documentRows(*mov, key, nullptr)) journal::DocumentRemoval::addRemoval(doc, "mov", recno);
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
      doc.append("mov", common::fieldValues(head)).append("mov", common::fieldValues(row));
    }
    if (doc.empty()) continue;
    common::Outcome out = ReceiptsImport::write(rt, doc);
    if (!out.ok()) return out.endWith("Corrispettivi del " + a.day.format("dd/mm/yyyy") + " non registrati.");
  }
  return common::Outcome::done();
}

}  // namespace kob::vat
