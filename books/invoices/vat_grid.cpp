// The VAT grid's computations and its check.
#include "books/invoices/vat_grid.h"

#include "books/common/amount_text.h"
#include "books/invoices/vat_grid_columns.h"
#include "books/journal/form_fields.h"
#include "books/masterdata/codes_vat.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {


// The row being typed has no kind or no account: it leaves the edit copy
// when the grid ends, so it is written as it stands.
bool typedRowEmpty(Runtime& rt, const std::string& editAlias) {
  // Either a blank kind or a blank account makes the row empty. A missing field or a non-text
  // value does not count as blank.
  for (const char* field : {"->CONTIP", "->CODICE"}) {
    forms::VrlGet* f = journal::formField(rt, editAlias + field);
    if (f && f->value().isText() && trimmed(f->value().textCopy()).empty()) return true;
  }
  return false;
}

Value fnScorporo(Runtime& rt, Args& a) {
  // SCORPORO() on the running grid; SCORPORO(@nAmount, @nVat, cCode) on values.
  if (a.size() < 3) return Value::logical(gridScorporo(rt));
  const std::string code = a[2].isText() ? a[2].textCopy() : std::string();
  // Codes numbered 50 or more are refused with false, and the referenced arguments are left
  // unchanged.
  if (masterdata::vatCodeNumber(code) >= 50) return Value::logical(false);
  // The gross amount in a[0] is split into taxable and VAT, which are written back through the
  // first two referenced arguments.
  const Split s = VatGrid::scorporo(a[0].asNumber(), masterdata::vatRate(rt, code));
  a.assign(0, Value::number(s.taxable, 12, 2));
  a.assign(1, Value::number(s.vat, 9, 2));
  return Value::logical(true);
}

Value fnClcIva(Runtime& rt, Args& a) {
  // CLCIVA(lForced) on the running grid; CLCIVA(nAmount, cCode, @nVat, lForced) on values.
  if (a.size() < 2) {
    const bool forcedHere = a[0].isLogical() && a[0].asLogical();
    // A forced computation always answers false, whatever the grid returned.
    return Value::logical(gridClcIva(rt, forcedHere) && !forcedHere);
  }
  const bool forced = a[3].isLogical() && a[3].asLogical();
  const std::string code = a[1].isText() ? a[1].textCopy() : std::string();
  // Codes numbered 50 or more use rate 0, so their VAT is computed as 0 unless a typed VAT is
  // kept.
  const double rate = masterdata::vatCodeNumber(code) >= 50 ? 0 : masterdata::vatRate(rt, code);
  a.assign(2, Value::number(VatGrid::clcIva(a[0].asNumber(), rate, a[2].asNumber(), forced), 9, 2));
  return Value::logical(!forced);
}

Value fnTabCtrlVe(Runtime& rt, Args& a) {
  return Value::logical(VatGrid::confirm(rt, "tmov", a[0].isLogical() && a[0].asLogical()));
}

}  // namespace

Split VatGrid::scorporo(double gross, double rate) {
  Split s;
  // Example: gross 10 at 22% gives net 1000 / 122 = 8.1967, rounded to 8.20. VAT is 0.22 * 8.20 =
  // 1.804, rounded to 1.80. Taxable is 10.00 − 1.80 = 8.20.
  const double net = roundHalfAway(gross * 100.0 / (100.0 + rate), 2);
  s.vat = roundHalfAway(rate / 100.0 * net, 2);
  // Taking taxable as gross minus VAT in cents makes taxable + VAT equal gross exactly.
  s.taxable = (Cents::of(gross) - Cents::of(s.vat)).amount();
  return s;
}

double VatGrid::clcIva(double amount, double rate, double typedVat, bool forced) {
  // A non-zero typed VAT is kept unless forced. Example: amount 100 at 22% with typed 0 gives
  // 22.00.
  if (Cents::of(typedVat).count() != 0 && !forced) return typedVat;
  return roundHalfAway(amount * rate / 100.0, 2);
}

GridCheck VatGrid::check(const journal::VatSummary& s, double headerTotal, const std::string& editAlias) {
  GridCheck out;
  if (!s.withinTolerance()) {
    const std::string grid = editAlias == "tmag" ? "nel dettaglio del magazzino" : "nelle righe IVA della fattura";
    out.message =
        "La somma dell'IVA calcolata sulle singole righe di dettaglio\nnon coincide con quella calcolata\n"
        "sul totale degli imponibili per aliquota.\n\nOccorre variare di " +
        common::italianAmount(s.computedVat() - s.rowVat()) + " euro l'IVA " + grid + "\nper ottenere la quadratura";
    return out;
  }
  // A zero header total takes the rows' sum, so only a header total that was actually given is
  // compared, in exact cents with no tolerance.
  int64_t total = Cents::of(headerTotal).count();
  const int64_t sum = s.taxableTotal() + s.rowVat();
  if (total == 0) total = sum;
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
  // MPAGATO is set before any refusal, so it holds even when confirm returns false.
  rt.service<Variables>().assign("MPAGATO", Value::logical(payNow));
  Value readOnly = rt.service<Variables>().value("MDOCGELATO");
  if (readOnly.isLogical() && readOnly.asLogical()) {
    forms::msgInfo(rt, "Documento congelato", "ATTENZIONE");
    return false;
  }
  // The typed row is written with a flag saying whether it has both a kind and an account.
  if (!journal::writeTypedRow(rt, !typedRowEmpty(rt, editAlias))) return false;
  data::TableVisit edit(rt, editAlias);
  if (!edit) return false;
  journal::VatSummary s;
  const uint32_t count = edit->table().recCount();
  // The loop walks every record number, skipping those marked deleted.
  for (uint32_t r = 1; r <= count; ++r) {
    edit->goTo(r);
    if (edit->deleted()) continue;
    const std::string code = edit->text("ALIQUO");
    s.add(edit->number("IMPORTO"), edit->number("IVA"), masterdata::vatRate(rt, code));
  }
  // The three totals are updated even when the check below refuses the grid.
  rt.service<Variables>().assign("TOTDA", Value::number(Cents::whole(s.taxableTotal()).amount(), 12, 2));
  rt.service<Variables>().assign("TOTAV", Value::number(Cents::whole(s.rowVat()).amount(), 12, 2));
  rt.service<Variables>().assign("TIVA", Value::number(Cents::whole(s.computedVat()).amount(), 12, 2));
  GridCheck c = check(s, rt.service<Variables>().value("MTOTFT").asNumber(), editAlias);
  if (!c.accepted) {
    forms::msgStop(rt, c.message, "ERRORE");
    return false;
  }
  // On acceptance MTOTFT takes the checked total, which is the rows' sum when the header total was
  // 0.
  rt.service<Variables>().assign("MTOTFT", Value::number(c.total, 12, 2));
  return true;
}

void registerVatGridFunctions(Runtime& rt) {
  rt.functions().add("SCORPORO", fnScorporo);
  rt.functions().add("CLCIVA", fnClcIva);
  rt.functions().add("TABCTRLVE", fnTabCtrlVe);
}

}  // namespace kob::invoices
