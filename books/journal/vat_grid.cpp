// The VAT grid's computations and its check.
#include "books/journal/vat_grid.h"

#include "books/common/amount_text.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_names.h"
#include "books/journal/vat_grid_typed.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::journal {
namespace {

// The row being typed has no kind or no account: it leaves the edit copy
// when the grid ends, so it is written as it stands.
bool typedRowEmpty(Runtime& rt, const std::string& editAlias) {
  // A field counts as blank only when it exists and its value is text. A missing field or a
  // non-text value does not make the row empty.
  for (const char* field : {"->CONTIP", "->CODICE"}) {
    forms::VrlGet* f = formField(rt, editAlias + field);
    if (f && f->value().isText() && trimmed(f->value().textCopy()).empty()) return true;
  }
  return false;
}

Value fnScorporo(Runtime& rt, Args& a) {
  // SCORPORO() on the running grid; SCORPORO(@nAmount, @nVat, cCode) on values.
  if (a.size() < 3) return Value::logical(gridScorporo(rt));
  const std::string code = a[2].isText() ? a[2].textCopy() : std::string();
  // For a non-taxable code the reference arguments are left as they are, and the function returns
  // false.
  if (nonTaxableCode(code)) return Value::logical(false);
  const Split s = VatGrid::scorporo(a[0].asNumber(), masterdata::vatRate(rt, code));
  // Both results are written back through the by-reference arguments.
  a.assign(0, Value::number(s.taxable, 12, 2));
  a.assign(1, Value::number(s.vat, 9, 2));
  return Value::logical(true);
}

Value fnClcIva(Runtime& rt, Args& a) {
  // CLCIVA(lForced) on the running grid; CLCIVA(nAmount, cCode, @nVat, lForced) on values.
  if (a.size() < 2) {
    const bool forcedHere = a[0].isLogical() && a[0].asLogical();
    // The result is false when recalculation was forced, and also when the grid could not be
    // reached.
    return Value::logical(gridClcIva(rt, forcedHere) && !forcedHere);
  }
  const bool forced = a[3].isLogical() && a[3].asLogical();
  const std::string code = a[1].isText() ? a[1].textCopy() : std::string();
  const double rate = rowRate(rt, code);
  a.assign(2, Value::number(VatGrid::clcIva(a[0].asNumber(), rate, a[2].asNumber(), forced), 9, 2));
  // On values, too, a forced call returns false after it writes the VAT.
  return Value::logical(!forced);
}

// The edit table of the running grid; the VAT grid's when none runs.
std::string editAlias(Runtime& rt) {
  // With no running grid, `tmov` is used.
  const std::string alias = gridAlias(rt);
  return alias.empty() ? "tmov" : alias;
}

Value fnTabCtrlVe(Runtime& rt, Args& a) {
  return Value::logical(VatGrid::confirm(rt, editAlias(rt), a[0].isLogical() && a[0].asLogical()));
}

// The first row (1-based) of an account or an article with an amount and
// no VAT code; 0 when there is none.
uint32_t rowWithoutCode(dbf::WorkArea& edit) {
  // `row` counts only records that are not deleted, so the number given matches the grid's visible
  // rows.
  uint32_t row = 0;
  const uint32_t count = edit.table().recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    edit.goTo(r);
    if (edit.deleted()) continue;
    ++row;
    const std::string kind = trimmed(edit.text("CONTIP"));
    // Description rows, rows with no kind and rows with a zero amount need no code.
    if (kind.empty() || kind == "D" || Cents::of(edit.number("IMPORTO")).count() == 0) continue;
    if (trimmed(edit.text("ALIQUO")).empty()) return row;
  }
  return 0;
}

}  // namespace

// Example: gross 122.00 at rate 22 gives net 12200/122 = 100.00, VAT 22.00 and taxable 122.00 -
// 22.00 = 100.00. Because taxable is gross minus VAT in cents, taxable + VAT always equals gross
// exactly.
Split VatGrid::scorporo(double gross, double rate) {
  Split s;
  const double net = roundHalfAway(gross * 100.0 / (100.0 + rate), 2);
  s.vat = roundHalfAway(rate / 100.0 * net, 2);
  s.taxable = (Cents::of(gross) - Cents::of(s.vat)).amount();
  return s;
}

// A nonzero typed VAT is kept unless `forced` is set. Otherwise, an amount of 100.00 at rate 22
// gives 22.00.
double VatGrid::clcIva(double amount, double rate, double typedVat, bool forced) {
  if (Cents::of(typedVat).count() != 0 && !forced) return typedVat;
  return roundHalfAway(amount * rate / 100.0, 2);
}

GridCheck VatGrid::check(const VatSummary& s, double headerTotal, const std::string& editAlias, bool perRate) {
  GridCheck out;
  // The check against the VAT tolerance comes first, so a document failing it is refused before
  // the header total is compared.
  if (!s.withinTolerance(perRate)) {
    const std::string grid = editAlias == "tmag" ? "nel dettaglio del magazzino" : "nelle righe IVA della fattura";
    out.message =
        "La somma dell'IVA calcolata sulle singole righe di dettaglio\nnon coincide con quella calcolata\n"
        "sul totale degli imponibili per aliquota.\n\nOccorre variare di " +
        common::italianAmount(s.gapToCorrect(perRate)) + " euro l'IVA " + grid + "\nper ottenere la quadratura";
    return out;
  }
  int64_t total = Cents::of(headerTotal).count();
  const int64_t sum = s.taxableTotal() + s.rowVat();
  // A zero header total takes the rows' sum and passes. Example: taxable 10000 cents plus VAT 2200
  // cents gives a total of 122.00.
  if (total == 0) total = sum;
  // `total` is set even when the check fails here, so the caller sees the total that was compared.
  out.total = Cents::whole(total).amount();
  if (sum != total) {
    out.message = totalsError(total, sum);
    return out;
  }
  out.accepted = true;
  return out;
}

std::string VatGrid::totalsError(int64_t headerTotal, int64_t rowsTotal) {
  return common::documentError({"Totale documento", headerTotal}, {"Imponibile + IVA", rowsTotal});
}

bool VatGrid::confirm(Runtime& rt, const std::string& editAlias, bool payNow) {
  // MPAGATO is set before any refusal, so it takes `payNow` even when the check fails.
  rt.service<Variables>().assign("MPAGATO", Value::logical(payNow));
  Value readOnly = rt.service<Variables>().value("MDOCGELATO");
  if (readOnly.isLogical() && readOnly.asLogical()) {
    forms::msgInfo(rt, "Documento congelato", "ATTENZIONE");
    return false;
  }
  // The typed row is written first so that the scans below see it. If writing it fails, the grid
  // is refused.
  if (!writeTypedRow(rt, !typedRowEmpty(rt, editAlias))) return false;
  data::TableVisit edit(rt, editAlias);
  if (!edit) return false;
  if (const uint32_t row = rowWithoutCode(*edit)) {
    forms::msgStop(rt, "Manca il codice IVA alla riga " + std::to_string(row) + ":\nogni riga con un importo ne richiede uno.",
                   "ERRORE");
    return false;
  }
  // The summary covers the rows that are not deleted, with each rate taken from the code table.
  VatSummary s;
  const uint32_t count = edit->table().recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    edit->goTo(r);
    if (edit->deleted()) continue;
    const std::string code = edit->text("ALIQUO");
    s.add(edit->number("IMPORTO"), edit->number("IVA"), masterdata::vatRate(rt, code));
  }
  // TOTDA, TOTAV and TIVA are assigned before the check, so they hold the figures even when the
  // grid is refused.
  rt.service<Variables>().assign("TOTDA", Value::number(Cents::whole(s.taxableTotal()).amount(), 12, 2));
  rt.service<Variables>().assign("TOTAV", Value::number(Cents::whole(s.rowVat()).amount(), 12, 2));
  rt.service<Variables>().assign("TIVA", Value::number(Cents::whole(s.computedVat()).amount(), 12, 2));
  // A received e-invoice (OFEL) carries its VAT per rate: the tolerance is per rate.
  const bool received = rt.service<Variables>().value("OFEL").isObject();
  GridCheck c = check(s, rt.service<Variables>().value("MTOTFT").asNumber(), editAlias, received);
  if (!c.accepted) {
    forms::msgStop(rt, c.message, "ERRORE");
    return false;
  }
  // Only an accepted check writes MTOTFT. An empty header total is filled with taxable + VAT here.
  rt.service<Variables>().assign("MTOTFT", Value::number(c.total, 12, 2));
  return true;
}

// Registers the grid functions under their names in the runtime's function table.
void registerVatGridFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("SCORPORO", fnScorporo);
  f.add("CLCIVA", fnClcIva);
  f.add(names::kTabCtrlVe, fnTabCtrlVe);
  f.add("PSTIVAVE", [](Runtime& r, Args&) { return Value::logical(gridPstIvaVe(r)); });
  f.add("_BYPIVA", [](Runtime& r, Args&) { return Value::logical(gridBypIva(r)); });
  f.add("_PRIVA", [](Runtime& r, Args&) { return Value::logical(gridPrIva(r)); });
}

}  // namespace kob::journal
