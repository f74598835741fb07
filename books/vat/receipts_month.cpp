// The month's sales document of the imported receipts.
#include "books/vat/receipts_month.h"

#include <cstdio>

#include "books/common/journal_row.h"
#include "books/journal/stored_document.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::vat {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// The month as 6 digits, for example 3 gives "000003"; the 16-byte buffer holds any int.
std::string monthNumber(int month) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%06d", month);
  return buf;
}

// The stored document's "J" rows added into `summary`.
void addStoredLines(const journal::StoredDocument& stored, ClosureSummary& summary) {
  // Rows are merged by key (trimmed device sub-account, VAT code trimmed on the right), so stored
  // "J" rows for the same device and code add up. Tax is read from the VAT field and the amount
  // from credit, the same fields monthRows writes.
  for (const auto& [recno, r] : stored.rows) {
    if (r.letter != RowLetter::SalesVat) continue;
    const std::string code(trimRight(r.vatCode));
    ClosureLine& s = summary[{trimmed(r.sub), code}];
    s.code = code;
    s.tax += r.vat;
    s.amount += r.credit;
  }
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
  journal::Posting p = posting(*mov, setup, run);
  return write(rt, p);
}

journal::Posting ReceiptsMonth::posting(dbf::WorkArea& mov, const ReceiptsSetup& setup, const ClosureSummary& run) {
  const Date last = lastDay(setup.year, setup.month);
  // The stored document is looked up by last day + "VX" + month number, the same key that monthRow
  // gives the rewritten rows.
  const journal::StoredDocument stored = journal::StoredDocument::read(mov, last.dtos() + kMonthSalesType + monthNumber(setup.month));
  ClosureSummary summary;
  addStoredLines(stored, summary);
  // The run's lines are added on top of the stored ones for the same key. For a new key the VAT
  // code is taken from the run's line.
  for (const auto& [key, line] : run) {
    ClosureLine& s = summary[key];
    s.code = line.code;
    s.tax += line.tax;
    s.amount += line.amount;
  }
  journal::PostedDocument d = stored.edit();
  // All old rows are removed and the whole document is written again from the merged summary.
  d.removed = stored.records();
  d.added = monthRows(setup, last, summary);
  journal::Posting p;
  p.documents.push_back(std::move(d));
  return p;
}

common::Outcome ReceiptsMonth::write(Runtime& rt, journal::Posting& posting) {
  common::Outcome out = ReceiptsImport::post(rt, posting);
  // On a refusal the gateway's reason is kept and this sentence is added at its end.
  if (!out.ok()) out.endWith("Documento delle vendite del mese non aggiornato.");
  return out;
}

}  // namespace kob::vat
