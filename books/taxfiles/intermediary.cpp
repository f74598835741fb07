// The intermediary's data: the forms over privates named "m" + field, the
// record written whole in one all-or-nothing write.
#include "books/taxfiles/intermediary.h"

#include "books/common/outcome_box.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/first_record.h"
#include "books/taxfiles/screen_steps.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "books/common/form_field.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"

namespace kob::taxfiles {
namespace {

// The fields shared by both forms; fnDati stores them upper-cased.
const std::vector<const char*> kMain = {"CODFIS", "PFISICA", "TIPO"};

// For example, "CODFIS" gives "mCODFIS".
std::string privateName(const char* field) { return std::string("m") + field; }

// The privates of the form, from the record (blank when there is none).
void declareFields(Runtime& rt, PrivateScope& scope) {
  data::TableVisit studio(rt, "studio");
  studio->goTop();
  const bool none = studio->eof();
  const auto put = [&](const char* f) {
    const std::string v = studio->text(f);
    // DNASC holds eight "ddmmyyyy" characters and is read into a date, so "05011980" becomes 5
    // January 1980. Any other length gives an empty date.
    if (std::string_view(f) == "DNASC") {
      const std::string t = trimmed(v);
      const Date d = t.size() == 8 ? Date::parse(t.substr(0, 2) + "/" + t.substr(2, 2) + "/" + t.substr(4), "dd/mm/yyyy", 1900)
                                   : Date();
      scope.declare(privateName(f), Value::date(d));
      return;
    }
    scope.declare(privateName(f), Value::text(v));
  };
  for (const char* f : kMain) put(f);
  for (const char* f : intermediaryPersonFields()) put(f);
  for (const char* f : intermediaryCompanyFields()) put(f);
  // assign overwrites the private just declared, so a missing record or a blank field defaults to
  // PFISICA "N" and TIPO "10".
  Variables& vars = rt.service<Variables>();
  if (none || trimmed(vars.text("mPFISICA")).empty()) vars.assign("mPFISICA", Value::text("N"));
  if (none || trimmed(vars.text("mTIPO")).empty()) vars.assign("mTIPO", Value::text("10"));
}

// A missing private gives "". A date goes back to "ddmmyyyy" through dtosi, so DNASC is stored as
// it was read. An empty date gives "", a text is trimmed, and any other kind gives "".
std::string privateText(Runtime& rt, const char* field) {
  const Value* v = rt.service<Variables>().find(privateName(field));
  if (!v) return {};
  if (v->isDate()) return v->asDate().empty() ? std::string() : dtosi(*v);
  return v->isText() ? trimmed(v->asText()) : std::string();
}

// DATI: the form's values kept, the person's or company's data asked, the
// record stored.
Value fnDati(Runtime& rt, Args&) {
  // When a form is open, its gets are saved first; a failed or non-logical answer returns false
  // and no form is asked.
  if (common::currentForm(rt)) {
    const std::optional<Value> saved = callIfRegistered(rt, forms::names::kSaveGets, {Value::logical(false)});
    if (!saved || !saved->isLogical() || !saved->asLogical()) return Value::logical(false);
  }
  // "S" selects the person's form; any other value selects the company's.
  const bool person = privateText(rt, "PFISICA") == "S";
  // A cancelled form returns false and nothing is written.
  if (!askForm(rt, person ? "intermf" : "intermg")) return Value::logical(false);
  std::vector<std::pair<std::string, std::string>> values;
  for (const char* f : kMain) values.emplace_back(f, upperAscii(privateText(rt, f)));
  for (const char* f : person ? intermediaryPersonFields() : intermediaryCompanyFields())
    values.emplace_back(f, privateText(rt, f));
  // The save's outcome is only told to the user; DATI returns true even when the write is refused.
  common::tell(rt, saveIntermediary(rt, values));
  return Value::logical(true);
}

Value fnPrg572(Runtime& rt, Args&) {
  // Without the open tables nothing is asked.
  if (!data::netAprFile(rt, "tabe\xA7*studio")) return Value::logical(false);
  {
    // The privates live in this block, so they end before the work areas are closed.
    PrivateScope scope(rt);
    declareFields(rt, scope);
    (void)askForm(rt, "interm");
  }
  (void)rt.service<dbf::WorkAreas>().closeAll();
  // Returns false on every path.
  return Value::logical(false);
}

}  // namespace

const std::vector<const char*>& intermediaryPersonFields() {
  static const std::vector<const char*> f = {"COGNOME", "NOME", "SESSO", "DNASC", "LNASC",
                                             "PNASC",   "LRESID", "PRESID", "CAP",  "INDIRI"};
  return f;
}

const std::vector<const char*>& intermediaryCompanyFields() {
  static const std::vector<const char*> f = {"RAGSOC", "SEDE", "PSEDE", "CAPSEDE", "ISEDE",
                                             "DOMFIS", "PDOMFIS", "CAPDOMFIS", "IDOMFIS"};
  return f;
}

// Given values are written as they are. Every person or company field absent from `values` is
// written blank, so saving one kind clears the other kind's fields.
common::Outcome saveIntermediary(Runtime& rt, const std::vector<std::pair<std::string, std::string>>& values) {
  const auto given = [&](const char* f) {
    for (const auto& [name, v] : values)
      if (name == f) return true;
    return false;
  };
  data::FieldValues fields;
  for (const auto& [name, v] : values) fields.emplace_back(name, Value::text(v));
  for (const auto* group : {&intermediaryPersonFields(), &intermediaryCompanyFields()})
    for (const char* f : *group)
      if (!given(f)) fields.emplace_back(f, Value::text(""));
  // No `onAppend` fields, so an append writes only `fields`.
  return writeFirstRecord(rt, "studio", std::move(fields));
}

// Registers PRG572, which opens the forms, and DATI, which saves them.
void registerIntermediary(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg572, fnPrg572);
  f.add(names::kDati, fnDati);
}

}  // namespace kob::taxfiles
