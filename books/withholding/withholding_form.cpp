// The withholding form's rules over the editor's shared variables.
#include "books/withholding/withholding_form.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "books/journal/form_fields.h"
#include "books/masterdata/code_records.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::withholding {
namespace {

// The form field of that source when the form shows it, else the variable.
Value current(Runtime& rt, std::string_view name) {
  // The value being typed in the form wins, so the checks below see the field's current content
  // before it reaches the variable.
  if (journal::formField(rt, name)) return journal::typedValue(rt, name);
  return rt.service<Variables>().value(name);
}
double number(Runtime& rt, std::string_view name) { return current(rt, name).asNumber(); }
std::string text(Runtime& rt, std::string_view name) {
  Value v = current(rt, name);
  // A non-text value, such as an undeclared variable, reads as "" rather than failing.
  return v.isText() ? trimmed(v.textCopy()) : std::string();
}

// Writes a value to the variable and to its field when the form shows it.
void put(Runtime& rt, std::string_view name, double v, int width, int decimals) {
  const Value value = Value::number(v, width, decimals);
  // The field is updated before the variable, so the form shows the new value at once. The width
  // and decimals set the shape of both.
  if (journal::formField(rt, name)) journal::replaceTyped(rt, name, value);
  rt.service<Variables>().assign(name, value);
}

bool differsByMoreThanACent(double a, double b) {
  // Both sides are rounded to cents first. A gap of exactly one cent, with float noise, stays
  // under 0.0100001: 220 against 219.99 is left alone.
  return std::fabs(roundHalfAway(a, 2) - roundHalfAway(b, 2)) > 0.0100001;
}

// MCLASDOC "V" marks a sale; every other class reads the supplier side.
bool sale(Runtime& rt) { return rt.service<Variables>().text("MCLASDOC") == "V"; }

// A field of the party's record (customer for a sale, else supplier).
std::string partyField(Runtime& rt, const char* name) {
  // If the area cannot be opened, an empty text is returned, so callers see a blank field rather
  // than an error.
  dbf::WorkArea* ana = data::openArea(rt, "ana");
  if (!ana) return {};
  data::TableVisit visit(rt, "ana");
  visit->setOrder(1);
  // The key is "C" for a customer or "F" for a supplier, plus MCODICE padded to 6.
  const std::string key = (sale(rt) ? "C" : "F") + padRight(rt.service<Variables>().text("MCODICE"), 6);
  if (!visit->seek(Value::text(key), false, false) || !visit->found()) return {};
  return trimmed(visit->text(name));
}

std::string customerRegime(Runtime& rt) { return sale(rt) ? partyField(rt, "REGFISC") : std::string(); }

double enasarcoRate(Runtime& rt) {
  std::optional<masterdata::CodeRecord> r = masterdata::findCode(rt, "A", "103");
  // The rate is FILLER positions 1 to 5 of code A/103, parsed as a number. It is 0 when the code
  // is missing.
  return r ? parseNumber(masterdata::slice(r->filler, 1, 5)) : 0;
}

}  // namespace

// Every field goes through current(), so read() takes what the form is showing, even before the
// typed value is confirmed.
WithholdingValues WithholdingForm::read(Runtime& rt) {
  WithholdingValues v;
  v.kind = text(rt, "DOCRIT");
  v.taxCode = text(rt, "CODRIT");
  v.fee = number(rt, "LORDO");
  v.contribution = number(rt, "INPS4");
  v.otherContribution = number(rt, "RIMB2");
  v.flatRefund = number(rt, "RIMBFORF");
  v.documentedRefund = number(rt, "RIMBDOCUM");
  v.vatRate = number(rt, "MALIQ");
  v.vat = number(rt, "MIVA");
  v.rate = number(rt, "MALRIT");
  v.taxablePercent = number(rt, "PERCIRPEF");
  v.withheld = number(rt, "RITACC");
  v.otherWithheld = number(rt, "RITINPS");
  return v;
}

namespace {

std::vector<std::pair<const char*, Value>> variablesOf(const WithholdingValues& v) {
  // The widths and decimals here are the ones the form's fields take from the variables, so
  // assign() and declare() must keep them identical.
  return {{"DOCRIT", Value::text(v.kind)},
          {"CODRIT", Value::text(padRight(v.taxCode, 4))},
          {"LORDO", Value::number(v.fee, 12, 2)},
          {"INPS4", Value::number(v.contribution, 11, 2)},
          {"RIMB2", Value::number(v.otherContribution, 11, 2)},
          {"RIMBFORF", Value::number(v.flatRefund, 11, 2)},
          {"RIMBDOCUM", Value::number(v.documentedRefund, 11, 2)},
          {"MALIQ", Value::number(v.vatRate, 2, 0)},
          {"MIVA", Value::number(v.vat, 12, 2)},
          {"MALRIT", Value::number(v.rate, 5, 2)},
          {"PERCIRPEF", Value::number(v.taxablePercent, 3, 0)},
          {"RITACC", Value::number(v.withheld, 12, 2)},
          {"RITINPS", Value::number(v.otherWithheld, 11, 2)}};
}

}  // namespace

void WithholdingForm::declare(PrivateScope& scope, const WithholdingValues& v) {
  for (const auto& [name, value] : variablesOf(v)) scope.declare(name, value);
  // The four totals start at 0 and are only filled by refresh().
  for (const char* name : {"RITTOTALE", "RITIMPIVA", "RITIMPONIB", "RITNETTO"})
    scope.declare(name, Value::number(0, 12, 2));
}

void WithholdingForm::assign(Runtime& rt, const WithholdingValues& v) {
  for (const auto& [name, value] : variablesOf(v)) rt.service<Variables>().assign(name, value);
}

bool WithholdingForm::flatRateCompany(Runtime& rt) {
  std::optional<masterdata::CodeRecord> r = masterdata::findCode(rt, "A", "102");
  // The scheme counts as flat-rate only when code A/102 exists and its description starts with
  // "F".
  return r && !r->descr.empty() && r->descr[0] == 'F';
}

void WithholdingForm::proposeDefaults(Runtime& rt, WithholdingValues& v) {
  // Once a fee is typed, nothing is proposed, so reopening the form keeps what was entered.
  if (v.fee != 0) return;
  if (v.taxCode.empty()) v.taxCode = "1040";
  // The VAT rate 22 and withholding rate 20 are proposed only on a new document (ESISTE false) of
  // a company outside the flat-rate scheme, and only in place of 0.
  const bool fresh = !rt.service<Variables>().logical("ESISTE") && !flatRateCompany(rt);
  if (v.vatRate == 0 && fresh) v.vatRate = 22;
  if (v.rate == 0 && fresh && partyField(rt, "PERSON") != "P") v.rate = 20;
  // Unlike the others, the percentage is overwritten even when set, as long as no fee is typed.
  v.taxablePercent = WithholdingAmounts::proposedPercent(v.kind);
}

bool WithholdingForm::refresh(Runtime& rt) {
  WithholdingValues v = read(rt);
  // The other withholding is proposed only while it is 0, and only for kinds "L" and "E"; other
  // kinds keep it as typed.
  if (v.otherWithheld == 0) {
    if (v.kind == "L") put(rt, "RITINPS", WithholdingAmounts::inpsOf(v), 11, 2);
    else if (v.kind == "E") put(rt, "RITINPS", WithholdingAmounts::enasarcoOf(v, enasarcoRate(rt)), 11, 2);
  }
  const WithholdingTotals t = WithholdingAmounts::totals(v);
  put(rt, "RITTOTALE", t.total, 12, 2);
  // The VAT base is shown only for tax code 1040; any other code shows 0.
  put(rt, "RITIMPIVA", v.taxCode == "1040" ? t.vatBase : 0, 12, 2);
  put(rt, "RITIMPONIB", t.base, 12, 2);
  put(rt, "RITNETTO", t.net, 12, 2);
  return true;
}

bool WithholdingForm::vatRate(Runtime& rt) {
  WithholdingValues v = read(rt);
  if (v.vatRate != 0) {
    // The rate is looked up as an "I" code formatted to width 3 without decimals.
    const std::string code = formatFixed(v.vatRate, 3, 0);
    if (!masterdata::findCode(rt, "I", code)) {
      forms::msgStop(rt, "Aliquota IVA non presente in tabella", "ERRORE");
      return false;
    }
  }
  const bool flat = flatRateCompany(rt);
  // The withholding rate and amount go to 0 only on a sale. The VAT is cleared only for a
  // flat-rate company.
  if (sale(rt) && (v.kind == "D" || customerRegime(rt) == "RF19" || flat)) {
    put(rt, "MALRIT", 0, 5, 2);
    put(rt, "RITACC", 0, 12, 2);
    if (flat) {
      put(rt, "MALIQ", 0, 2, 0);
      put(rt, "MIVA", 0, 12, 2);
    }
    return refresh(rt);
  }
  const double vat = WithholdingAmounts::vatOf(v);
  // For example, a base of 1000 at 22 gives 220. A stored 220.01 is kept, while 215 is replaced.
  if (differsByMoreThanACent(vat, v.vat)) put(rt, "MIVA", vat, 12, 2);
  return refresh(rt);
}

bool WithholdingForm::proposeVat(Runtime& rt) {
  WithholdingValues v = read(rt);
  // The VAT is proposed only when it is still 0 and the kind is "S", so a typed VAT is never
  // overwritten here.
  if (v.vat == 0 && v.kind == "S") put(rt, "MIVA", WithholdingAmounts::vatOf(v), 12, 2);
  return true;
}

bool WithholdingForm::withholdingRate(Runtime& rt) {
  WithholdingValues v = read(rt);
  if (v.rate < 0) return false;
  // Returning false keeps the cursor on the field: a negative rate or a percentage outside 1 to
  // 100 is refused.
  if (v.taxablePercent < 1 || v.taxablePercent > 100) return false;
  if (flatRateCompany(rt)) {
    put(rt, "MALIQ", 0, 2, 0);
    put(rt, "MIVA", 0, 12, 2);
    put(rt, "MALRIT", 0, 5, 2);
    put(rt, "RITACC", 0, 12, 2);
    return refresh(rt);
  }
  // A base of 1000 at 100% and rate 20 gives 200. A stored 199.99 is kept, while 180 is replaced.
  const double withheld = WithholdingAmounts::withheldOf(v);
  if (differsByMoreThanACent(withheld, v.withheld)) put(rt, "RITACC", withheld, 12, 2);
  return refresh(rt);
}

bool WithholdingForm::run(Runtime& rt) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "vriten");
  if (!form) {
    forms::msgStop(rt, "Maschera della ritenuta non disponibile.", "ERRORE");
    return false;
  }
  // The totals are computed before the form opens, so they match the variables from the start.
  refresh(rt);
  // Shown until accepted: with F10, or with F3, which drops the withholding.
  for (;;) {
    // F3 also ends the entry with true, so DOCRIT is checked after an accepted entry too. When the
    // entry is not accepted and DOCRIT is not "N", the loop shows the form again.
    if (forms::dataEntry(rt, *form)) return text(rt, "DOCRIT") != "N";
    if (text(rt, "DOCRIT") == "N") return false;
  }
}

// A form key that returns true ends the form by itself: no key is left
// behind for the screen that follows.
bool WithholdingForm::dropWithholding(Runtime& rt) {
  // The caller's run() reads this "N" to return false.
  rt.service<Variables>().assign("DOCRIT", Value::text("N"));
  return true;
}

bool WithholdingForm::pickKind(Runtime& rt) {
  // The letter goes to the field through _VAR: typed into the one-letter
  // field it would end it, and the Enter queued after it would pass over
  // the next field.
  return forms::lookupIntoField(rt, {"TAB_RT", "", "Selezione tipo ritenuta", 1}, false);
}

}  // namespace kob::withholding
