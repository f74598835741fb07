// The VAT of the row being typed in the running grid.
#include "books/journal/vat_grid_typed.h"

#include "books/journal/form_fields.h"
#include "books/journal/vat_grid.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::journal {
namespace {

// Each member holds a field source as "alias->FIELD" for the row being typed.
struct RowFields {
  std::string kind, account, code, amount, vat;
};

// The sources of the row's VAT code, amount and VAT in the running grid.
std::optional<RowFields> rowFields(Runtime& rt) {
  const std::string alias = gridAlias(rt);
  if (alias.empty()) return std::nullopt;
  // The sources are built from the edit table of the running grid, so the same names serve both
  // `tmov` and `tmag`.
  return RowFields{alias + "->CONTIP", alias + "->CODICE", alias + "->ALIQUO", alias + "->IMPORTO", alias + "->IVA"};
}

// A typed value that is not text reads as "".
std::string typedText(Runtime& rt, const std::string& source) {
  const Value v = typedValue(rt, source);
  return v.isText() ? v.textCopy() : std::string();
}
// A typed value that is not a number reads as 0.
double typedNumber(Runtime& rt, const std::string& source) {
  const Value v = typedValue(rt, source);
  return v.isNumber() ? v.asNumber() : 0;
}

// A field of the record of `key` in order 1 of `alias`; "" when missing.
std::string recordField(Runtime& rt, const char* alias, const std::string& key, const char* field) {
  // The record is found in order 1 by an exact key. A table that cannot be visited, or a missing
  // key, gives "".
  data::TableVisit t(rt, alias);
  if (!t) return "";
  t->setOrder(1);
  if (!t->seek(Value::text(key), false, false) || !t->found()) return "";
  return t->text(field);
}

}  // namespace

// Reads the first field's source and keeps the text before "->", trimmed and lowercased: "
// TMOV->IMPORTO" gives "tmov".
std::string gridAlias(Runtime& rt) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (!form || form->size() < 1) return "";
  const std::string& source = form->get(1).texts().source;
  const size_t arrow = source.find("->");
  return arrow == std::string::npos ? "" : lowerAscii(trimmed(source.substr(0, arrow)));
}

// Compares the code's number with 50, so codes from 50 up are non-taxable.
bool nonTaxableCode(std::string_view code) { return masterdata::vatCodeNumber(code) >= 50; }

double rowRate(Runtime& rt, std::string_view code) { return nonTaxableCode(code) ? 0 : masterdata::vatRate(rt, code); }

bool gridClcIva(Runtime& rt, bool forced) {
  const std::optional<RowFields> f = rowFields(rt);
  if (!f) return false;
  // A non-taxable code gives a rate of 0, so the VAT computed here is 0 unless a typed VAT is
  // kept.
  const double rate = rowRate(rt, typedText(rt, f->code));
  const double vat = VatGrid::clcIva(typedNumber(rt, f->amount), rate, typedNumber(rt, f->vat), forced);
  replaceTyped(rt, f->vat, Value::number(vat, 9, 2));
  return true;
}

bool gridScorporo(Runtime& rt) {
  const std::optional<RowFields> f = rowFields(rt);
  if (!f) return false;
  const std::string code = typedText(rt, f->code);
  // A non-taxable code leaves the amount and the VAT as typed, and still reports success.
  if (nonTaxableCode(code)) return true;
  const Split s = VatGrid::scorporo(typedNumber(rt, f->amount), masterdata::vatRate(rt, code));
  replaceTyped(rt, f->amount, Value::number(s.taxable, 12, 2));
  replaceTyped(rt, f->vat, Value::number(s.vat, 9, 2));
  return true;
}

bool gridPstIvaVe(Runtime& rt) {
  const std::optional<RowFields> f = rowFields(rt);
  // With no grid, or with a taxable code, nothing is changed, and the result is still true.
  if (f && nonTaxableCode(typedText(rt, f->code))) replaceTyped(rt, f->vat, Value::number(0, 9, 2));
  return true;
}

bool gridPrIva(Runtime& rt) {
  const std::optional<RowFields> f = rowFields(rt);
  // A code is proposed only when the typed code is blank.
  if (!f || !trimmed(typedText(rt, f->code)).empty()) return true;
  const std::string kind = trimmed(typedText(rt, f->kind));
  const std::string account = padRight(trimmed(typedText(rt, f->account)), 6);
  // Articles ("M") take their code from `art`, chart accounts ("G") from `pdc`, and any other kind
  // gets no proposal from here.
  std::string code = kind == "M" ? recordField(rt, "art", account, "ALIQUO")
                     : kind == "G" ? recordField(rt, "pdc", account, "ALIQUO")
                                   : "";
  Variables& v = rt.service<Variables>();
  // The party's own code, found by TIPANA + MCODICE, overrides the proposal only when it is
  // non-taxable.
  const std::string own = recordField(rt, "ana", v.text("TIPANA") + padRight(v.text("MCODICE"), 6), "ALIQUO");
  if (!trimmed(own).empty() && nonTaxableCode(own)) code = own;
  // The code is written padded to 5 characters.
  if (!trimmed(code).empty()) replaceTyped(rt, f->code, Value::text(padRight(code, 5)));
  return true;
}

bool gridBypIva(Runtime& rt) {
  const std::optional<RowFields> f = rowFields(rt);
  // The VAT column is typed when no grid runs or when the code is below 50.
  return !f || !nonTaxableCode(typedText(rt, f->code));
}

}  // namespace kob::journal
