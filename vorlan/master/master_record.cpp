// The save protocol of master-table maintenance forms: ADDREC, UPDREC with
// the NET_FLG change counter, DELE_ANAG.
#include "vorlan/master/master_record.h"

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/master/master_code.h"
#include "vorlan/master/master_forms.h"

namespace kob::master {
namespace {

// Calls a registered message box with its text and title; its logical result.
bool messageBox(Runtime& rt, const char* fn, const std::string& text, const char* title) {
  return callLogicalIfRegistered(rt, fn, {Value::text(text), Value::text(title)}, false);
}

uint32_t editedRecord(Runtime& rt) {
  Value v = rt.service<Variables>().value("EDIREC");
  return v.isNumber() && v.asNumber() > 0 ? static_cast<uint32_t>(v.asNumber()) : 0;
}

// Index of NET_FLG among the fields, -1 when the table has none.
int counterField(dbf::WorkArea& area) { return area.fieldPos("NET_FLG") - 1; }

Value currentCounter(dbf::WorkArea& area) {
  int f = counterField(area);
  return f >= 0 ? area.get(f) : Value::text(" ");
}

char counterChar(const Value& v) {
  if (!v.isText() || v.asText().empty()) return ' ';
  return v.asText()[0];
}

bool takeSemaphore(Runtime& rt, dbf::WorkArea& area) { return rt.service<data::Semaphores>().wait(area.alias()); }
void releaseSemaphore(Runtime& rt) { rt.service<data::Semaphores>().signal(); }

// One attempt at the record lock, no waiting and no question.
bool lockOnce(Runtime& rt, dbf::WorkArea& area) {
  if (!rt.service<dbf::WorkAreas>().network()) return true;
  return area.lockRecord(area.recno(), false);
}

// The open form shows the stored values again.
void redisplayForm(Runtime& rt) {
  if (forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get()) form->reloadStored();
}

// Releases the record lock and the semaphore unless dismissed; a save
// expression that raises an error leaves nothing held.
class HeldGuard {
 public:
  explicit HeldGuard(Runtime& rt) : rt_(rt) {}
  HeldGuard(const HeldGuard&) = delete;
  HeldGuard& operator=(const HeldGuard&) = delete;
  ~HeldGuard() {
    if (!held_) return;
    data::recSignal(rt_);
    releaseSemaphore(rt_);
  }
  void dismiss() { held_ = false; }

 private:
  Runtime& rt_;
  bool held_ = true;
};

// The code of a key as the user typed it: a code-table key (record kind
// TIPO then CODICE, such as "$005" for user 005) without its record kind.
std::string shownCode(dbf::WorkArea& area, const std::string& key) {
  const dbf::DbfLayout& layout = area.table().layout();
  const int kind = layout.fieldIndex("TIPO");
  if (kind < 0 || layout.fieldIndex("CODICE") < 0) return key;
  const size_t width = static_cast<size_t>(layout.fields()[static_cast<size_t>(kind)].length);
  return key.size() > width ? key.substr(width) : key;
}

bool duplicateKey(Runtime& rt, dbf::WorkArea& area, const Value& key, int order) {
  if (!key.isText()) return false;
  int saved = area.order();
  if (order > 0) area.setOrder(order);
  bool found = area.seek(key, true, false) && area.found();
  area.setOrder(saved);
  if (!found) return false;
  messageBox(rt, "VRL_MSGSTOP", duplicateKeyText(shownCode(area, key.textCopy())), "ERRORE");
  return true;
}

UpdateOutcome counterCheck(Runtime& rt, dbf::WorkArea& area, const Value& counter) {
  char seen = counterChar(counter);
  char stored = counterChar(currentCounter(area));
  if (seen == stored) {
    if (int f = counterField(area); f >= 0) area.put(f, Value::text(std::string(1, nextCounter(stored))));
    return UpdateOutcome::Updated;
  }
  // The counter read under the lock: the values shown next are at least as
  // recent, so a later save is refused rather than lost.
  rt.service<Variables>().assign("ACCESSNUM", Value::text(std::string(1, stored)));
  releaseSemaphore(rt);
  data::recSignal(rt);
  tellChangedElsewhere(rt);
  redisplayForm(rt);
  return UpdateOutcome::Changed;
}

// Writes, unlocks and releases after a successful save or delete.
void finishWrite(Runtime& rt) {
  data::recStable(rt);
  data::recSignal(rt);
  releaseSemaphore(rt);
}

Value logical(bool b) { return Value::logical(b); }

// ALL_VALID of the open form.
bool allValid(Runtime& rt) {
  return callLogicalIfRegistered(rt, "ALL_VALID", {}, false);
}

// Takes the record for a save: update of EDIREC or insertion of `key`.
bool beginSave(Runtime& rt, const Value& key, int order) {
  Value exists = rt.service<Variables>().value("ESISTE");
  if (!(exists.isLogical() && exists.asLogical())) return addRecord(rt, key, order);
  return updateRecord(rt, rt.service<Variables>().value("ACCESSNUM")) == UpdateOutcome::Updated;
}

Value fnMemoAnag(Runtime& rt, Args& a) {
  if (!allValid(rt)) return logical(false);
  std::string expr = a[0].isText() && !a[0].asText().empty() ? a[0].textCopy() : std::string("SAVEGETS(.T.)");
  int order = a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  Value key = a.has(2) ? a[2] : rt.service<Variables>().value("COD");
  return saveMasterRecord(rt, expr, order, key);
}

Value fnAddRec(Runtime& rt, Args& a) {
  return logical(addRecord(rt, a[0], a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0));
}
Value fnUpdRec(Runtime& rt, Args& a) { return logical(updateRecord(rt, a[0]) == UpdateOutcome::Updated); }
Value fnDeleAnag(Runtime& rt, Args& a) {
  return logical(deleteMasterRecord(rt, a[0].isText() ? a[0].asText() : std::string_view()));
}

}  // namespace

void tellChangedElsewhere(Runtime& rt) {
  messageBox(rt, "VRL_MSGSTOP", changedRecordText(), kChangedTitle);
}

std::string duplicateKeyText(const std::string& key) {
  return "La registrazione non pu\xF2 aver luogo:\nCodice " + key + " gi\xE0 presente in archivio";
}

std::string changedRecordText() {
  return "I dati sono stati modificati da un altro utente:\nreinserire le variazioni sui dati aggiornati";
}

char nextCounter(char c) { return static_cast<char>((static_cast<unsigned char>(c) + 1) % 256); }

bool addRecord(Runtime& rt, const Value& key, int order) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area || !takeSemaphore(rt, *area)) return false;
  if (duplicateKey(rt, *area, key, order) || !data::appendBlank(rt)) {
    releaseSemaphore(rt);
    return false;
  }
  return true;
}

UpdateOutcome updateRecord(Runtime& rt, const Value& counter) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area || !takeSemaphore(rt, *area)) return UpdateOutcome::Refused;
  area->goTo(editedRecord(rt));
  if (area->eof() || area->deleted()) {
    releaseSemaphore(rt);
    messageBox(rt, "VRL_MSGSTOP", "Il record \xE8 stato cancellato da un altro utente.",
               "ATTENZIONE: record non trovato!!!");
    return UpdateOutcome::Refused;
  }
  if (!lockOnce(rt, *area)) {
    releaseSemaphore(rt);
    return UpdateOutcome::Refused;
  }
  return counterCheck(rt, *area, counter);
}

Value saveMasterRecord(Runtime& rt, std::string_view saveExpr, int order, const Value& key) {
  if (!beginSave(rt, key, order)) return Value::logical(false);
  HeldGuard guard(rt);
  Value result = evaluate(rt, saveExpr);
  guard.dismiss();
  finishWrite(rt);
  if (dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current(); area && rt.service<Variables>().value("ESISTE").asLogical())
    rt.service<Variables>().assign("ACCESSNUM", currentCounter(*area));
  return result;
}

bool deleteMasterRecord(Runtime& rt, std::string_view condition) {
  if (!messageBox(rt, "VRL_MSGNOYES", "Confermi la cancellazione definitiva?", "ATTENZIONE: operazione irreversibile!!!"))
    return false;
  if (!condition.empty()) {
    Value ok = evaluate(rt, condition);
    if (!ok.isLogical() || !ok.asLogical()) return false;
  }
  if (updateRecord(rt, rt.service<Variables>().value("ACCESSNUM")) != UpdateOutcome::Updated) return false;
  HeldGuard guard(rt);
  rt.service<dbf::WorkAreas>().current()->setDeleted(true);
  guard.dismiss();
  finishWrite(rt);
  return true;
}

void registerMasterRecordFunctions(Runtime& rt) {
  FunctionRegistry& r = rt.functions();
  r.add("ADDREC", fnAddRec);
  r.add("UPDREC", fnUpdRec);
  r.add("DELE_ANAG", fnDeleAnag);
  r.add("MEMO_ANAG", fnMemoAnag);
  registerMasterCodeFunctions(rt);
  registerMasterFormFunctions(rt);
}

}  // namespace kob::master
