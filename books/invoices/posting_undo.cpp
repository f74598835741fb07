// The rows of a half written posting, found again and removed.
#include "books/invoices/posting_undo.h"

#include <cmath>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {
namespace {

// Alias under which the journal's rows are watched and removed; its new rows come from the
// posting's documents, not from `others`, so it is handled on its own.
constexpr const char* kJournal = "mov";

// The journal's new rows of the posting, in the order they are written.
std::vector<common::JournalRecord> journalAdditions(const journal::Posting& posting) {
  std::vector<common::JournalRecord> out;
  for (const journal::PostedDocument& d : posting.documents)
    for (common::JournalRecord r : d.added) {
      // A document with takeNumber set gives each added row the document's number, so the row is
      // compared with the number it was written with.
      if (d.takeNumber) r.number = d.number;
      out.push_back(std::move(r));
    }
  return out;
}

// The new rows of each other table, in the order they are written.
std::map<std::string, std::vector<const data::FieldValues*>> otherAdditions(const journal::Posting& posting) {
  std::map<std::string, std::vector<const data::FieldValues*>> out;
  for (const data::RowChange& c : posting.others.rows())
    if (c.action == data::RowAction::Append) out[c.alias].push_back(&c.fields);
  return out;
}

// Date, letter and amounts must match exactly; type and number are padded to widths 2 and 6 first
// (number "42" matches a stored "42    "), and codes are compared without trailing blanks.
bool sameJournalRow(const common::JournalRecord& stored, const common::JournalRecord& r) {
  return stored.date == r.date && stored.type == padRight(r.type, 2) && stored.number == padRight(r.number, 6) &&
         stored.letter == r.letter && trimRight(stored.code) == trimRight(r.code) && stored.debit == r.debit &&
         stored.credit == r.credit;
}

// Whether the current record holds every value of `fields`, as the table
// stores them.
bool holds(dbf::WorkArea& area, const data::FieldValues& fields) {
  const std::vector<dbf::FieldDef>& defs = area.table().layout().fields();
  for (const auto& [name, value] : fields) {
    const int at = area.table().layout().fieldIndex(name);
    // A field the table lacks means the record cannot hold the value, so the row is not taken as
    // the posting's.
    if (at < 0) return false;
    const Value stored = area.value(name);
    if (value.isText()) {
      // Text is compared without trailing blanks; a stored value that is not text counts as empty.
      if (trimRight(stored.isText() ? stored.textCopy() : std::string()) != trimRight(value.textCopy())) return false;
    } else if (value.isNumber()) {
      const double unit = std::pow(10.0, -defs[static_cast<size_t>(at)].decimals);
      // Numbers match within half a unit of the field's last decimal: with 2 decimals the unit is
      // 0.01, so 12.344 matches 12.34 (gap 0.004 < 0.005) but 12.35 does not.
      if (std::fabs(stored.asNumber() - value.asNumber()) >= unit / 2) return false;
    } else if (value.isDate()) {
      if (stored.asDate().dtos() != value.asDate().dtos()) return false;
    } else if (value.isLogical()) {
      if (stored.asLogical() != value.asLogical()) return false;
    }
  }
  return true;
}

// The live record `end` + 1 + i, when there is one.
bool liveAt(dbf::WorkArea& area, uint32_t rec) {
  // A record past the count, not reachable or deleted holds no row of the posting; goTo is only
  // tried on records that exist.
  return rec <= area.table().recCount() && area.goTo(rec) && !area.deleted();
}

}  // namespace

void PostingUndo::watch(journal::Posting& posting) {
  std::vector<std::string> aliases;
  // The journal is watched only when some document adds rows; otherwise it gets no end and undo
  // skips it.
  if (!journalAdditions(posting).empty()) aliases.push_back(kJournal);
  for (const auto& [alias, rows] : otherAdditions(posting)) aliases.push_back(alias);
  // The check records the record count of each watched table whose area opens; an alias that does
  // not open gets no end and is skipped by undo. reached_ is set only here, so it tells whether
  // the post got as far as this check.
  posting.checks.push_back([this, aliases](Runtime& rt) -> std::string {
    // Cleared so that a repeated run keeps only the latest ends.
    ends_.clear();
    for (const std::string& alias : aliases)
      if (dbf::WorkArea* area = data::openArea(rt, alias)) ends_[alias] = area->table().recCount();
    reached_ = true;
    return {};
  });
}

std::string PostingUndo::undo(Runtime& rt, const journal::Posting& posting, bool& removed) const {
  removed = false;
  // Every removal goes into one new posting with the same options, so all are written together
  // through the gateway.
  journal::Posting undo;
  undo.options = posting.options;
  journal::PostedDocument written;
  if (auto end = ends_.find(kJournal); end != ends_.end()) {
    data::TableVisit mov(rt, kJournal);
    const std::vector<common::JournalRecord> rows = journalAdditions(posting);
    // Row i is looked for at end + 1 + i: with an end of 100, the first three added rows at
    // records 101, 102 and 103.
    for (size_t i = 0; mov && i < rows.size(); ++i) {
      const uint32_t rec = end->second + 1 + static_cast<uint32_t>(i);
      // Only a live record that matches the posting's row is taken; a row the write never reached,
      // or wrote differently, is left in place.
      if (liveAt(*mov, rec) && sameJournalRow(common::journalRecordOf(*mov), rows[i])) written.removed.push_back(rec);
    }
  }
  for (const auto& [alias, rows] : otherAdditions(posting)) {
    auto end = ends_.find(alias);
    data::TableVisit area(rt, alias);
    // A table with no recorded end, or one that cannot be visited, is left untouched.
    if (end == ends_.end() || !area) continue;
    for (size_t i = 0; i < rows.size(); ++i) {
      const uint32_t rec = end->second + 1 + static_cast<uint32_t>(i);
      if (liveAt(*area, rec) && holds(*area, *rows[i])) undo.others.erase(alias, rec);
    }
  }
  // Nothing found: returns "" with removed still false.
  if (written.removed.empty() && undo.others.empty()) return {};
  if (!written.removed.empty()) undo.documents.push_back(std::move(written));
  const common::Outcome out = journal::JournalGateway::post(rt, undo);
  // On a failed removal removed stays false and the gateway's message follows the fixed text.
  if (!out.ok()) return "Non \xE8 stato possibile annullare le righe gi\xE0 scritte: " + out.message;
  removed = true;
  return {};
}

}  // namespace kob::invoices
