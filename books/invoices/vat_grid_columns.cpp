// The VAT grid's column functions.
#include "books/invoices/vat_grid_columns.h"

#include "books/invoices/invoices_names.h"
#include "books/journal/balance.h"
#include "books/journal/vat_grid_typed.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_lent.h"
#include "books/journal/journal_names.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_vat.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::invoices {
namespace {

// The grid's columns, named on the tmov edit alias.
constexpr const char* kGridKind = "tmov->CONTIP";
constexpr const char* kGridCode = "tmov->CODICE";
constexpr const char* kGridVatCode = "tmov->ALIQUO";
constexpr const char* kGridVat = "tmov->IVA";

Value answer(bool b) { return Value::logical(b); }

// A value that is not text reads as "".
std::string typedText(Runtime& rt, const char* source) {
  Value v = journal::typedValue(rt, source);
  return v.isText() ? v.textCopy() : std::string();
}

bool exempt(const std::string& code) { return journal::nonTaxableCode(code); }

// The result is null when no form is running; the callers then draw or compute nothing.
forms::FormEngine* runningForm(Runtime& rt) { return rt.service<forms::CurrentForm>().form.get(); }

std::string totalText(Runtime& rt, double v) {
  return stdlib::transformText(rt, Value::number(v, 12, 2), Picture::parse("@E 999,999,999.99"));
}

// The totals are recomputed only when tmov can be opened.
void recompute(Runtime& rt) {
  data::TableVisit tmov(rt, "tmov");
  if (tmov) journal::Balance::vat(rt, true);
}

// The party's field of the chart or of `ana`.
std::string partyField(Runtime& rt, const std::string& field) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return "";
  ana->setOrder(1);
  // The key is TIPANA plus the code padded to 6. Both the seek and found() must succeed; any miss
  // gives "", the same as a blank field.
  const std::string key = rt.service<Variables>().text("TIPANA") + padRight(rt.service<Variables>().text("MCODICE"), 6);
  if (!ana->seek(Value::text(key), false, false) || !ana->found()) return "";
  return ana->text(field);
}

// Not while the row is drawn with its values loaded from the record: the
// fields loaded after the kind would overwrite the proposed account.
Value fnBytConto(Runtime& rt, Args&) {
  // While the row is being drawn, the function answers true and changes nothing.
  if (rt.service<Variables>().logical("_INIT")) return answer(true);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  const bool exists = rt.service<Variables>().value("ESISTE").isLogical() && rt.service<Variables>().value("ESISTE").asLogical();
  // The counterpart is proposed only on a new row, in a grid of at most one record, while the kind
  // is blank. The kind becomes "G" and the code the counterpart padded to 6. An Enter is queued
  // and false is answered.
  if (tmov && !exists && tmov->table().recCount() <= 1 && trimmed(typedText(rt, kGridKind)).empty()) {
    const std::string counterpart = trimmed(partyField(rt, "CPARTE"));
    if (!counterpart.empty()) {
      journal::replaceTyped(rt, kGridKind, Value::text("G"));
      journal::replaceTyped(rt, kGridCode, Value::text(padRight(counterpart, 6)));
      rt.service<Console>().queue().push(key::kEnter);
      return answer(false);
    }
  }
  // Otherwise a blank kind defaults to "G" and the field is left to the user.
  if (trimmed(typedText(rt, kGridKind)).empty()) journal::replaceTyped(rt, kGridKind, Value::text("G"));
  return answer(true);
}

Value fnDispEsenz(Runtime& rt, Args&) {
  const std::string code = typedText(rt, kGridVatCode);
  // For a code that is not exempt the function answers true. For an exempt code it always answers
  // false. The first 10 characters of the code's description, padded to 14, are drawn over the VAT
  // field only when the form, the field and the code record are all found.
  if (!exempt(code)) return answer(true);
  forms::FormEngine* f = runningForm(rt);
  forms::VrlGet* vat = journal::formField(rt, kGridVat);
  std::optional<std::string> key = masterdata::normalisedVatCode(code);
  std::optional<masterdata::CodeRecord> r = key ? masterdata::findCode(rt, "I", *key) : std::nullopt;
  if (f && vat && r)
    rt.service<Console>().screen().write(vat->row(), vat->col(), padRight(r->descr.substr(0, 10), 14),
                                         f->standardColour());
  return answer(false);
}

Value fnSommaVe(Runtime& rt, Args&) {
  // Outside a running form the totals are left unchanged.
  if (!runningForm(rt)) return answer(true);
  data::TableVisit tmov(rt, "tmov");
  if (tmov) journal::Balance::vat(rt, false);
  return answer(true);
}

Value fnTDisTotVe(Runtime& rt, Args&) {
  forms::FormEngine* f = runningForm(rt);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!f || !tmov) return answer(true);
  const double taxable = rt.service<Variables>().value("TOTDA").asNumber();
  const double vat = rt.service<Variables>().value("TOTAV").asNumber();
  // At end of file the row number shown is the record count + 1, the row being appended.
  std::string row = formatFixed(static_cast<double>(tmov->eof() ? tmov->table().recCount() + 1 : tmov->recno()), 3, 0);
  const std::string line = " Riga " + row + "      Imp.:" + totalText(rt, taxable) + "      Iva :" + totalText(rt, vat) +
                           "      Totale :" + totalText(rt, roundHalfAway(taxable + vat, 2));
  // The line is drawn just below the form's last row, 2 columns in from its left edge.
  rt.service<Console>().screen().write(f->top() + f->rows(), f->left() + 2, line, f->standardColour());
  return answer(true);
}

Value fnTDelRigVe(Runtime& rt, Args&) {
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  // With no current row (end of file) the totals are left as they are.
  if (!tmov || tmov->eof()) return answer(true);
  // The current row's amount and VAT are subtracted in cents, so the footer reflects the deletion
  // without walking the grid. Example: TOTDA 150.00 minus a row of 50.00 gives 100.00.
  const int64_t taxable = Cents::of(rt.service<Variables>().value("TOTDA").asNumber()).count() -
                          Cents::of(tmov->number("IMPORTO")).count();
  const int64_t vat = Cents::of(rt.service<Variables>().value("TOTAV").asNumber()).count() -
                      Cents::of(tmov->number("IVA")).count();
  rt.service<Variables>().assign("TOTDA", Value::number(Cents::whole(taxable).amount(), 12, 2));
  rt.service<Variables>().assign("TOTAV", Value::number(Cents::whole(vat).amount(), 12, 2));
  return answer(true);
}

Value fnLineUpV(Runtime& rt, Args&) {
  // The journal's function answers true when it is not registered. The totals are recomputed
  // whatever it answers, in each of these three functions.
  const bool ok = callLogicalIfRegistered(rt, journal::names::kLineUp, {}, true);
  recompute(rt);
  return answer(ok);
}
Value fnLineDnV(Runtime& rt, Args&) {
  const bool ok = callLogicalIfRegistered(rt, journal::names::kLineDnP, {}, true);
  recompute(rt);
  return answer(ok);
}
Value fnRigaOkV(Runtime& rt, Args&) {
  const bool ok = callLogicalIfRegistered(rt, journal::names::kRigaOk, {}, true);
  recompute(rt);
  return answer(ok);
}

}  // namespace

void registerVatGridColumns(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("_BYTCONTO", fnBytConto);
  f.add("DISPESENZ", fnDispEsenz);
  f.add("SOMMAVE", fnSommaVe);
  f.add(names::kTDisTotVe, fnTDisTotVe);
  // The footer function is both registered by name and stored as the journal's vatTotals entry.
  rt.service<journal::JournalLent>().vatTotals = {names::kTDisTotVe, fnTDisTotVe};
  f.add("TDELRIGVE", fnTDelRigVe);
  f.add("LINEUPV", fnLineUpV);
  f.add("LINEDNV", fnLineDnV);
  f.add("RIGAOKV", fnRigaOkV);
}

}  // namespace kob::invoices
