// Removing a whole document and the record list of in-place rewrites.
#include "books/journal/document_removal.h"

#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/lock_wait.h"

namespace kob::journal {

using common::MovField;

namespace {

// The row's key: the date as dtos (8 characters) + type + number, the shape of the 16 characters
// removeDocument keeps of its key.
std::string rowKey(dbf::WorkArea& a) {
  return a.value(MovField::kDate).asDate().dtos() + a.text(MovField::kType) + a.text(MovField::kNumber);
}

// The writer's outcome, a failure's text after `what` was not done.
common::Outcome notWritten(const data::WriteOutcome& out, const char* what) {
  common::Outcome o = common::Outcome::of(out);
  // Only a failure gets the prefix and the writer's reason; a success passes through unchanged.
  if (!o.ok()) o.message = what + data::writerReason(out.message);
  return o;
}

}  // namespace

// The current area is the table removed from. A soft seek by date order finds the first row of the
// key, and records are gathered while the key still matches; with no match the list is empty. The
// area's own order is put back before anything is written.
common::Outcome DocumentRemoval::removeDocument(Runtime& rt, std::string_view keyText) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return common::Outcome::refused("");
  const std::string key(keyText.substr(0, 16));
  std::vector<uint32_t> rows;
  {
    const int saved = a->order();
    a->setOrder(Numbering::kByDate);
    for (a->seek(Value::text(key), true, false); !a->eof() && rowKey(*a) == key; a->skip(1)) rows.push_back(a->recno());
    a->setOrder(saved);
  }
  // Rows of `mov` are removed through the gateway; any other alias goes straight to the writer,
  // one addRemoval per record.
  if (lowerAscii(a->alias()) == "mov") {
    // The journal's rows go through its gateway, with its rules.
    Posting posting;
    posting.documents.emplace_back();
    posting.documents.back().removed = rows;
    common::Outcome out = JournalGateway::post(rt, posting);
    if (!out.ok()) out.message = "Documento non cancellato: " + out.message;
    return out;
  }
  data::Document doc;
  for (uint32_t r : rows) addRemoval(doc, a->alias(), r);
  return notWritten(data::DocumentWriter(rt).write(doc), "Documento non cancellato: ");
}

// The blanking and the delete mark go into the same document, so the writer applies both or
// neither.
void DocumentRemoval::addRemoval(data::Document& doc, std::string_view alias, uint32_t recno) {
  doc.replace(alias, recno,
              {{MovField::kDate, Value::date(Date())}, {MovField::kType, Value::text("")}, {MovField::kClass, Value::text("")},
               {MovField::kNumber, Value::text("")}, {MovField::kLetter, Value::text("")}});
  doc.erase(alias, recno);
}

bool DocumentRemoval::nextRecord(Runtime& rt) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return false;
  std::vector<uint32_t> list = parseRecordList(rt.service<Variables>().text("MSTRREC"));
  // An empty list appends a blank record instead.
  if (list.empty()) return data::appendBlank(rt);
  const uint32_t r = list.front();
  list.erase(list.begin());
  // The shortened list is stored back before the move, so the next call takes the following
  // record.
  rt.service<Variables>().assign("MSTRREC", Value::text(formatRecordList(list)));
  a->goTo(r);
  return data::recLock(rt);
}

// Every record on the list is erased in one write; a failure's text begins with "Righe non
// cancellate: ".
common::Outcome DocumentRemoval::deleteRemaining(Runtime& rt, const std::string& list) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return common::Outcome::refused("");
  data::Document doc;
  for (uint32_t r : parseRecordList(list)) doc.erase(a->alias(), r);
  return notWritten(data::DocumentWriter(rt).write(doc), "Righe non cancellate: ");
}

}  // namespace kob::journal
