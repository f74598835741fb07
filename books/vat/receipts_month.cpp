// The month's sales document of the imported receipts.
#include "books/vat/receipts_month.h"

#include <cstdio>

#include "books/common/journal_row.h"
#include "books/journal/document_removal.h"
#include "vorlan/data/table_visit.h"
#include "platform/core/text.h"

namespace kob::vat {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

std::string monthNumber(int month) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%06d", month);
  return buf;
}

// The record numbers of the stored document's rows; its "J" rows added
// into `summary`.
std::vector<uint32_t> storedRows(dbf::WorkArea& mov, const std::string& key, ClosureSummary& summary) {
  std::vector<uint32_t> rows;
  for (const auto& [recno, r] : ReceiptsImport::storedRows(mov, key)) {
    rows.push_back(recno);
    if (r.letter != RowLetter::SalesVat) continue;
    const std::string code(trimRight(r.vatCode));
    ClosureLine& s = summary[{trimmed(r.sub), code}];
    s.code = code;
    s.tax += r.vat;
    s.amount += r.credit;
  }
  return rows;
}

JournalRecord monthRow(const ReceiptsSetup& setup, Date last) {
  JournalRecord r;
  r.date = last;
  r.type = kMonthSalesType;
  r.cls = 'V';
  r.number = monthNumber(setup.month);
  r.user = setup.user;
  return r;
}

std::vector<JournalRecord> monthRows(const ReceiptsSetup& setup, Date last, const ClosureSummary& summary) {
  Cents taxes, amounts;
  std::vector<JournalRecord> rows;
  JournalRecord head = monthRow(setup, last);
  head.letter = RowLetter::Head;
  head.kind = PartyKind::Customer;
  head.code = setup.customer;
  head.descr = "Vendite per corrispettivi mese XML";
  rows.push_back(head);
  for (const auto& [key, line] : summary) {
    JournalRecord j = monthRow(setup, last);
    j.letter = RowLetter::SalesVat;
    j.kind = PartyKind::Account;
    j.code = setup.salesAccount;
    j.sub = key.first;
    j.credit = line.amount;
    j.vat = line.tax;
    j.vatCode = line.code;
    j.descr = "C" + setup.customer;
    rows.push_back(j);
    taxes += line.tax;
    amounts += line.amount;
  }
  rows.front().debit = taxes + amounts;
  if (taxes != Cents()) {
    JournalRecord r = monthRow(setup, last);
    r.kind = PartyKind::Account;
    r.code = setup.vatAccount;
    r.credit = taxes;
    r.descr = "IVA su corrispettivi";
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

Date ReceiptsMonth::lastDay(int year, int month) { return Date::fromYmd(year, month, Date::daysInMonth(year, month)); }

common::Outcome ReceiptsMonth::rebuild(Runtime& rt, const ReceiptsSetup& setup, const ClosureSummary& run) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return common::Outcome::refused("Archivio movimenti non aperto.");
  const Date last = lastDay(setup.year, setup.month);
  ClosureSummary summary;
  const std::vector<uint32_t> old =
      storedRows(*mov, last.dtos() + kMonthSalesType + monthNumber(setup.month), summary);
  for (const auto& [key, line] : run) {
    ClosureLine& s = summary[key];
    s.code = line.code;
    s.tax += line.tax;
    s.amount += line.amount;
  }
  data::Document doc;
  for (const uint32_t recno : old) journal::DocumentRemoval::addRemoval(doc, "mov", recno);
  for (const JournalRecord& r : monthRows(setup, last, summary)) doc.append("mov", common::fieldValues(r));
  common::Outcome out = ReceiptsImport::write(rt, doc);
  if (!out.ok()) out.endWith("Documento delle vendite del mese non aggiornato.");
  return out;
}

}  // namespace kob::vat
