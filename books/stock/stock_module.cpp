// The adapters from Value arguments to the stock module's functions.
#include "books/stock/stock_module.h"

#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_lent.h"
#include "books/journal/month_freeze.h"
#include "books/stock/situation.h"
#include "books/stock/situation_print.h"
#include "books/stock/situation_steps.h"
#include "books/stock/ledger_entries.h"
#include "books/stock/note_prints.h"
#include "books/stock/party_goods.h"
#include "books/stock/stock_prints.h"
#include "books/stock/stock_screens.h"
#include "books/stock/stock_names.h"
#include "books/stock/valuation.h"
#include "books/stock/valuation_print.h"
#include "books/stock/warehouse_freeze.h"
#include "books/stock/stock_tables.h"
#include "books/stock/warehouse_ledger.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"
#include "vorlan/users/user_login.h"

namespace kob::stock {
namespace {

// An alert with a single button.
void alert(Runtime& rt, const std::string& text) { forms::Alert(rt, {text, forms::alertButtons(1)}).run(); }

// Sets element month−1 of the CONG array. Nothing is set when CONG is missing, is not an array, or
// has fewer items than `month`.
void setCong(Runtime& rt, int month, const char* flag) {
  Value* cong = rt.service<Variables>().find("CONG");
  if (ArrayData* a = cong ? cong->asArray() : nullptr; a && static_cast<int>(a->items.size()) >= month)
    a->items[static_cast<size_t>(month - 1)] = Value::text(flag);
}

// SITUAZIONEMAGAZZINO(from, to).
Value fnSituazioneMagazzino(Runtime& rt, Args& a) {
  // Yields false without computing anything when the situation tables do not open.
  if (!data::netAprFile(rt, kSituationTables)) return Value::logical(false);
  // The default open flags stand unless ensureFlags succeeds and the stored flags are present.
  std::string flags = journal::MonthFreeze::kOpenFlags;
  {
    data::TableVisit tabe(rt, "tabe", data::TableVisit::Keep::selection);
    if (journal::MonthFreeze::ensureFlags(rt)) flags = journal::MonthFreeze::flags(rt).value_or(flags);
  }
  SituationOutcome out;
  {
    // The wait window closes at the end of the block, before any note or alert is shown.
    forms::WaitWindow wait(rt, "Attendere prego \xA7\xA7" "elaborazione in corso .....\xA7\xA7");
    out = StockSituation::build(rt, a[0].asDate(), a[1].asDate(), flags);
  }
  for (const std::string& n : out.notes) forms::msgStop(rt, n, common::kWarningTitle);
  // When the situation is unbalanced, the alert always shows. The write-failure message follows
  // only when one was set.
  if (out.unbalanced) {
    alert(rt, StockSituation::unbalancedText(rt, out));
    if (!out.message.empty()) forms::msgStop(rt, out.message, common::kErrorTitle);
    return Value::logical(false);
  }
  if (!common::tell(rt, out)) return Value::logical(false);
  // Both dates are formatted as dd/mm/yyyy.
  const std::string period = "Dal " + a[0].asDate().format("dd/mm/yyyy") + " al " + a[1].asDate().format("dd/mm/yyyy");
  return Value::logical(common::tell(rt, printRemainders(rt, period, common::askYesNo(rt))));
}

// PROGSEQM(from, to or nothing, wait window): whether the rows read balance.
Value fnProgSeqM(Runtime& rt, Args& a) {
  // A missing or non-date second argument gives an empty date, which makes addPeriod stop at the
  // end of from's month.
  const Date to = a.has(1) && a[1].isDate() ? a[1].asDate() : Date();
  const StepOutcome out = SituationSteps::addPeriod(rt, a[0].asDate(), to);
  // Yields true only when the step succeeded and debit equals credit.
  return Value::logical(common::tell(rt, out) && out.debit == out.credit);
}

// AGGRIEPCFM, AGGRIEPMG: on the current party or article record of `mrs`.
Value moveCurrent(Runtime& rt, const char* kinds) {
  const StepOutcome out = SituationSteps::moveCurrent(rt, kinds);
  for (const std::string& n : out.notes) forms::msgStop(rt, n, common::kWarningTitle);
  // Any party without a linked account makes the result false, even when the writes succeeded.
  return Value::logical(common::tell(rt, out) && out.notes.empty());
}
// Passes "CF" so that either party kind is matched as a single character.
Value fnAggRiepCfm(Runtime& rt, Args&) { return moveCurrent(rt, "CF"); }
Value fnAggRiepMg(Runtime& rt, Args&) { return moveCurrent(rt, "M"); }

// RIMFINALI: `mrt` valued, then its print offered.
Value fnRimFinali(Runtime& rt, Args&) {
  // If valuation fails, the print is not offered. The period text stays empty when `mrs` is not
  // open or has no period record.
  if (!common::tell(rt, SituationSteps::valueAll(rt))) return Value::logical(false);
  std::string period;
  if (dbf::WorkArea* mrs = data::openArea(rt, "mrs")) {
    data::TableVisit visit(mrs);
    if (const auto p = periodOf(*mrs))
      period = "Dal " + p->first.format("dd/mm/yyyy") + " al " + p->second.format("dd/mm/yyyy");
  }
  return Value::logical(common::tell(rt, printRemainders(rt, period, common::askYesNo(rt))));
}

// CONGELAMAG(month, wait): with `mag`, `mrg` and `mrm` open.
Value fnCongelaMag(Runtime& rt, Args& a) {
  // Accepts the month as text or as a number. For example, "3" gives 3, and non-numeric text gives
  // 0.
  const int month = a[0].isText() ? std::atoi(a[0].textCopy().c_str()) : static_cast<int>(a[0].asNumber());
  // The wait text is shown unless the second argument is logical false.
  const bool waiting = !a.has(1) || !a[1].isLogical() || a[1].asLogical();
  FreezeOutcome out;
  {
    forms::WaitWindow wait(rt);
    if (waiting) wait.show("Attendere prego \xA7\xA7 elaborazione in corso ..... ");
    out = WarehouseFreeze::freeze(rt, journal::DocumentTypes::currentYear(rt), month);
  }
  // On failure, the month's CONG flag is set to "N" after the alert and the message.
  if (out.ok()) return Value::logical(true);
  if (out.unbalanced) alert(rt, WarehouseFreeze::unbalancedText(rt, out));
  if (!out.message.empty()) forms::msgStop(rt, out.message, common::kErrorTitle);
  setCong(rt, month, "N");
  return Value::logical(false);
}

// Reads the footer totals from the layout's variables, in the order LedgerTotals takes them.
LedgerTotals ledgerTotals(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  return {v.number("VRI"), v.number("QRI"), v.number("TQA"), v.number("TQV"),
          v.number("TVA"), v.number("GIAC"), v.number("PMA")};
}

// Results are rounded to the cent and given width 14.
Value fnLifo(Runtime& rt, Args&) { return Value::number(Cents::of(ledgerLifo(ledgerTotals(rt))).amount(), 14, 2); }
Value fnFifo(Runtime& rt, Args&) { return Value::number(Cents::of(ledgerFifo(ledgerTotals(rt))).amount(), 14, 2); }

// MASTRINOM(kind + code, from, to, device, keep-open, sub-account, class
// flags, warehouse type, card flag): prints one ledger; yields false.
Value fnMastrinoM(Runtime& rt, Args& a) {
  // A argument of the wrong type leaves the request field at its default; blank class flags count
  // as absent.
  WarehouseLedgerRequest r;
  r.account = a[0].textCopy();
  r.from = a[1].asDate();
  r.to = a[2].asDate();
  if (a[3].isText()) r.device = a[3];
  r.keepOpen = a[4].isLogical() && a[4].asLogical();
  if (a[5].isText()) r.warehouse = a[5].textCopy();
  if (a[6].isText() && !trimmed(a[6].asText()).empty()) r.flags = a[6].textCopy();
  if (a[7].isText()) r.warehouseType = trimmed(a[7].asText());
  r.card = a[8].isLogical() && a[8].asLogical();
  WarehouseLedger::run(rt, r);
  // Always yields false, whatever the ledger run did.
  return Value::logical(false);
}

// M_PRG224: "Situazione" > "Magazzino" > "Complessivo".
Value fnPrg224(Runtime& rt, Args&) {
  constexpr int kRight = 7;
  // Without right 7, or when the valuation tables do not open, the function yields an empty Value.
  if (!users::okUte(rt, kRight) || !data::netAprFile(rt, kValuationTables)) return Value();
  // The closer is held until the function returns.
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  common::tell(rt, printValuation(rt, Value::text("*")));
  return Value();
}

}  // namespace

void registerStock(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kSituazioneMagazzino, fnSituazioneMagazzino);
  f.add(names::kCongelaMag, fnCongelaMag);
  f.add(names::kProgSeqM, fnProgSeqM);
  f.add(names::kAggRiepCfm, fnAggRiepCfm);
  f.add(names::kAggRiepMg, fnAggRiepMg);
  f.add(names::kRimFinali, fnRimFinali);
  f.add(names::kLifo, fnLifo);
  f.add(names::kFifo, fnFifo);
  f.add(names::kMastrinoM, fnMastrinoM);
  f.add(names::kValuationPrint, fnPrg224);
  registerStockScreens(rt);
  registerSituationPrint(rt);
  registerStockPrints(rt);
  registerPartyGoods(rt);
  registerLedgerEntries(rt);
  registerNotePrints(rt);
  // Hands CONGELAMAG to the journal module, which can then call the warehouse freeze by name.
  rt.service<journal::JournalLent>().warehouseFreeze = {names::kCongelaMag, fnCongelaMag};
}

}  // namespace kob::stock
