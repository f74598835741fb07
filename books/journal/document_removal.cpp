// Removing a whole document and the record list of in-place rewrites.
#include "books/journal/document_removal.h"

#include <vector>

#include "books/journal/edit_rows.h"
#include "books/journal/journal_area.h"
#include "books/journal/numbering.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/forms/msgbox.h"

namespace kob::journal {
namespace {

std::string rowKey(dbf::WorkArea& a) {
  return field(a, "DATA").asDate().dtos() + textField(a, "CAUS") + textField(a, "NDOC");
}

}  // namespace

bool DocumentRemoval::removeDocument(Runtime& rt, std::string_view keyText) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return false;
  const std::string key(keyText.substr(0, 16));
  const int saved = a->order();
  a->setOrder(Numbering::kByDate);
  std::vector<uint32_t> rows;
  for (a->seek(Value::text(key), true, false); !a->eof() && rowKey(*a) == key; a->skip(1)) rows.push_back(a->recno());
  bool locked = true;
  for (uint32_t r : rows) {
    a->goTo(r);
    if (!(locked = data::recLock(rt))) break;
  }
  if (!locked) {
    if (rt.service<dbf::WorkAreas>().network())
      for (uint32_t r : rows) a->unlock(r);
    a->setOrder(saved);
    forms::msgStop(rt, "Documento non cancellato: una sua riga \xE8 bloccata da un altro utente.", "ERRORE");
    return false;
  }
  for (uint32_t r : rows) {
    a->goTo(r);
    for (const char* f : {"CAUS", "CDOC", "NDOC", "RIGA"}) putField(*a, f, Value::text(""));
    putField(*a, "DATA", Value::date(Date()));
    a->setDeleted(true);
  }
  a->commit();
  if (rt.service<dbf::WorkAreas>().network())
    for (uint32_t r : rows) a->unlock(r);
  a->setOrder(saved);
  return true;
}

bool DocumentRemoval::nextRecord(Runtime& rt) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return false;
  std::vector<uint32_t> list = parseRecordList(textVariable(rt, "MSTRREC"));
  if (list.empty()) return data::appendBlank(rt);
  const uint32_t r = list.front();
  list.erase(list.begin());
  setVariable(rt, "MSTRREC", Value::text(formatRecordList(list)));
  a->goTo(r);
  return data::recLock(rt);
}

bool DocumentRemoval::deleteRemaining(Runtime& rt, const std::string& list) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return false;
  bool all = true;
  for (uint32_t r : parseRecordList(list)) {
    a->goTo(r);
    if (!data::recLock(rt)) {
      all = false;
      continue;
    }
    a->setDeleted(true);
  }
  a->commit();
  return all;
}

}  // namespace kob::journal
