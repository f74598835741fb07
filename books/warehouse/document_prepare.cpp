// PREPDOCM: the preparation of the warehouse grid.
#include "books/warehouse/document_prepare.h"

#include "books/common/journal_row.h"
#include "books/common/pending_rows.h"
#include "books/journal/balance.h"
#include "books/warehouse/document_read.h"
#include "books/warehouse/goods_journal.h"
#include "books/warehouse/mag_edit.h"
#include "books/warehouse/warehouse_save.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// True only when the document's head row is found by type and number, `mag` opens and goes to it,
// and its STATUS is "*". A head of 0 gives false.
bool closedOrder(Runtime& rt, const journal::DocumentKey& key) {
  const uint32_t head = DocumentRead::head(rt, key.type, key.number);
  data::TableVisit mag(rt, "mag");
  return head && mag && mag->goTo(head) && mag->text("STATUS") == "*";
}

// Looks in order 1 of `trs` for a row under the document's type followed by its number. Gives
// false when the table cannot be opened.
bool hasTransport(Runtime& rt, const journal::DocumentKey& key) {
  data::TableVisit trs(rt, "trs");
  if (!trs) return false;
  trs->setOrder(1);
  return trs->seek(Value::text(key.type + key.number), false, false) && trs->found();
}

// The transport form for a note that has none yet: whether it was typed.
void askTransport(Runtime& rt, const journal::DocumentKey& key) {
  Variables& v = rt.service<Variables>();
  // The form is due only for class 'S', or for class 'C' when the warehouse type's kind is 'D'. It
  // is not asked again once LDATITRASP is true or a transport row already exists.
  const bool due = key.cls == 'S' || (key.cls == 'C' && WarehouseTypes(rt).of(key.type).kind == 'D');
  if (!due || v.logical("LDATITRASP") || hasTransport(rt, key)) return;
  // The form's logical result goes into LDATITRASP, which saveNote reads to decide whether the
  // transport data join the write.
  const bool typed = callLogicalIfRegistered(rt, forms::names::kDataEntry, {Value::text("dtraspo")}, false);
  v.assign("LDATITRASP", Value::logical(typed));
}

common::Outcome saveNote(Runtime& rt, const journal::DocumentKey& key) {
  // askTransport must run before the request is built, because the request only takes the
  // transport data when LDATITRASP is already set.
  askTransport(rt, key);
  WarehouseWrite w = WarehouseSave::request(rt);
  if (rt.service<Variables>().logical("LDATITRASP")) WarehouseSave::takeTransport(rt, w);
  const SaveResult saved = WarehouseSave::write(rt, w);
  // A successful write that produced a head points EDIREC and ACCESSNUM at the stored head and its
  // counter, as headVariables does for a loaded document.
  if (saved.ok() && saved.head) {
    rt.service<Variables>().assign("EDIREC", Value::number(saved.head));
    rt.service<Variables>().assign("ACCESSNUM", saved.counter);
  }
  return saved;
}

// The warehouse rows of a goods invoice, kept for the invoice's save.
common::Outcome prepareInvoice(Runtime& rt, const journal::DocumentKey& key, const common::Confirm& confirm) {
  common::PendingRows& pending = rt.service<common::PendingRows>();
  // Cleared first, so rows from an earlier invoice are never left queued when this one is refused.
  pending.clear();
  WarehouseWrite w = WarehouseSave::request(rt);
  // Only an existing invoice whose stored journal part no longer matches is asked about. On No,
  // two Esc keys are queued for the console and the outcome is refused with an empty message.
  // `pending` then stays empty, so nothing is written.
  if (w.exists && DocumentPrepare::journalPartDiffers(rt, key) && !confirm(kPartsDifferQuestion)) {
    rt.service<Console>().queue().push(key::kEsc);
    rt.service<Console>().queue().push(key::kEsc);
    return common::Outcome::refused("");
  }
  data::Document doc;
  WarehouseSave::addChanges(rt, w, doc);
  pending.key = key.text();
  pending.rows = std::move(doc);
  pending.checks.push_back(WarehouseSave::check(w));
  // A new invoice, or one whose journal part differs, gets journal rows rebuilt from the goods
  // rows. Otherwise the stored journal part stays as it is. The check is made again here after the
  // changes were collected.
  if (!w.exists || DocumentPrepare::journalPartDiffers(rt, key)) GoodsJournal::fill(rt, w.rows, key);
  return common::Outcome::done();
}

}  // namespace

bool DocumentPrepare::start(Runtime& rt) {
  // "tmag" is pushed on the area stack before it is opened, selected and put at its first row, so
  // the VAT totals run on it.
  rt.service<data::AreaStack>().push("tmag");
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag) return false;
  rt.service<dbf::WorkAreas>().select(tmag->number());
  tmag->goTop();
  journal::Balance::vat(rt, true);
  return true;
}

void DocumentPrepare::dropEmptyRows(Runtime& rt) {
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag) return;
  for (tmag->goTop(); !tmag->eof(); tmag->skip(1)) {
    const MagEditRow r = currentMagEditRow(*tmag);
    // A row is empty when its kind is blank. Otherwise a description row is empty when its
    // description is blank, and any other row when its code is blank. Example: kind "M" with code
    // "   " is deleted.
    const bool empty = trimRight(r.kind).empty() || (r.description() ? trimRight(r.descr).empty() : trimRight(r.code).empty());
    if (empty) tmag->setDeleted(true);
  }
  // The deleted rows are only removed by the pack, and the cursor then returns to the first row
  // left.
  tmag->pack();
  tmag->goTop();
}

common::Outcome DocumentPrepare::finish(Runtime& rt, const common::Confirm& confirm) {
  // Empty rows go first so neither save sees them. A closed order then ends with nothing saved,
  // classes 'A' and 'V' take the invoice path, and every other class is saved as a note.
  dropEmptyRows(rt);
  const journal::DocumentKey key = DocumentRead::key(rt);
  if (closedOrder(rt, key)) return common::Outcome::done();
  if (key.cls == 'A' || key.cls == 'V') return prepareInvoice(rt, key, confirm);
  return saveNote(rt, key);
}

bool DocumentPrepare::journalPartDiffers(Runtime& rt, const journal::DocumentKey& key) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return false;
  mov->setOrder(1);
  const std::string prefix = key.text();
  // Without a head row ("A") under the document's prefix, the check reports no difference.
  if (!mov->seek(Value::text(prefix + "A"), false, false) || !mov->found()) return false;
  Variables& v = rt.service<Variables>();
  // The head's total is debit plus credit. It is compared with MTOTFT, the same sum that
  // headVariables stores on load.
  const Cents head = Cents::of(mov->number(F::kDebit)) + Cents::of(mov->number(F::kCredit));
  Cents firstRow, withheld;
  bool rowSeen = false;
  // Scans every row whose date, type and number rebuild the prefix. Only the first "R" row's debit
  // plus credit is kept.
  for (mov->seek(Value::text(prefix), true, false); !mov->eof(); mov->skip(1)) {
    if (mov->date(F::kDate).dtos() + mov->text(F::kType) + mov->text(F::kNumber) != prefix) break;
    const std::string letter = mov->text(F::kLetter);
    if (letter == "R" && !rowSeen) {
      rowSeen = true;
      firstRow = Cents::of(mov->number(F::kDebit)) + Cents::of(mov->number(F::kCredit));
    }
    const std::string descr = mov->text(F::kDescr);
    // The amount is read from characters 20 to 29 of a "B" row's description. A later "B" row
    // overwrites an earlier one, and a description of 20 characters or fewer adds nothing.
    if (letter == "B" && descr.size() > 20) withheld = Cents::of(parseNumber(trimmed(descr.substr(20, 10))));
  }
  // Example: head 122.00 with MTOTFT 122.00, first "R" row 22.00, withheld 0 and TOTAV 22.00 give
  // false. A head of 121.00 gives true.
  return head != Cents::of(v.number("MTOTFT")) || firstRow + withheld != Cents::of(v.number("TOTAV"));
}

}  // namespace kob::warehouse
