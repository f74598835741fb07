// The F24 form editor: the code form (PRG15), the pick list of the forms,
// the form's header with its section totals (EDITF24), its check and save,
// its deletion.
#include <algorithm>

#include "books/common/form_field.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/f24_editing.h"
#include "books/taxfiles/screen_steps.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::taxfiles {
namespace {

constexpr const char* kTables = "semnet\xA7" "com\xA7tabe\xA7*f24";
constexpr const char* kEmptied = "Nessuna sezione compilata:\xA7\xA7la delega viene eliminata";

std::string twoDigits(const std::string& typed) {
  const int n = std::clamp(static_cast<int>(std::strtol(trimmed(typed).c_str(), nullptr, 10)), 0, 99);
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// The header rows as the pick list shows them: code, due date, status,
// description.
std::vector<std::string> headerLines(Runtime& rt) {
  std::vector<std::string> out;
  data::TableVisit f(rt, "f24");
  if (!f) return out;
  f->setOrder(1);
  for (f->goTop(); !f->eof(); f->skip(1)) {
    if (!trimmed(f->text("SEZIONE")).empty() || !trimmed(f->text("TRIBUTO")).empty()) continue;
    const Date due = f->value("SCADENZA").asDate();
    out.push_back(padRight(f->text("CODICE"), 3) + " " + (due.empty() ? std::string(10, ' ') : due.format("dd/mm/yyyy")) +
                  " " + padRight(f->text("STATUS"), 1) + " " + f->text("DESCR"));
  }
  return out;
}

// LKPF24: the code of the chosen form into the field, then Enter.
Value fnLkpF24(Runtime& rt, Args&) {
  const std::vector<std::string> items = headerLines(rt);
  forms::PickOptions opts;
  opts.header = "Selezione delega|Cod Scadenza  S Descrizione";
  const int chosen = forms::ArrayPickList(rt, items, opts).run();
  if (chosen < 1) return Value::logical(false);
  common::setFormField(rt, 0, items[static_cast<size_t>(chosen - 1)].substr(0, 2));
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(true);
}

void loadEditing(Runtime& rt, const std::string& code, bool existed) {
  F24Editing& e = rt.service<F24Editing>();
  e = F24Editing{};
  e.totals = f24Totals(readF24Lines(rt, code));
  e.existed = existed;
}

// What is left when the form's own screen ends: a form that was in the
// table and whose sections are now all zero is deleted, with the message.
void settleEdited(Runtime& rt, const std::string& code) {
  const F24Editing& e = rt.service<F24Editing>();
  if (e.deleted || !e.existed || !readF24Head(rt, code)) return;
  if (!f24Totals(readF24Lines(rt, code)).allZero()) return;
  if (common::tell(rt, deleteF24Form(rt, code))) common::tell(rt, common::Outcome::done(kEmptied));
}

// EDITF24(code): the form's header, its totals and its sections.
bool editF24(Runtime& rt, const std::string& code) {
  const std::optional<F24Head> head = readF24Head(rt, code);
  PrivateScope scope(rt);
  scope.declare("CODF24", Value::text(code));
  scope.declare("SCADF24", Value::date(head ? head->due : Date::today()));
  scope.declare("STATUSF24", Value::text(head ? padRight(head->status, 1) : "P"));
  scope.declare("DESCF24", Value::text(padRight(head ? head->descr : "", 30)));
  scope.declare("SEDATT", Value::text(padRight(head ? head->office : "", 3)));
  scope.declare("CODATT", Value::text(padRight(head ? head->act : "", 11)));
  scope.declare("ESISTE", Value::logical(head.has_value()));
  scope.declare("EDIREC", Value::logical(false));
  loadEditing(rt, code, head.has_value());
  askForm(rt, "anaf24");
  settleEdited(rt, code);
  return false;
}

Value fnEditF24(Runtime& rt, Args& a) {
  const std::string code = a.size() > 0 && a[0].isText() ? twoDigits(a[0].textCopy()) : std::string();
  if (code.empty() || code == "00") return Value::logical(false);
  return Value::logical(editF24(rt, code));
}

// PRG15: the code form until Esc; F10 edits the form of the code typed.
Value fnPrg15(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, kTables)) return Value::logical(false);
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& code = scope.declare("NCOD", Value::text(nextF24Code(rt)));
  while (askForm(rt, "editf24")) {
    const std::string typed = twoDigits(code.isText() ? code.textCopy() : std::string());
    if (typed != "00") editF24(rt, typed);
    code = Value::text(typed);
  }
  return Value::logical(false);
}

bool saveHead(Runtime& rt) {
  const bool done = common::tell(rt, saveF24Head(rt, editedF24Head(rt)));
  if (done) setEditedF24Exists(rt, true);
  return done;
}

// SAVEF24: the header written with the sums of the form's lines.
Value fnSaveF24(Runtime& rt, Args&) { return Value::logical(saveHead(rt)); }

// CTRLF24: the form's F10: refused when its credits exceed its debits,
// otherwise its values taken and the form stored.
Value fnCtrlF24(Runtime& rt, Args&) {
  const F24Totals totals = f24Totals(readF24Lines(rt, editedF24Head(rt).code));
  if (!common::tell(rt, checkF24Credits(totals))) return Value::logical(false);
  if (!callLogicalIfRegistered(rt, forms::names::kSaveGets, {}, false)) return Value::logical(false);
  const bool done = saveHead(rt);
  rt.service<F24Editing>().saved = done;
  return Value::logical(done);
}

// DELEF24: every row of the form deleted once the user confirms.
Value fnDeleF24(Runtime& rt, Args&) {
  if (!editedF24Exists(rt)) return Value::logical(false);
  if (!forms::msgNoYes(rt, "Confermi la cancellazione totale della delega?")) return Value::logical(false);
  if (!common::tell(rt, deleteF24Form(rt, editedF24Head(rt).code))) return Value::logical(false);
  rt.service<F24Editing>().deleted = true;
  setEditedF24Exists(rt, false);
  return Value::logical(true);
}

// PRINTF24: the printed form; false, so that the form goes on.
Value fnPrintF24(Runtime& rt, Args&) {
  printF24Form(rt);
  return Value::logical(false);
}

}  // namespace

F24Head editedF24Head(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  F24Head h;
  h.code = trimmed(v.text("CODF24"));
  const Value* due = v.find("SCADF24");
  h.due = due && due->isDate() ? due->asDate() : Date();
  h.descr = v.text("DESCF24");
  h.status = trimmed(v.text("STATUSF24")).empty() ? "P" : trimmed(v.text("STATUSF24"));
  h.office = trimmed(v.text("SEDATT"));
  h.act = trimmed(v.text("CODATT"));
  return h;
}

bool editedF24Exists(Runtime& rt) {
  const Value* e = rt.service<Variables>().find("ESISTE");
  return e && e->isLogical() && e->asLogical();
}

void setEditedF24Exists(Runtime& rt, bool exists) { rt.service<Variables>().assign("ESISTE", Value::logical(exists)); }

void registerF24Editor(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg15, fnPrg15);
  f.add(names::kLkpF24, fnLkpF24);
  f.add(names::kEditF24, fnEditF24);
  f.add(names::kSaveF24, fnSaveF24);
  f.add(names::kCtrlF24, fnCtrlF24);
  f.add(names::kDeleF24, fnDeleF24);
  f.add(names::kPrintF24, fnPrintF24);
}

}  // namespace kob::taxfiles
