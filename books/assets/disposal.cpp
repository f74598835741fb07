// KOB_PLUSMIN and KOB_SALVADIS: the disposal's end of depreciation and its
// gain or loss.
#include "books/assets/disposal.h"

#include <utility>

#include "books/assets/asset_data.h"
#include "books/assets/form_access.h"
#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::assets {

namespace {

// The facts of the current record of `csp` for the disposal: an end date
// that a disposal saved before gave it is not the asset's own, it follows
// the disposal date typed now.
QuotaInput disposalFacts(dbf::WorkArea& csp, int year, std::string& category) {
  // The end date read from the record is cleared when it equals the stored DATAFAT, so
  // disposalFigures falls back to the date passed in. For example, a disposal saved on 30/06 gave
  // DATFIN 30/06; corrected to 15/09, the end becomes 15/09 rather than staying at 30/06.
  QuotaInput in = quotaInputOf(csp, year);
  if (in.disposalDate == csp.date("DATAFAT")) in.disposalDate = Date();
  category = csp.text("CATEGO");
  return in;
}

// The facts of the asset `key` of `csp`: read on the current record when it
// is the asset (a save holds that record and must not move), else found.
std::optional<QuotaInput> assetFacts(dbf::WorkArea& csp, const std::string& key, int year, std::string& category) {
  // `key` arrives padded to six characters, so it is compared with CODICE as stored. A deleted or
  // end-of-file record never counts as the asset.
  if (!csp.eof() && !csp.deleted() && csp.text("CODICE") == key) return disposalFacts(csp, year, category);
  data::TableVisit visit(csp);
  csp.setOrder(1);
  // A failed or inexact seek on order 1 gives nullopt, which assetDisposal reports as a missing
  // asset.
  if (!csp.seek(Value::text(key), false, false) || !csp.found()) return std::nullopt;
  return disposalFacts(csp, year, category);
}

// Seeks the quota record of the year by the padded code followed by the year's digits. An empty
// result means no run has written a quota for this asset in this year.
std::optional<Cents> storedYearQuota(dbf::WorkArea& sfa, const std::string& key, int year) {
  data::TableVisit visit(sfa);
  sfa.setOrder(1);
  if (!sfa.seek(Value::text(key + std::to_string(year)), false, false) || !sfa.found()) return std::nullopt;
  return sfa.cents("QUOTA");
}

DisposalOutcome disposalRefusal(std::string why) {
  DisposalOutcome out;
  // Only the Outcome part is replaced, so the figures stay default and storedQuota stays empty.
  static_cast<common::Outcome&>(out) = common::Outcome::refused(std::move(why));
  return out;
}

std::string disposalCode(Runtime& rt) { return rt.service<Variables>().text("COD"); }

DisposalOutcome typedDisposal(Runtime& rt) {
  // Both values come through form_access, so the field being edited is read from `_VAR`. A
  // non-number sale value becomes zero.
  return assetDisposal(rt, disposalCode(rt), fieldDate(rt, "csp->DATAFAT"), Cents::of(fieldNumber(rt, "csp->VALVEN")));
}

// The gain or loss shown again once the disposal date is known.
Value fnPlusMin(Runtime& rt, Args&) {
  // Without a disposal date there is nothing to compute, and the check still passes.
  if (fieldDate(rt, "csp->DATAFAT").empty()) return Value::logical(true);
  const DisposalOutcome out = typedDisposal(rt);
  // PLUSMIN is overwritten only when tell accepts the outcome. A refusal leaves the shown value as
  // it was but still lets the field be left.
  if (common::tell(rt, out)) setField(rt, "csp->PLUSMIN", amountValue(out.figures.gainOrLoss));
  return Value::logical(true);
}

// Called only when storedQuota holds a value, because it dereferences it.
std::string staleQuotaNote(const DisposalOutcome& out) {
  return "Il cespite \xE8 dismesso il " + out.figures.end.format("dd/mm/yyyy") +
         ": la quota di ammortamento dell'anno gi\xE0 calcolata (" + out.storedQuota->italian() + ") diventa " +
         out.figures.quota.italian() + ".\n\nRieseguire l'ammortamento.";
}

Value fnSalvaDis(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  // Returning false stops the save when `csp` is not open or the year's depreciation is
  // definitive.
  if (!csp || definitiveYear(rt)) return Value::logical(false);
  const DisposalOutcome out = typedDisposal(rt);
  if (!common::tell(rt, out)) return Value::logical(false);
  // The gain or loss goes into the form before SAVEGETS, so the saved record carries the same
  // figure.
  setField(rt, "csp->PLUSMIN", amountValue(out.figures.gainOrLoss));
  const Value saved = evaluate(rt, "SAVEGETS(.T.)");
  // Any result of SAVEGETS other than a true logical is handed back unchanged, and nothing more is
  // written.
  if (!saved.isLogical() || !saved.asLogical()) return saved;
  // fieldPos counts from 1 while put takes a zero-based index. DATFIN is written only when the
  // computed end differs from it.
  if (csp->date("DATFIN") != out.figures.end) csp->put(csp->fieldPos("DATFIN") - 1, Value::date(out.figures.end));
  csp->put(csp->fieldPos("PLUSMIN") - 1, amountValue(out.figures.gainOrLoss));
  // The note appears only when a run already wrote a quota for the year and the disposal changes
  // it.
  if (out.storedQuota && *out.storedQuota != out.figures.quota) forms::msgInfo(rt, staleQuotaNote(out));
  return saved;
}

}  // namespace

DisposalFigures disposalFigures(QuotaInput in, Date disposal, Cents sale) {
  DisposalFigures f;
  // The asset's own end date wins over the typed disposal date.
  f.end = in.disposalDate.empty() ? disposal : in.disposalDate;
  in.disposalDate = f.end;
  // The quota is computed as a run on 31 December, so yearLength is 365 or 366 and the days stop
  // at the day before the end. For example, with net 10,000.00, rate 20, an earlier entry, fund
  // 4,000.00 and the end on day 182 of 365: 2,000 × 181/365 gives a quota of 991.78 and a fund of
  // 4,991.78.
  in.runDate = Date::fromYmd(in.year, 12, 31);
  in.yearLength = dayOfYear(in.runDate);
  const QuotaResult r = computeQuota(in);
  f.quota = r.quota;
  f.fund = r.fund;
  // The book value is taken on the cost, not on the depreciable value. Continuing the example with
  // cost 10,000.00: book value 5,008.22, and a sale of 6,000.00 gives a gain of 991.78.
  f.bookValue = in.cost - f.fund;
  f.gainOrLoss = sale - f.bookValue;
  return f;
}

DisposalOutcome assetDisposal(Runtime& rt, const std::string& code, Date disposal, Cents sale) {
  DisposalOutcome out;
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return disposalRefusal("Archivi dei cespiti non aperti.");
  const int year = journal::DocumentTypes::currentYear(rt);
  // Trimmed then padded to six characters, matching the width of CODICE and of the `sfa` keys.
  const std::string key = padRight(trimmed(code), 6);
  std::string category;
  std::optional<QuotaInput> in = assetFacts(*csp, key, year, category);
  // The category is looked up only for an asset that was found.
  const std::optional<Category> c = in ? findCategory(rt, category) : std::nullopt;
  std::string why;
  // Checks run in order (date, then asset, then category), and the first failing one is the reason
  // given.
  if (disposal.empty()) why = "Indicare la data di scarico.";
  else if (!in) why = "Cespite " + trimmed(code) + " inesistente.";
  else if (!c) why = "Categoria " + trimmed(category) + " del cespite inesistente:\nimpossibile calcolare la quota dell'anno.";
  if (!why.empty()) return disposalRefusal(why);
  // The fund before the year and the category's coefficient are filled in here, because
  // quotaInputOf leaves them to the caller.
  in->previousFund = fundBefore(*sfa, key, year);
  in->coefficient = c->coefficient;
  out.figures = disposalFigures(*in, disposal, sale);
  // Read after the figures are computed so that fnSalvaDis can compare the two quotas.
  out.storedQuota = storedYearQuota(*sfa, key, year);
  return out;
}

void registerDisposal(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("KOB_PLUSMIN", fnPlusMin);
  f.add("KOB_SALVADIS", fnSalvaDis);
}

}  // namespace kob::assets
