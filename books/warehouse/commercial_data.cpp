// The commercial data of a party in the form "vidafa".
#include "books/warehouse/commercial_data.h"

#include "books/journal/form_fields.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/master/master_forms.h"

namespace kob::warehouse {
namespace {

// Argument `i` as a text when it is present and a text; otherwise an empty text.
std::string afaTextArg(const Args& a, int i) { return a.has(i) && a[i].isText() ? a[i].textCopy() : std::string(); }

// A trimmed code of 1 to 5 digits is zero-filled on the left to 6: "42" gives "000042"; any other
// code, such as one with letters, is blank-padded on the right to 6.
std::string afaPartyCode(const std::string& typed) {
  const std::string t = trimmed(typed);
  if (!t.empty() && t.size() < 6 && digitsOnly(t)) return std::string(6 - t.size(), '0') + t;
  return padRight(t, 6);
}

// The seek is made in order 1 on kind + code inside a TableVisit of the area; false when `ana`
// cannot be opened.
bool afaPartyExists(Runtime& rt, const std::string& kind, const std::string& code) {
  dbf::WorkArea* ana = tableOpen(rt, "ana");
  if (!ana) return false;
  data::TableVisit kept(*ana);
  ana->setOrder(1);
  // Both a successful seek and found() are needed.
  return ana->seek(Value::text(kind + code), false, false) && ana->found();
}

// A field the table lacks is skipped; fieldPos is 1-based and put takes the 0-based index.
void putAfaField(dbf::WorkArea& a, const char* name, const Value& v) {
  if (a.fieldPos(name) > 0) a.put(a.fieldPos(name) - 1, v);
}

// KOB_VIDAFA([kind, code]): the commercial data of the party; without
// arguments, of the party kind of the document (TIPANA) and the code typed
// in the header's party field. The form that called it goes on.
Value fnVidAfa(Runtime& rt, Args& a) {
  std::string kind = afaTextArg(a, 0);
  std::string code = afaTextArg(a, 1);
  // Missing arguments fall back to TIPANA and the value typed in mCodice; a typed value that is
  // not text gives an empty code.
  if (kind.empty()) kind = rt.service<Variables>().text("TIPANA");
  if (code.empty()) {
    const Value typed = journal::typedValue(rt, "mCodice");
    code = typed.isText() ? typed.textCopy() : std::string();
  }
  // The edit's result is dropped: false is returned whatever happened.
  editCommercialData(rt, kind, afaPartyCode(code));
  return Value::logical(false);
}

// KOB_SALVAAFA: the save expression of "vidafa" on its locked record: the
// key from COD, the fields as typed; no account without its kind.
Value fnSalvaAfa(Runtime& rt, Args&) {
  // Works on an already open `afa` area and fails when it is not open.
  dbf::WorkArea* afa = rt.service<dbf::WorkAreas>().find("afa");
  if (!afa) return Value::logical(false);
  const std::string key = rt.service<Variables>().text("COD");
  // COD holds kind then code: "C000042" gives TIPO "C" and CODICE "000042"; a one-character COD
  // gives six blanks as the code.
  putAfaField(*afa, "TIPO", Value::text(key.substr(0, 1)));
  putAfaField(*afa, "CODICE", Value::text(padRight(key.size() > 1 ? key.substr(1) : "", 6)));
  // The typed fields are saved only after the key fields are set; when callIfRegistered returns
  // false the save fails.
  if (!callIfRegistered(rt, forms::names::kSaveGets, {Value::logical(true)})) return Value::logical(false);
  // A blank CONTIP clears CPARTE to six blanks.
  if (trimmed(afa->text("CONTIP")).empty()) putAfaField(*afa, "CPARTE", Value::text(std::string(6, ' ')));
  return Value::logical(true);
}

}  // namespace

dbf::WorkArea* tableOpen(Runtime& rt, const char* name) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // An area already open is returned as it is, and the selection is not touched.
  if (dbf::WorkArea* a = areas.find(name)) return a;
  // The old selection is restored after getArea when that area still exists, whether or not the
  // open succeeded.
  const int old = areas.currentNumber();
  const bool ok = data::getArea(rt, name, false, false);
  if (areas.area(old)) areas.select(old);
  return ok ? areas.find(name) : nullptr;
}

bool editCommercialData(Runtime& rt, const std::string& kind, const std::string& code) {
  // Only kinds C and F are accepted; any other kind gets the customer message.
  if ((kind != "C" && kind != "F") || trimmed(code).empty() || !afaPartyExists(rt, kind, code)) {
    forms::msgStop(rt, kind == "F" ? "Indicare prima un fornitore esistente." : "Indicare prima un cliente esistente.");
    return false;
  }
  dbf::WorkArea* afa = tableOpen(rt, "afa");
  if (!afa) return false;
  // `afa` stays selected while `selected` lives, across the form.
  dbf::WorkAreas::Selection selected(rt.service<dbf::WorkAreas>(), afa->number());
  data::TableVisit kept(*afa);
  afa->setOrder(1);
  const Value key = Value::text(kind + code);
  // An existing record is edited and a missing one inserted, both under key kind + code with the
  // form "vidafa".
  const Value done = afa->seek(key, false, false) && afa->found() ? master::editMasterRecord(rt, key, "vidafa")
                                                                  : master::insertMasterRecord(rt, key, "vidafa");
  // Only a logical true result counts as confirmed.
  return done.isLogical() && done.asLogical();
}

void registerCommercialData(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kKobVidAfa, fnVidAfa);
  f.add("KOB_SALVAAFA", fnSalvaAfa);
}

}  // namespace kob::warehouse
