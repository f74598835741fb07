// VAT number and fiscal code of a party.
#include "books/masterdata/party_checks.h"

#include "books/masterdata/form_values.h"
#include "books/masterdata/open_table.h"
#include "books/common/form_field.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/identifiers.h"

namespace kob::masterdata {
namespace {

constexpr const char* kError = "ERRORE";

// Same test as the `_EXITKEY` helpers of form_values, for F10.
bool savingWithF10(Runtime& rt) {
  const Value* k = rt.service<Variables>().find("_EXITKEY");
  return k && k->isNumber() && static_cast<int>(k->asNumber()) == key::kF10;
}

std::string country(Runtime& rt) {
  // An empty country counts as "IT", so the Italian checks apply by default.
  const std::string c = upperAscii(trimmed(fieldText(rt, "ana->nazion")));
  return c.empty() ? "IT" : c;
}

std::string person(Runtime& rt) { return upperAscii(trimmed(fieldText(rt, "ana->person"))); }

// The record of the kind (other than record `own`) that carries `value` in
// `order`; its code and name as a message, or "" when none.
std::string carriedElsewhere(Runtime& rt, const std::string& kind, const std::string& value, int order,
                             uint32_t own) {
  // Seeks kind + value in the given order, for example "C" + "01234567890". It walks while the
  // concatenated key still matches and skips the record being edited, so a record never clashes
  // with itself.
  dbf::WorkArea* ana = openTable(rt, "ana");
  if (!ana || trimmed(value).empty()) return {};
  data::TableVisit kept(*ana);
  ana->setOrder(order);
  const std::string key = kind + value;
  for (ana->seek(Value::text(key), false, false); ana->found() && !ana->eof(); ana->skip(1)) {
    // Order 3 compares PARIVA; any other order compares CODFIS.
    if (ana->text("TIPO") + ana->text(order == 3 ? "PARIVA" : "CODFIS") != key) break;
    if (ana->recno() == own) continue;
    return "\nCodice: " + ana->text("CODICE") + "\nRagione sociale: " + trimmed(ana->text("RAGSOC"));
  }
  return {};
}

// The record the running form edits (0 for a new one).
uint32_t editedRecord(Runtime& rt) {
  // EDIREC counts only while ESISTE is true and it is a number; a new record passes 0.
  const Value* edited = rt.service<Variables>().find("EDIREC");
  const bool editing = rt.service<Variables>().logical("ESISTE") && edited && edited->isNumber();
  return editing ? static_cast<uint32_t>(edited->asNumber()) : 0;
}

// A problem found while the form is saved, said in a box; true when none.
bool shown(Runtime& rt, const std::string& problem) {
  if (problem.empty()) return true;
  forms::msgStop(rt, problem, kError);
  return false;
}

// The checks run only when saving with F10 for an Italian party. In every other case okPiva and
// okCf accept the value.
bool testedNow(Runtime& rt) { return savingWithF10(rt) && country(rt) == "IT"; }

}  // namespace

// An explicit kind wins over TIPANA; either one is trimmed and uppercased.
std::string partyKind(Runtime& rt, const std::string& given) {
  const std::string k = trimmed(given);
  return k.empty() ? upperAscii(trimmed(rt.service<Variables>().text("TIPANA"))) : upperAscii(k);
}

std::string vatNumberProblem(Runtime& rt, const std::string& kind, const std::string& number, uint32_t own) {
  // A number that starts with nine zeros is accepted without the format check or the duplicate
  // search.
  if (number.rfind("000000000", 0) == 0) return {};
  // Format is tested before the duplicate search, so a malformed number never reaches the table.
  if (!util::isValidVatNumber(number)) return "Partita IVA " + trimmed(number) + " non valida.";
  const std::string other = carriedElsewhere(rt, kind, number, 3, own);
  return other.empty() ? std::string() : "Partita IVA gi\xE0 in archivio" + other;
}

std::string fiscalCodeProblem(Runtime& rt, const std::string& kind, const std::string& person,
                              const std::string& value, uint32_t own) {
  const std::string code = trimmed(value);
  // A code that starts with sixteen 'X' is accepted as it is.
  if (code.rfind(std::string(16, 'X'), 0) == 0) return {};
  // Without a kind of person (a destination) either shape is taken.
  if (code.empty())
    return person.empty() || person == "G" || person == "A" ? std::string() : "Codice fiscale obbligatorio.";
  // Without a person kind, length decides: 16 characters means a natural person's code, anything
  // else must be 11 digits. Kinds F and P always need the 16-character form.
  const bool natural = person.empty() ? code.size() == 16 : person == "F" || person == "P";
  if (natural ? !(code.size() == 16 && util::isValidFiscalCode(code)) : !(code.size() == 11 && digitsOnly(code)))
    return "Codice fiscale " + code + " non valido.";
  // The code is padded to 16 characters for the key, so an 11-digit code gets five trailing
  // spaces.
  const std::string other = carriedElsewhere(rt, kind, padRight(code, 16), 4, own);
  return other.empty() ? std::string() : "Codice fiscale gi\xE0 in archivio" + other;
}

bool okPiva(Runtime& rt, const std::string& kind) {
  if (!testedNow(rt)) return true;
  return shown(rt, vatNumberProblem(rt, partyKind(rt, kind), varText(rt), editedRecord(rt)));
}

// Kind P accepts only an empty value or "0000000", the trimmed form of what prePiva writes. G and
// F require a checked number. Other kinds accept an empty value or check the one given.
bool partyVat(Runtime& rt, const std::string& kind) {
  const std::string v = trimmed(varText(rt));
  const std::string p = person(rt);
  if (p == "P") return v.empty() || v == "0000000";
  if (p == "G" || p == "F") return !v.empty() && okPiva(rt, kind);
  return v.empty() || okPiva(rt, kind);
}

bool prePiva(Runtime& rt) {
  // For kind P outside Italy, the field is filled with "0000000" padded to 11 characters, and
  // false is returned.
  if (person(rt) != "P" || country(rt) == "IT") return true;
  common::setFormField(rt, 0, padRight("0000000", 11));
  return false;
}

bool preCf(Runtime& rt) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  forms::VrlGet* f = form ? form->active() : nullptr;
  if (!f) return true;
  const std::string p = person(rt);
  // A foreign party gets no picture. An Italian F or P gets the 16-character fiscal-code shape;
  // any other kind gets 11 digits.
  if (country(rt) != "IT")
    f->setPicture("");
  else
    f->setPicture(p == "F" || p == "P" ? "@! AAAAAANNANNANNNA" : "99999999999     ");
  return true;
}

bool okCf(Runtime& rt, const std::string& kind) {
  if (!testedNow(rt)) return true;
  return shown(rt, fiscalCodeProblem(rt, partyKind(rt, kind), person(rt), varText(rt), editedRecord(rt)));
}

}  // namespace kob::masterdata
