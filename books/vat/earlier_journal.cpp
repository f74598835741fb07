// The journal of an earlier year, read by the VAT registers.
#include "books/vat/earlier_journal.h"

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/common/year_folder.h"
#include "books/vat/payment_check.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace kob::vat {

using common::MovField;

namespace {

// The alias this journal opens under; the constructor closes any area already holding it, so
// opening a second journal closes the first.
constexpr const char* kAlias = "omov";

}  // namespace

// With no folder for that year, state stays noFolder and area_ stays null, so paid() answers false
// and copyRows() returns 0.
EarlierJournal::EarlierJournal(Runtime& rt, int year) : rt_(rt), year_(year), folder_(common::yearFolder(rt, year)) {
  if (folder_.empty()) return;
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (dbf::WorkArea* old = areas.find(kAlias)) areas.close(old->number());
  // Opening a table may select its area, so the area current before is remembered and reselected
  // afterwards, leaving the caller's selection as it was.
  dbf::WorkArea* current = areas.current();
  const bool opened = data::getAreaAlias(rt_, "mov", kAlias, folder_, "", false, false);
  // The area is looked up by alias only after a successful open; a failed open leaves area_ null
  // and the state notOpened.
  area_ = opened ? areas.find(kAlias) : nullptr;
  state_ = area_ ? State::open : State::notOpened;
  if (current) areas.select(current->number());
}

EarlierJournal::~EarlierJournal() {
  if (!area_) return;
  auto& areas = rt_.service<dbf::WorkAreas>();
  // Closes only if the area under the alias is still the one this object opened; if a later
  // journal replaced it, that one stays open.
  if (dbf::WorkArea* a = areas.find(kAlias); a == area_) areas.close(a->number());
}

bool EarlierJournal::paid(const std::string& item) { return area_ && PaymentCheck::hasPayment(*area_, item); }

int EarlierJournal::copyRows(Date date, const std::string& type, const std::string& number, char letter,
                             dbf::WorkArea& copy, const std::function<void(dbf::WorkArea&)>& adjust) {
  if (!area_) return 0;
  // The seek key is the date as dtos followed by the type padded to 2 and the number padded to 6,
  // e.g. type "FA", number "12" gives the date + "FA" + "12    "; order 1 must index the rows on
  // this same expression.
  const std::string key = date.dtos() + padRight(type, 2) + padRight(number, 6);
  area_->setOrder(1);
  int count = 0;
  if (!area_->seek(Value::text(key), true, false)) return 0;
  for (; !area_->eof(); area_->skip(1)) {
    // Each row's key is rebuilt the same way; the first row whose key differs ends the scan, since
    // order 1 keeps a document's rows together.
    const std::string own = area_->get(area_->fieldPos(MovField::kDate) - 1).asDate().dtos() +
                            padRight(area_->text(MovField::kType), 2) + padRight(area_->text(MovField::kNumber), 6);
    if (own != key) break;
    // Rows of another letter are skipped without ending the scan.
    if (area_->text(MovField::kLetter) != std::string(1, letter)) continue;
    // A failed append returns -1 at once; rows already appended stay in `copy`.
    if (!copyRecord(*area_, copy)) return -1;
    adjust(copy);
    ++count;
  }
  return count;
}

bool EarlierJournal::copyRecord(dbf::WorkArea& from, dbf::WorkArea& to) {
  if (!to.append(false)) return false;
  // Fields are copied by position, so `to` must have at least the fields of `from` in the same
  // order.
  for (int i = 0; i < from.fieldCount(); ++i) to.put(i, from.get(i));
  return true;
}

bool EarlierJournal::previousYearOnCashBasis(Runtime& rt, int year) {
  const std::string folder = common::yearFolder(rt, year - 1);
  if (folder.empty()) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  // An area already open as `otabe` is read as it stands, without reopening.
  if (!areas.find("otabe")) {
    dbf::WorkArea* current = areas.current();
    const bool opened = data::getAreaAlias(rt, "tabe", "otabe", folder, "", false, false);
    // The selection is restored before the result is checked, so it is restored on failure too.
    if (current) areas.select(current->number());
    if (!opened) return false;
  }
  // Only 'S' at FILLER position 4 of record "A102" answers true; any other character answers
  // false.
  return common::codeRecordChar(rt, "A102", "FILLER", 4, "otabe") == 'S';
}

}  // namespace kob::vat
