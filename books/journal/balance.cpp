// Debit and credit totals and the VAT summary of an edit table.
#include "books/journal/balance.h"

#include <cmath>
#include <cstdlib>

#include "books/journal/journal_area.h"
#include "books/journal/journal_lent.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/engine/vrl_get.h"

namespace kob::journal {
namespace {

// Turns a cent count into a 12.2 number: 12345 gives 123.45.
Value money(int64_t c) { return Value::number(Cents::whole(c).amount(), 12, 2); }

// Walks the live records of the current table, the record put back after.
template <class Visit>
void eachRow(dbf::WorkArea& a, Visit visit) {
  // 0 marks a walk started at end of file. The pointer is then left at end of file after the loop,
  // as it was.
  const uint32_t at = a.eof() ? 0 : a.recno();
  for (a.goTop(); !a.eof(); a.skip(1)) visit(a);
  if (at > 0) a.goTo(at);
}

// The value being typed in the running form's field of that source.
std::optional<Value> typed(Runtime& rt, std::string_view source) {
  forms::FormEngine* f = rt.service<forms::CurrentForm>().form.get();
  if (!f) return std::nullopt;
  const int pos = f->getPos(source);
  // A source that is not one of the form's fields gives no value, so the caller keeps the stored
  // field.
  if (pos <= 0) return std::nullopt;
  forms::VrlGet& g = f->get(pos);
  // The field's edit buffer, when it has one, supplies the value in preference to the field's own
  // value.
  return g.buffer() ? g.buffer()->value() : g.value();
}

}  // namespace

void VatSummary::add(double taxable, double vat, double rate) {
  // The amounts of such a code go to the 0 entry, so they add taxable but no computed VAT.
  if (rate > 49) rate = 0;
  Entry* e = nullptr;
  // Exact match on rate. Entries keep the order in which their rates first appear, which decides
  // gapToCorrect's first rate.
  for (Entry& x : entries_)
    if (x.rate == rate) e = &x;
  if (!e) {
    entries_.push_back({rate, 0, 0});
    e = &entries_.back();
  }
  // Each row is rounded to cents before it is added, so two rows of 0.004 add 0 cents, not 1.
  e->taxable += Cents::of(taxable).count();
  e->vat += Cents::of(vat).count();
}

int64_t VatSummary::taxableTotal() const {
  int64_t t = 0;
  for (const Entry& e : entries_) t += e.taxable;
  return t;
}

int64_t VatSummary::rowVat() const {
  int64_t t = 0;
  for (const Entry& e : entries_) t += e.vat;
  return t;
}

int64_t VatSummary::computedVat() const {
  int64_t t = 0;
  // Computed per rate on the rate's cent total, not per row: 10000 cents at 22 gives 2200 cents.
  for (const Entry& e : entries_) t += Cents::whole(e.taxable).percent(e.rate).count();
  return t;
}

bool VatSummary::withinTolerance(bool perRate) const { return gapToCorrect(perRate) == 0; }

int64_t VatSummary::gapToCorrect(bool perRate) const {
  if (!perRate) {
    const int64_t gap = computedVat() - rowVat();
    // A gap of one cent either way counts as none. Computed 2200 against typed 2199 gives 0,
    // against 2198 gives 2.
    return std::llabs(gap) <= 1 ? 0 : gap;
  }
  for (const Entry& e : entries_) {
    const int64_t gap = Cents::whole(e.taxable).percent(e.rate).count() - e.vat;
    // The first entry beyond one cent decides the answer, and later entries are not examined.
    if (std::llabs(gap) > 1) return gap;
  }
  return 0;
}

Value VatSummary::toArray() const {
  std::vector<Value> rows;
  for (const Entry& e : entries_)
    rows.push_back(Value::array({Value::number(e.rate), money(e.taxable), money(e.vat)}));
  return Value::array(std::move(rows));
}

VatSummary VatSummary::fromArray(const Value& array) {
  VatSummary s;
  if (ArrayData* a = array.asArray())
    for (const Value& row : a->items)
      if (ArrayData* r = row.asArray(); r && r->items.size() >= 3)
        s.entries_.push_back(
            {r->items[0].asNumber(), Cents::of(r->items[1].asNumber()).count(), Cents::of(r->items[2].asNumber()).count()});
  return s;
}

DebitCredit Balance::plain(Runtime& rt) {
  DebitCredit t;
  if (dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current())
    eachRow(*a, [&](dbf::WorkArea& r) {
      const std::string side = r.text("DA");
      // Rows with any other DA value count in neither total.
      if (side == "D") t.debit += r.cents("IMPORTO").count();
      else if (side == "A") t.credit += r.cents("IMPORTO").count();
    });
  rt.service<Variables>().assign("TOTDA", money(t.debit));
  rt.service<Variables>().assign("TOTAV", money(t.credit));
  return t;
}

bool Balance::vat(Runtime& rt, bool quiet) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().current();
  if (!a) return false;
  // Without GETALIQIVA registered, the check stops before any total variable is set.
  if (!rt.functions().contains(masterdata::names::kGetAliqIva)) {
    forms::msgStop(rt, "Aliquote IVA non disponibili: funzione GETALIQIVA non ancora presente.", "ERRORE");
    return false;
  }
  // Taken before the walk moves the pointer. It marks the row being edited, and at end of file it
  // is 0, which no live record has.
  const uint32_t current = a->eof() ? 0 : a->recno();
  VatSummary s;
  eachRow(*a, [&](dbf::WorkArea& r) {
    Value taxable = r.value("IMPORTO"), vat = r.value("IVA"), code = r.value("ALIQUO");
    // Quiet runs use stored values only. Otherwise the current row takes each typed value the form
    // has, field by field.
    if (!quiet && r.recno() == current) {
      taxable = typed(rt, "IMPORTO").value_or(taxable);
      vat = typed(rt, "IVA").value_or(vat);
      code = typed(rt, "ALIQUO").value_or(code);
    }
    // Each row's code is turned into its rate through GETALIQIVA.
    const double rate = callIfRegistered(rt, masterdata::names::kGetAliqIva, {code}).value_or(Value()).asNumber();
    s.add(taxable.asNumber(), vat.asNumber(), rate);
  });
  rt.service<Variables>().assign("AALIVA", s.toArray());
  rt.service<Variables>().assign("TOTDA", money(s.taxableTotal()));
  rt.service<Variables>().assign("TOTAV", money(s.rowVat()));
  rt.service<Variables>().assign("TIVA", money(s.computedVat()));
  // The totals line is called only after all four variables are set, so it reads the new totals.
  if (!quiet) callLent(rt, rt.service<JournalLent>().vatTotals);
  return true;
}

}  // namespace kob::journal
