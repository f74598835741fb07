// Reading the documents a deletion removes from the journal.
#include "books/deletion/deletion_documents.h"

#include <algorithm>

#include "books/common/journal_row.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"

namespace kob::deletion {
namespace {

using common::JournalRecord;
using common::RowLetter;

// Index order of the journal used to find rows by their reference.
constexpr int kByReference = 5;

// Same layout as Doc::key() and Doc::reference(), so rows compare directly with a Doc.
std::string keyOf(const JournalRecord& r) { return r.date.dtos() + r.type + r.number; }
std::string referenceOf(const JournalRecord& r) { return r.refType + r.refNumber + r.refDate.dtos(); }

}  // namespace

std::vector<uint32_t> rowsOf(dbf::WorkArea& mov, const Doc& d) {
  std::vector<uint32_t> out;
  mov.setOrder(journal::Numbering::kByDate);
  // A soft seek lands on the first key at or after the document's key; the loop stops at the first
  // row with another key. The area is left on order kByDate, past the last row.
  for (mov.seek(Value::text(d.key()), true, false); !mov.eof() && keyOf(common::journalRecordOf(mov)) == d.key();
       mov.skip(1))
    out.push_back(mov.recno());
  return out;
}

std::vector<Doc> referring(dbf::WorkArea& mov, const Doc& d) {
  std::set<Doc> found;
  mov.setOrder(kByReference);
  const std::string ref = d.reference();
  for (mov.seek(Value::text(ref), true, false); !mov.eof(); mov.skip(1)) {
    const JournalRecord r = common::journalRecordOf(mov);
    // Rows are in reference order, so the first row with another reference ends the search; the
    // document's own rows are excluded, and the set keeps each referring document once, ordered by
    // key.
    if (referenceOf(r) != ref) break;
    if (keyOf(r) != d.key()) found.insert({r.date, r.type, r.number});
  }
  return {found.begin(), found.end()};
}

std::vector<std::string> otherItems(dbf::WorkArea& mov, const Doc& d, const std::set<std::string>& removed) {
  std::vector<std::string> out;
  for (uint32_t rec : rowsOf(mov, d)) {
    mov.goTo(rec);
    const JournalRecord r = common::journalRecordOf(mov);
    // Rows without a reference date, and withholding, description and reserved-H rows, name no
    // item.
    if (r.refDate.empty() || r.letter == RowLetter::Withholding || r.letter == RowLetter::Description ||
        r.letter == RowLetter::ReservedH)
      continue;
    if (removed.count(referenceOf(r))) continue;
    const std::string name = r.refType + " " + r.refNumber + " del " + r.refDate.format("dd/mm/yyyy");
    // Each item is listed once, in the order of the document's rows.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

std::string linkedVr(const std::string& descr) {
  const size_t at = descr.find(std::string("VR") + kLinkMark);
  // "VR", the mark and six characters need nine characters from `at`; for example "VR" + mark +
  // "000123" gives "000123", skipping the three characters of "VR" and the mark.
  if (at == std::string::npos || descr.size() < at + 9) return {};
  return descr.substr(at + 3, 6);
}

}  // namespace kob::deletion
