// The journal rows of a goods invoice from its warehouse rows.
#include "books/warehouse/invoice_journal.h"

#include "platform/core/text.h"

namespace kob::warehouse {
namespace {

constexpr char kArticle = 'M';  // the kind of an article row of `mag`

}  // namespace

common::JournalRecord invoiceJournalRow(Runtime& rt, const MagRecord& row, bool sales, std::string& missing) {
  common::JournalRecord j = journalOf(row);
  if (common::letterOf(j.kind) != kArticle) return j;
  j.code = articleCounterpart(rt, row.text(common::MovField::kCode), sales);
  if (trimmed(j.code).empty()) missing = noCounterpart(row.text(common::MovField::kCode), sales);
  j.kind = common::PartyKind::Account;
  j.sub = std::string(6, ' ');
  return j;
}

void addTotalled(std::vector<common::JournalRecord>& rows, const common::JournalRecord& row) {
  for (common::JournalRecord& r : rows) {
    if (r.letter != row.letter || r.kind != row.kind || r.code != row.code || r.vatCode != row.vatCode) continue;
    r.debit += row.debit;
    r.credit += row.credit;
    r.vat += row.vat;
    return;
  }
  rows.push_back(row);
}

}  // namespace kob::warehouse
