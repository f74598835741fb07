// Journal documents with article rows: their grid and their rows in the warehouse table.
#include "books/warehouse/article_journal.h"

#include "books/common/amount_text.h"
#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/journal/balance.h"
#include "books/journal/document_removal.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_save.h"
#include "books/journal/save_lock.h"
#include "books/warehouse/document_read.h"
#include "books/warehouse/mag_edit.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/stock.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/master/master_record.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// Row 0 is the head, "A", whatever its content; each later row is "D" when description() is true,
// otherwise "R".
char letterOf(const MagEditRow& r, size_t index) {
  if (index == 0) return 'A';
  return r.description() ? 'D' : 'R';
}

// Every row of a document shares the request's date, type, class "I" and number. The amount is
// taken to the cent and goes to the debit only when the side is "D", to the credit only when it is
// "A"; any other side leaves both at zero.
data::FieldValues rowFields(const WarehouseWrite& w, const MagEditRow& r, size_t index) {
  const Cents amount = Cents::of(r.amount);
  return {{F::kDate, Value::date(w.key.date)},
          {F::kType, Value::text(w.key.type)},
          {F::kClass, Value::text("I")},
          {F::kNumber, Value::text(w.key.number)},
          {F::kLetter, Value::text(std::string(1, letterOf(r, index)))},
          {F::kKind, Value::text(r.kind)},
          {F::kCode, Value::text(r.code)},
          {F::kSub, Value::text(r.sub)},
          {"NMAGAZ", Value::text(w.warehouse)},
          {"QUANT", Value::number(r.quantity, 11, 2)},
          {"CODLOT", Value::text(r.lot)},
          {F::kDebit, Value::number(r.side == "D" ? amount.amount() : 0, 12, 2)},
          {F::kCredit, Value::number(r.side == "A" ? amount.amount() : 0, 12, 2)},
          {F::kDescr, Value::text(r.descr)},
          {F::kUser, Value::text(w.user)}};
}

// The first character of a non-empty text counter, otherwise a blank, so the caller can always
// take [0].
std::string journalCounter(const Value& v) { return v.isText() && !v.asText().empty() ? v.textCopy().substr(0, 1) : " "; }

// The stored document of the editor's key into `tmag`, with MSTRREC.
void loadStored(Runtime& rt, dbf::WorkArea& tmag, uint32_t head) {
  // The head's date as dtos text, its type and number form the key; rows are read in date order
  // from the seek until the key changes, each copied into `tmag` and its record number listed.
  data::TableVisit mag(rt, "mag");
  mag->goTo(head);
  const std::string prefix = mag->date(F::kDate).dtos() + mag->text(F::kType) + mag->text(F::kNumber);
  std::vector<uint32_t> list;
  mag->setOrder(mag_order::kByDate);
  for (mag->seek(Value::text(prefix), true, false); !mag->eof(); mag->skip(1)) {
    if (mag->date(F::kDate).dtos() + mag->text(F::kType) + mag->text(F::kNumber) != prefix) break;
    list.push_back(mag->recno());
    appendMagEditRow(tmag, magEditRowOf(*mag));
  }
  // The record numbers read, in the form formatRecordList gives them.
  rt.service<Variables>().assign("MSTRREC", Value::text(journal::formatRecordList(list)));
}

}  // namespace

void ArticleJournal::addChanges(const WarehouseWrite& w, data::Document& doc) {
  // A frozen document, or one with no rows, adds no change.
  if (w.frozen || w.rows.empty()) return;
  data::FieldValues head = rowFields(w, w.rows.front(), 0);
  // An existing head is rewritten in place with its counter advanced by nextCounter from the one
  // it had; a new head is appended without a counter field.
  if (w.exists) {
    head.emplace_back(F::kCounter, Value::text(std::string(1, master::nextCounter(journalCounter(w.counter)[0]))));
    doc.replace("mag", w.headRecord, std::move(head));
  } else {
    doc.append("mag", std::move(head));
  }
  // Rows after the head reuse the stored records in order: with 3 records and 5 rows, rows 1 to 3
  // replace them and row 4 is appended; with 3 records and 2 rows, row 1 replaces the first and
  // the other two are removed.
  size_t next = 0;
  for (size_t i = 1; i < w.rows.size(); ++i) {
    if (next < w.records.size()) doc.replace("mag", w.records[next++], rowFields(w, w.rows[i], i));
    else doc.append("mag", rowFields(w, w.rows[i], i));
  }
  for (; next < w.records.size(); ++next) journal::DocumentRemoval::addRemoval(doc, "mag", w.records[next]);
}

bool ArticleJournal::start(Runtime& rt) {
  rt.service<data::AreaStack>().push("tmag");
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag) return false;
  rt.service<dbf::WorkAreas>().select(tmag->number());
  Variables& v = rt.service<Variables>();
  const journal::DocumentKey key = DocumentRead::key(rt);
  const uint32_t head = DocumentRead::head(rt, key.type, key.number);
  // When duplicating (MDUPLICA) a document with no stored head, `tmag` keeps its rows; otherwise
  // it is emptied and refilled from the stored rows, or through DocumentRead::load when there is
  // no head.
  if (!(v.logical("MDUPLICA") && head == 0)) {
    tmag->zap();
    if (head) loadStored(rt, *tmag, head);
    else DocumentRead::load(rt);
    tmag->commit();
  }
  tmag->goTop();
  // The totals are computed over the loaded rows; their result is not used here.
  journal::Balance::plain(rt);
  return true;
}

bool ArticleJournal::finish(Runtime& rt) {
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  if (!tmag) return false;
  // A row with blank kind, code and description and a zero amount is marked deleted; pack then
  // removes it before the save.
  for (tmag->goTop(); !tmag->eof(); tmag->skip(1)) {
    const MagEditRow r = currentMagEditRow(*tmag);
    if (trimRight(r.kind).empty() && trimRight(r.code).empty() && trimRight(r.descr).empty() && r.amount == 0)
      tmag->setDeleted(true);
  }
  tmag->pack();
  tmag->goTop();
  // The save's outcome is shown through common::tell, and its result is what finish returns.
  return common::tell(rt, save(rt));
}

bool ArticleJournal::confirm(Runtime& rt) {
  // A frozen document stops the check before any row is touched.
  if (rt.service<Variables>().logical("MDOCGELATO")) {
    forms::msgStop(rt, "\xA7""Documento congelato\xA7");
    return false;
  }
  // With a form open, the row being typed is written first; if that fails the check fails.
  if (rt.service<forms::CurrentForm>().form && !journal::writeTypedRow(rt)) return false;
  data::TableVisit tmag(rt, "tmag");
  if (!tmag) return false;
  // Rows with a blank code get IMPORTO zeroed when the table has that field; fieldPos is 1-based
  // and put takes the 0-based index.
  for (tmag->goTop(); !tmag->eof(); tmag->skip(1))
    if (trimRight(tmag->text("CODICE")).empty() && tmag->fieldPos("IMPORTO") > 0)
      tmag->put(tmag->fieldPos("IMPORTO") - 1, Value::number(0, 11, 2));
  tmag->commit();
  const journal::DebitCredit t = journal::Balance::plain(rt);
  // The check passes only when debit equals credit; otherwise the message shows both totals.
  if (t.balanced()) return true;
  forms::msgStop(rt, common::documentError({"Dare", t.debit}, {"Avere", t.credit}));
  return false;
}

common::Outcome ArticleJournal::save(Runtime& rt) {
  dbf::WorkArea* tmag = data::openArea(rt, "tmag");
  // No `tmag`, or an empty one, counts as done with nothing written.
  if (!tmag || tmag->table().recCount() == 0) return common::Outcome::done();
  const WarehouseWrite w = WarehouseSave::request(rt);
  const SaveResult saved = WarehouseSave::write(rt, w);
  Variables& v = rt.service<Variables>();
  if (saved.ok()) {
    // EDIREC and ACCESSNUM change only when the write returned a head record.
    if (saved.head) {
      v.assign("EDIREC", Value::number(saved.head));
      v.assign("ACCESSNUM", saved.counter);
    }
    // With lots, the success keeps its outcome but its message becomes the list of negative lot
    // stocks from negativeLots.
    if (w.lots) {
      common::Outcome note = saved;
      note.message = WarehouseSave::negativeLots(rt, w.rows, "Giacenza negativa in lotto (Cod. ");
      return note;
    }
    return saved;
  }
  // On a refusal, ACCESSNUM is read again from the stored head; when that record cannot be reached
  // ACCESSNUM is left as it was.
  if (w.exists) {
    data::TableVisit mag(rt, "mag");
    if (mag && mag->goTo(w.headRecord)) v.assign("ACCESSNUM", mag->value(F::kCounter));
  }
  return saved;
}

void ArticleJournal::edit(Runtime& rt) {
  // Without the grid function registered, the user is told and nothing else happens.
  if (!rt.functions().contains(forms::names::kTabEntry)) {
    forms::msgStop(rt, "Griglia delle righe non disponibile.", "ERRORE");
    return;
  }
  callIfRegistered(rt, forms::names::kTabEntry, {Value::text("rigmovm"), Value::text("PrepDocPnM")});
}

}  // namespace kob::warehouse
