// The checks of the asset form and the functions the form calls.
#include "books/assets/asset_checks.h"

#include "books/assets/asset_data.h"
#include "books/assets/form_access.h"
#include "books/common/code_record.h"
#include "books/journal/document_types.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::assets {

namespace {

constexpr const char* kFirstYearDate =
    "Impossibile attivare ammortamento primo anno:\n\xE8 stata indicata una data di entrata in funzione\nnon "
    "compresa nell'esercizio corrente";
constexpr const char* kFirstYearPerson = "Impossibile selezionare ammortamento primo anno per le persone fisiche";

// Trims, then left-pads with zeros to `width`, so " 7" with width 3 becomes "007". Empty,
// non-digit or too-long input comes back only trimmed: "12a" stays "12a", and "" stays "", which
// makes checkInventory stop without a message.
std::string zeroPadded(const std::string& typed, size_t width) {
  const std::string t = trimmed(typed);
  if (t.empty() || !digitsOnly(t) || t.size() > width) return t;
  return std::string(width - t.size(), '0') + t;
}

// Seeks order 5 on the inventory padded to 6 plus "001". The TableVisit puts csp back afterwards,
// so the caller's record is kept.
bool mainExists(dbf::WorkArea& csp, const std::string& inventory) {
  data::TableVisit visit(csp);
  csp.setOrder(5);
  return csp.seek(Value::text(padRight(inventory, 6) + "001"), false, false) && csp.found();
}

// A typed value that is not a number counts as 0, so it gets the zero-cost refusal. False after
// the stop message leaves the user on the field.
Value fnCtrlCosto(Runtime& rt, Args&) {
  const Value typed = rt.service<Variables>().value("_VAR");
  const std::string why = costRefusal(Cents::of(typed.isNumber() ? typed.asNumber() : 0.0));
  if (why.empty()) return Value::logical(true);
  forms::msgStop(rt, why);
  return Value::logical(false);
}

// The field being edited decides which value is taken as given. DEDFIS is tested before VALNONAMM,
// and any other field counts as a cost edit.
Value fnCalcStor(Runtime& rt, Args&) {
  CostParts p;
  p.cost = Cents::of(fieldNumber(rt, "csp->STORICO"));
  p.percent = fieldNumber(rt, "csp->DEDFIS");
  p.nonDepreciable = Cents::of(fieldNumber(rt, "csp->VALNONAMM"));
  const CostField edited = editing(rt, "csp->DEDFIS")      ? CostField::Percent
                           : editing(rt, "csp->VALNONAMM") ? CostField::NonDepreciable
                                                           : CostField::Cost;
  p = recalcCost(p, edited);
  // Only the values the user did not type are written back, so the typed one is never rounded
  // over. VALAMM is always rewritten.
  if (edited != CostField::NonDepreciable) setField(rt, "csp->VALNONAMM", amountValue(p.nonDepreciable));
  if (edited != CostField::Percent) setField(rt, "csp->DEDFIS", Value::number(p.percent, 6, 2));
  setField(rt, "csp->VALAMM", amountValue(p.depreciable));
  return Value::logical(true);
}

std::string ownCode(Runtime& rt) { return rt.service<Variables>().text("COD"); }

// _VAR gets the padded sub-number back even on refusal. The field then shows "007", or "001" after
// a missing main item.
Value fnCtrlNumInv(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) return Value::logical(false);
  const InventoryCheck c =
      checkInventory(*csp, fieldString(rt, "csp->INVENT"), rt.service<Variables>().text("_VAR"), ownCode(rt));
  rt.service<Variables>().assign("_VAR", Value::text(c.sub));
  if (!c.message.empty()) forms::msgStop(rt, c.message);
  return Value::logical(c.ok);
}

Value fnDispAmmConti(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) return Value::logical(false);
  // A sub-item takes its main item's category into the field before the three accounts are shown.
  const std::string category = itemCategory(*csp, fieldString(rt, "csp->INVENT"), fieldString(rt, "csp->SUBINV"),
                                            rt.service<Variables>().text("_VAR"));
  rt.service<Variables>().assign("_VAR", Value::text(category));
  showCategoryAccounts(rt, category);
  return Value::logical(true);
}

Value fnPreAggPdc(Runtime& rt, Args& a) {
  // n defaults to 1 when the argument is not a number. Outside a running form the category comes
  // from the csp record instead of the form field.
  const int n = a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 1;
  std::string category = fieldString(rt, "csp->CATEGO");
  if (!rt.service<forms::CurrentForm>().form) {
    if (dbf::WorkArea* csp = data::openArea(rt, "csp")) category = csp->text("CATEGO");
  }
  return Value::text(padRight(categoryAccountLine(rt, category, n), 40));
}

Value fnCtrlTipAmm(Runtime& rt, Args&) {
  const std::string typed = upperAscii(trimmed(rt.service<Variables>().text("_VAR")));
  // Anything but a single character is refused without a message. So is the "-" answer for an
  // unknown letter.
  if (typed.size() != 1) return Value::logical(false);
  Date entry = fieldDate(rt, "csp->DATINI");
  // Without an entry-into-service date the protocol date decides the year.
  if (entry.empty()) entry = fieldDate(rt, "csp->DATAPROT");
  // Any FILLER character of "A100" other than 'N', a blank included, counts as a natural person.
  const bool person = common::codeRecordChar(rt, "A100", "FILLER", 1) != 'N';
  const std::string why = typeRefusal(typed[0], entry, journal::DocumentTypes::currentYear(rt), person);
  if (why == "-") return Value::logical(false);
  if (!why.empty()) {
    forms::msgStop(rt, why);
    return Value::logical(false);
  }
  // The correction coefficient is kept only for type "C"; every other accepted type sets it to 0.
  if (typed != "C") setField(rt, "csp->COEFFCOR", Value::number(0, 6, 2));
  return Value::logical(true);
}

Value fnFond0101(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  // 0 as a 13.2 value when either table is not open.
  if (!csp || !sfa) return Value::number(0, 13, 2);
  return amountValue(fundBefore(*sfa, csp->text("CODICE"), journal::DocumentTypes::currentYear(rt)));
}

}  // namespace

void showCategoryAccounts(Runtime& rt, const std::string& category) {
  // A category that is not found gives "" padded to 40 blanks, so the three display fields are
  // cleared.
  for (int n = 1; n <= 3; ++n)
    setFieldAfter(rt, "csp->CATEGO", n, Value::text(padRight(categoryAccountLine(rt, category, n), 40)));
}

// Example with a cost of 1000.00 and percent 80 edited: the non-depreciable part is recomputed
// from the cost and 100 - 80, while the percent stays as typed. With 250.00 typed as the
// non-depreciable part instead, the percent becomes 100 - 250/1000*100 = 75.00 and the depreciable
// value 750.00. A cost edit runs both lines, so the percent is re-derived from the rounded part.
CostParts recalcCost(CostParts p, CostField edited) {
  if (edited != CostField::NonDepreciable) p.nonDepreciable = p.cost.percent(100 - p.percent);
  if (edited != CostField::Percent && p.cost != Cents())
    p.percent = roundHalfAway(100 - p.nonDepreciable.amount() / p.cost.amount() * 100, 2);
  p.depreciable = p.cost - p.nonDepreciable;
  return p;
}

InventoryCheck checkInventory(dbf::WorkArea& csp, const std::string& inventory, const std::string& sub,
                              const std::string& ownCode) {
  InventoryCheck c;
  // An empty sub-number returns with ok false and no message.
  c.sub = zeroPadded(sub, 3);
  if (c.sub.empty()) return c;
  {
    data::TableVisit visit(csp);
    csp.setOrder(5);
    // The asset's own record is not a duplicate: CODICE is compared with `ownCode` padded to 6.
    if (csp.seek(Value::text(padRight(inventory, 6) + c.sub), false, false) && csp.found() &&
        csp.text("CODICE") != padRight(ownCode, 6)) {
      c.message = "Numero sub-inventario gi\xE0 assegnato al codice " + csp.text("CODICE");
      return c;
    }
  }
  // The padded texts compare as numbers, so "002" and above need the main item, while "001" itself
  // never does.
  if (c.sub > "001" && !mainExists(csp, inventory)) {
    c.message = "Numero di inventario non ancora assegnato";
    c.sub = "001";
    return c;
  }
  c.ok = true;
  return c;
}

std::string itemCategory(dbf::WorkArea& csp, const std::string& inventory, const std::string& sub,
                         const std::string& typed) {
  // Sub-numbers up to "001", and sub-items whose main item is missing, keep the typed category.
  if (zeroPadded(sub, 3) <= "001") return typed;
  data::TableVisit visit(csp);
  csp.setOrder(5);
  if (csp.seek(Value::text(padRight(inventory, 6) + "001"), false, false) && csp.found()) return csp.text("CATEGO");
  return typed;
}

std::string costRefusal(Cents cost) {
  if (cost < Cents()) return "Costo storico negativo non ammesso:\nindicare un importo maggiore di zero.";
  if (cost == Cents()) return "Costo storico: indicare un importo maggiore di zero.";
  return {};
}

std::string typeRefusal(char type, Date entry, int year, bool naturalPerson) {
  // "-" marks a letter outside S, N, P and C, which callers refuse silently. S, N and C are always
  // accepted.
  if (type != 'S' && type != 'N' && type != 'P' && type != 'C') return "-";
  if (type != 'P') return {};
  // The date test comes before the person test, so a missing date gives the date refusal even for
  // a natural person.
  if (entry.empty() || entry.year() != year) return kFirstYearDate;
  if (naturalPerson) return kFirstYearPerson;
  return {};
}

// The names under which the form calls these functions.
void registerAssetChecks(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("KOB_CTRLCOSTO", fnCtrlCosto);
  f.add("CALCSTOR", fnCalcStor);
  f.add("CTRLNUMINV", fnCtrlNumInv);
  f.add("DISPAMMCONTI", fnDispAmmConti);
  f.add("_PREAGGPDC", fnPreAggPdc);
  f.add("CTRLTIPAMM", fnCtrlTipAmm);
  f.add("FOND0101", fnFond0101);
}

}  // namespace kob::assets
