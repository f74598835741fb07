// The plain-document editor: loading, checking and saving the grid's rows.
#include "books/journal/journal_grid.h"

#include "books/common/amount_text.h"
#include "books/common/journal_row.h"
#include "books/journal/balance.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_lent.h"
#include "books/journal/journal_save.h"
#include "books/journal/month_freeze.h"
#include "books/journal/numbering.h"
#include "platform/core/number.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::journal {

using common::MovField;

namespace {

// edit() opens a document read-only when its head row's description contains this byte.
constexpr char kGenerated = '\xA0';  // marker of documents tied to generated ones

// The date as dtos(), the type padded to 2 and the number padded to 6 form the by-date key of
// `mov` without the row letter, so appending "A" addresses the head row.
std::string documentKey(Runtime& rt) {
  return rt.service<Variables>().value("MDATA").asDate().dtos() + padRight(rt.service<Variables>().text("MTDOC"), 2) +
         padRight(rt.service<Variables>().text("MNDOC"), 6);
}


// Rows without account kind, or without code (description rows: without
// description) are dropped from the edit copy.
void dropEmptyRows(dbf::WorkArea& t) {
  // Rows are only flagged while walking, and the one pack() at the end removes them, so the scan
  // never runs over a table being compacted.
  for (t.goTop(); !t.eof(); t.skip(1)) {
    const EditRow r = currentEditRow(t);
    const bool empty = r.kind.empty() || (r.description() ? trimRight(r.descr).empty() : trimRight(r.code).empty());
    if (empty) t.setDeleted(true);
  }
  t.pack();
}

}  // namespace

void JournalGrid::loadDocument(Runtime& rt) {
  std::vector<uint32_t> records;
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  data::TableVisit mov(rt, "mov");
  if (!tmov || !mov) return;
  const std::string key = documentKey(rt);
  mov->setOrder(Numbering::kByDate);
  // The seek lands on the first row at or after the head key. The loop stops at the first row
  // whose date, type and number differ from the key, so only this document's rows are read.
  for (mov->seek(Value::text(key + "A"), true, false); !mov->eof(); mov->skip(1)) {
    if (mov->value(MovField::kDate).asDate().dtos() + mov->text(MovField::kType) + mov->text(MovField::kNumber) != key)
      break;
    const std::string letter = mov->text(MovField::kLetter);
    // Rows lettered B, H, L or P are neither copied nor listed, and an empty letter finds no match
    // and is kept. The head row, letter A, is the first one copied and listed.
    if (letter.find_first_of("BHLP") != std::string::npos) continue;
    records.push_back(mov->recno());
    appendEditRow(*tmov, editRowOf(*mov));
  }
  tmov->commit();
  // JournalSave::request parses this list back as the stored records the edit replaces, and drops
  // the head row from its front.
  rt.service<Variables>().assign("MSTRREC", Value::text(formatRecordList(records)));
}

bool JournalGrid::loadTemplate(Runtime& rt, char cls, const std::string& code) {
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  data::TableVisit cau(rt, "cau");
  if (!tmov || !cau) return false;
  // The form's field is wider than the code (a description may be typed
  // there): the code is its first four characters.
  const std::string key = std::string(1, cls) + padRight(trimRight(code), 4).substr(0, 4);
  // Order 1 is class + code, the same pair the key test compares. For example, class 'P' and code
  // "12        " give key "P12  ", and rows are copied while CDOC+CODCAU equals it.
  cau->setOrder(1);
  bool any = false;
  for (cau->seek(Value::text(key), true, false); !cau->eof(); cau->skip(1)) {
    if (cau->text("CDOC") + cau->text("CODCAU") != key) break;
    appendEditRow(*tmov, currentEditRow(*cau));
    any = true;
  }
  tmov->commit();
  return any;
}

bool JournalGrid::prepare(Runtime& rt, bool start) {
  // At the end of the grid the empty rows are dropped first, so JournalSave::save never writes
  // them, and its result is the step's answer.
  if (!start) {
    if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) dropEmptyRows(*tmov);
    data::TableVisit mov(rt, "mov", data::TableVisit::Keep::selection);
    return JournalSave::save(rt);
  }
  rt.service<data::AreaStack>().push("tmov");
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) return false;
  const bool exists = rt.service<Variables>().logical("ESISTE");
  // With MDUPLICA set and ESISTE false, the edit copy is kept as it stands, rows and MSTRREC
  // included. Otherwise it is emptied and refilled from the stored document or, for a new one,
  // from the template.
  if (!(rt.service<Variables>().logical("MDUPLICA") && !exists)) {
    tmov->zap();
    rt.service<Variables>().assign("MSTRREC", Value::text(""));
    // The template's class is MCLASDOC's first character, or 'P' when MCLASDOC is empty: "V"+"P"
    // gives 'V', ""+"P" gives 'P'. Only kind "C" with a code loads one.
    if (exists) loadDocument(rt);
    else if (trimRight(rt.service<Variables>().text("MTIPCAUSPN")) == "C" && !trimRight(rt.service<Variables>().text("MCAUSPN")).empty())
      loadTemplate(rt, (rt.service<Variables>().text("MCLASDOC") + "P")[0], rt.service<Variables>().text("MCAUSPN"));
  }
  // The grid starts with `tmov` selected and on its first row. Balance::plain runs for the totals,
  // and its result is not used here.
  rt.service<dbf::WorkAreas>().select(tmov->number());
  tmov->goTop();
  Balance::plain(rt);
  return true;
}

bool JournalGrid::confirm(Runtime& rt) {
  // A read-only document is refused before anything is touched, and the opening balance (type BA)
  // under open items gets its own message.
  if (rt.service<Variables>().logical("MDOCGELATO")) {
    if (padRight(rt.service<Variables>().text("MTDOC"), 2) == "BA" && DocumentTypes::keepsOpenItems(rt))
      forms::msgStop(rt, "Bilancio di apertura non modificabile\npoich\xE9 \xE8 attiva la gestione delle partite aperte");
    else
      forms::msgStop(rt, "Documento congelato");
    return false;
  }
  if (!writeTypedRow(rt)) return false;
  data::TableVisit tmov(rt, "tmov");
  if (!tmov) return false;
  for (tmov->goTop(); !tmov->eof(); tmov->skip(1)) {
    const EditRow r = currentEditRow(*tmov);
    // Rows without kind or code are set to amount zero, so they add nothing to the totals checked
    // below.
    if (r.kind.empty() || trimRight(r.code).empty()) putField(*tmov, "IMPORTO", Value::number(0, 12, 2));
  }
  tmov->commit();
  const DebitCredit t = Balance::plain(rt);
  if (t.balanced()) return true;
  forms::msgStop(rt, common::documentError({"Dare", t.debit}, {"Avere", t.credit}));
  return false;
}

void JournalGrid::edit(Runtime& rt) {
  const bool warehouseRows = rt.service<Variables>().text("MCLASDOC") == "I";
  if (warehouseRows && !rt.service<JournalLent>().articleRows) {
    forms::msgStop(rt, "Documenti con righe di articoli: funzione non ancora disponibile.", "ATTENZIONE");
    return;
  }
  // The grid's shared variables live as privates of this call and vanish when edit() returns,
  // after the grid has run.
  PrivateScope scope(rt);
  const std::string key = documentKey(rt);
  scope.declare("TOTDA", Value::number(0, 12, 2));
  scope.declare("TOTAV", Value::number(0, 12, 2));
  scope.declare("MSTRREC", Value::text(""));
  scope.declare("CHIAVE", Value::text(key + "A"));
  uint32_t head = 0;
  Value counter = Value::text(" ");
  std::string headDescr;
  {
    data::TableVisit mov(rt, Numbering::tableOf(warehouseRows ? 'I' : 'P'));
    if (!mov) return;
    mov->setOrder(Numbering::kByDate);
    // This is found only when the head row of this key exists in the class's table. Its record,
    // change counter and description are kept for the save and for the frozen test.
    if (mov->seek(Value::text(key + "A"), false, false) && mov->found()) {
      head = mov->recno();
      counter = mov->value(MovField::kCounter);
      headDescr = mov->text(MovField::kDescr);
    }
  }
  const Date date = rt.service<Variables>().value("MDATA").asDate();
  // The document is read-only when the month is frozen, when it is an opening balance under open
  // items, or when the head description carries the marker. An empty date asks about month 0.
  const bool frozen = MonthFreeze::frozen(rt, date.empty() ? 0 : date.month()) ||
                      (padRight(rt.service<Variables>().text("MTDOC"), 2) == "BA" && DocumentTypes::keepsOpenItems(rt)) ||
                      headDescr.find(kGenerated) != std::string::npos;
  scope.declare("ESISTE", Value::logical(head > 0));
  scope.declare("MDOCGELATO", Value::logical(frozen));
  // A new document in a frozen month is not opened at all, while an existing one opens read-only
  // through MDOCGELATO.
  if (head == 0 && MonthFreeze::frozen(rt, date.empty() ? 0 : date.month())) {
    forms::msgStop(rt, "Mese congelato");
    return;
  }
  scope.declare("EDIREC", Value::number(head));
  scope.declare("ACCESSNUM", counter);
  if (!rt.functions().contains(forms::names::kTabEntry)) {
    forms::msgStop(rt, "Griglia delle righe non disponibile.", "ERRORE");
    return;
  }
  if (warehouseRows) callLent(rt, rt.service<JournalLent>().articleRows);
  else callIfRegistered(rt, forms::names::kTabEntry, {Value::text("rigmov"), Value::text("PrepDocPn")});
}

}  // namespace kob::journal
