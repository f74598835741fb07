// The adapters from Value arguments to the ledgers' C++ functions, and the
// entries of the menu "Mastrini".
#include "books/ledgers/ledgers_module.h"

#include "books/common/year_folder.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/controls_functions.h"
#include "books/ledgers/ledger.h"
#include "books/ledgers/ledger_history.h"
#include "books/ledgers/ledger_prints.h"
#include "books/common/form_field.h"
#include "books/ledgers/ledgers_names.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/console/console.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {
namespace {

// A non-text argument reads as an empty string.
std::string textArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// A text CODAN goes through atoi, so non-digits give 0; a number is truncated; without CODAN the
// system date's year is used.
int currentYear(Runtime& rt) {
  const Value* y = rt.service<Variables>().find("CODAN");
  if (y && y->isText()) return std::atoi(y->textCopy().c_str());
  if (y && y->isNumber()) return static_cast<int>(y->asNumber());
  return Date::today().year();
}

// A missing or empty date defaults to 1 January (start) or 31 December (end) of the current year.
Date dateArg(Runtime& rt, const Args& a, int i, bool end) {
  if (a[i].isDate() && !a[i].asDate().empty()) return a[i].asDate();
  return end ? Date::fromYmd(currentYear(rt), 12, 31) : Date::fromYmd(currentYear(rt), 1, 1);
}

Value fnMastrino(Runtime& rt, Args& a) {
  LedgerRequest r;
  r.account = textArg(a, 0);
  r.from = dateArg(rt, a, 1, false);
  r.to = dateArg(rt, a, 2, true);
  // The device is replaced only by a text argument; otherwise it stays "*".
  if (a[3].isText()) r.device = a[3];
  r.print = a[4].isLogical() && a[4].asLogical();
  r.sub = textArg(a, 5);
  // The carry is on for the text "S" or for a logical true.
  r.carry = textArg(a, 6) == "S" || (a[6].isLogical() && a[6].asLogical());
  r.filter = a[7].isText() ? textArg(a, 7) : "N";
  Ledger(rt).run(r);
  // The result is always false, whatever run returned.
  return Value::logical(false);
}

Value fnVisDesCon(Runtime& rt, Args& a) { return Value::text(accountName(rt, textArg(a, 0), textArg(a, 1), textArg(a, 2))); }

Value fnProgMastr(Runtime& rt, Args& a) {
  double balance = a[0].isNumber() ? a[0].asNumber() : 0;
  const bool ok = Ledger::progMastr(rt, balance);
  // The updated balance is written back into argument 0, so the caller's variable carries it into
  // the next call; a non-number starts from 0.
  a.assign(0, Value::number(balance, 16, 2));
  return Value::logical(ok);
}

Value fnPrintMastr(Runtime& rt, Args&) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  if (!mov) return Value::number(0);
  const uint32_t at = mov->recno();
  report::PrintRequest request;
  request.layout = "mastrin";
  request.device = Value::text("*");
  request.message = "   Partitari     ";
  // No file is given, so the engine uses its own name. The print moves `mov`, and the record is
  // restored afterwards; the result is always 0.
  report::dataPrint(rt, request);
  (void)mov->goTo(at);
  return Value::number(0);
}

Value fnMastrComp(Runtime& rt, Args& a) {
  // A non-date argument becomes an empty Date, which compensatedLedger turns into 1 January or 31
  // December.
  return Value::logical(compensatedLedger(rt, textArg(a, 0), textArg(a, 1), a[2].isDate() ? a[2].asDate() : Date(),
                                          a[3].isDate() ? a[3].asDate() : Date(), Value::text("*")));
}

Value fnMarcaOrfani(Runtime& rt, Args&) { return Value::text(Ledger::orphanMark(rt)); }
Value fnDescMastr(Runtime& rt, Args&) { return Value::text(Ledger::rowDescription(rt)); }

// The sub-account kind of an account: GETSCONTO when registered, else the
// SCONTO field of its master record.
bool hasSubAccounts(Runtime& rt, const std::string& kind, const std::string& code) {
  if (std::optional<Value> v =
          callIfRegistered(rt, masterdata::names::kGetSconto, {Value::text(kind), Value::text(code)});
      v && v->isText()) {
    const std::string s = v->textCopy();
    // A text from GETSCONTO counts when its first character is neither blank nor "N". A non-text
    // result, or no registered GETSCONTO, falls through to the master record's SCONTO.
    return !s.empty() && s[0] != ' ' && s[0] != 'N';
  }
  const std::string k = subAccountKind(rt, kind, code);
  return !k.empty() && k != "N";
}

// A value of the form being edited (the field whose source is `name`), else
// the variable of that name: a WHEN runs before the fields are saved.
std::string formText(Runtime& rt, const char* name) {
  if (forms::FormEngine* form = common::currentForm(rt)) {
    const int pos = form->getPos(name);
    // A field position above 0 means the form has a field with that source, and its current
    // (unsaved) value takes precedence over the variable.
    if (pos > 0) {
      const Value v = form->get(pos).value();
      return v.isText() ? v.textCopy() : std::string();
    }
  }
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isText() ? v->textCopy() : std::string();
}

// _PRESCONTO: WHEN of the sub-account field of forms "mastrs" and
// "mastrst": whether the account typed has sub-accounts; "S/Conto :" is
// shown in the label column of that field (the forms put their labels 13
// columns left of their fields) or blanked.
Value fnPresConto(Runtime& rt, Args&) {
  const std::string kind = formText(rt, "TIPCON"), code = formText(rt, "CODCON");
  // The code is normalised before the lookup, so "G" and "12" look up "000012".
  const bool has = !kind.empty() && !code.empty() && hasSubAccounts(rt, kind, Ledger::normalise(kind + code).substr(1));
  // These coordinates are used when there is no current form or it has no SOTCON field.
  int row = 7, col = 5;
  if (forms::FormEngine* form = common::currentForm(rt); form && form->getPos("SOTCON") > 0) {
    const forms::VrlGet& field = form->get(form->getPos("SOTCON"));
    row = field.row();
    col = field.col() - 13;
  }
  // Nine blanks overwrite the nine characters of "S/Conto :", removing the label.
  rt.service<Console>().screen().write(row, col, has ? "S/Conto :" : "         ", 0x07);
  return Value::logical(has);
}

// PRG121: the single ledger, or the compensated ledger of a party.
Value fnPrg121(Runtime& rt, Args&) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) return Value();
  // The tables opened above are closed on every return from here.
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(Date::fromYmd(currentYear(rt), 1, 1)));
  Value& to = scope.declare("ADATA", Value::date(Date::fromYmd(currentYear(rt), 12, 31)));
  Value& kind = scope.declare("TIPCON", Value::text("G"));
  Value& code = scope.declare("CODCON", Value::text(std::string(6, ' ')));
  Value& sub = scope.declare("SOTCON", Value::text(std::string(6, ' ')));
  Value& carry = scope.declare("RIPOR", Value::text("S"));
  Value& filter = scope.declare("FILTRO", Value::text("N"));
  // The form comes back after each single ledger, and the loop ends when the form returns anything
  // but true, or is not registered.
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("mastrs")});
    if (!done || !done->isLogical() || !done->asLogical()) return Value();
    const std::string k = kind.textCopy(), f = filter.textCopy();
    // Any filter other than "C" is passed on as a document class for the single ledger.
    if (f != "C") {
      LedgerRequest r;
      r.account = k + code.textCopy();
      r.from = from.asDate();
      r.to = to.asDate();
      r.sub = sub.textCopy();
      r.carry = carry.textCopy() == "S";
      r.filter = f;
      Ledger(rt).run(r);
      continue;
    }
    // The party's twin on the other side, by VAT number or fiscal code.
    const std::string account = Ledger::normalise(k + code.textCopy());
    dbf::WorkArea* ana = areas.find("ana");
    std::string twin;
    if (ana) {
      ana->setOrder(1);
      if (ana->seek(Value::text(account), false, false) && ana->found()) {
        const std::string other = k == "C" ? "F" : "C";
        std::string vat = ana->text("PARIVA"), fiscal = ana->text("CODFIS");
        const bool byVat = vat.find_first_not_of(' ') != std::string::npos;
        ana->setOrder(byVat ? 3 : 4);
        if (ana->seek(Value::text(other + (byVat ? vat : fiscal)), false, false) && ana->found())
          twin = other + ana->text("CODICE");
        ana->setOrder(1);
      }
    }
    if (twin.empty()) {
      forms::msgInfo(rt, "Non trovato conto da compensare\xA7" "Controllare Partita IVA/Codice fiscale");
      // Without a twin, the form is shown again.
      continue;
    }
    // After a compensated ledger the function returns instead of showing the form again.
    compensatedLedger(rt, account, twin, from.asDate(), to.asDate(), Value::text("*"));
    return Value();
  }
}

// MULTIMASTR: the multiple ledger of the accounts of one kind.
void multiMastr(Runtime& rt, char kind) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) return;
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  scope.declare("TIPCON", Value::text(std::string(1, kind)));
  Value& fromCode = scope.declare("DACODICE", Value::text(std::string(6, ' ')));
  Value& toCode = scope.declare("ACODICE", Value::text("999999"));
  Value& from = scope.declare("DADATA", Value::date(Date::fromYmd(currentYear(rt), 1, 1)));
  Value& to = scope.declare("ADATA", Value::date(Date::fromYmd(currentYear(rt), 12, 31)));
  Value& carry = scope.declare("RIPOR", Value::text("S"));
  Value& filter = scope.declare("FILTRO", Value::text("N"));
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("mastrm")});
    if (!done || !done->isLogical() || !done->asLogical()) return;
    std::optional<std::string> device = report::outputDevice(rt, "*");
    // A cancelled device choice shows the form again.
    if (!device || *device == "abort") continue;
    MultipleRequest r;
    r.kind = kind;
    r.fromCode = fromCode.textCopy();
    r.toCode = toCode.textCopy();
    r.from = from.asDate();
    r.to = to.asDate();
    r.carry = carry.textCopy() == "S";
    r.filter = filter.textCopy();
    r.device = Value::text(*device);
    // A result of 0 means no account was printed; -1, a failure, shows no message. Either way one
    // run ends the entry.
    if (multipleLedger(rt, r) == 0) forms::msgInfo(rt, "Nessun conto movimentato nel periodo richiesto.");
    return;
  }
}

// PRG123: the history of an account over several years.
Value fnPrg123(Runtime& rt, Args&) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) return Value();
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  Value& kind = scope.declare("TIPCON", Value::text("G"));
  Value& code = scope.declare("CODCON", Value::text(std::string(6, ' ')));
  Value& sub = scope.declare("SOTCON", Value::text(std::string(6, ' ')));
  // The form starts with the previous year and the current one.
  Value& fromYear = scope.declare("DAANNO", Value::number(currentYear(rt) - 1, 4, 0));
  Value& toYear = scope.declare("AANNO", Value::number(currentYear(rt), 4, 0));
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("mastrst")});
    if (!done || !done->isLogical() || !done->asLogical()) return Value();
    HistoryRequest r;
    r.account = kind.textCopy() + code.textCopy();
    r.sub = sub.textCopy();
    r.fromYear = static_cast<int>(fromYear.asNumber());
    r.toYear = static_cast<int>(toYear.asNumber());
    // historyLedger's result is ignored, and the form is shown again after each run.
    historyLedger(rt, r);
  }
}

Value fnAnnoEsiste(Runtime& rt, Args& a) {
  // True only for a numeric year with a folder.
  return Value::logical(a[0].isNumber() && !common::yearFolder(rt, static_cast<int>(a[0].asNumber())).empty());
}

Value fnMultiMastr(Runtime& rt, Args& a) {
  const std::string k = textArg(a, 0);
  // Only the first letter of the argument is used, and an empty argument means chart accounts.
  multiMastr(rt, k.empty() ? 'G' : k[0]);
  return Value();
}

}  // namespace

void registerLedgers(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("MASTRINO", fnMastrino);
  f.add(names::kVisDesCon, fnVisDesCon);
  f.add("PROGMASTR", fnProgMastr);
  f.add(names::kPrintMastr, fnPrintMastr);
  f.add("MASTRCOMP", fnMastrComp);
  f.add("MARCAORFANI", fnMarcaOrfani);
  f.add("DESCMASTR", fnDescMastr);
  f.add("_PRESCONTO", fnPresConto);
  f.add("PRG121", fnPrg121);
  f.add("MULTIMASTR", fnMultiMastr);
  f.add("PRG123", fnPrg123);
  f.add("ANNOSTORICO", fnAnnoEsiste);
  // These three entries run the multiple ledger of a fixed kind without going through an argument.
  f.add("PRG1221", [](Runtime& rt, Args&) { multiMastr(rt, 'G'); return Value(); });
  f.add("PRG1222", [](Runtime& rt, Args&) { multiMastr(rt, 'C'); return Value(); });
  f.add("PRG1223", [](Runtime& rt, Args&) { multiMastr(rt, 'F'); return Value(); });
  registerControls(rt);
}

}  // namespace kob::ledgers
