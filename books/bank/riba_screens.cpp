// The screens of the bank-receipt issue and withdrawal.
#include "books/bank/riba_screens.h"

#include "books/bank/bank_names.h"
#include "books/bank/riba_issue.h"
#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "platform/console/console.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_flags.h"

namespace kob::bank {
namespace {

constexpr const char* kTables571 = "semnet\xA7tabe\xA7" "ana\xA7mov\xA7" "all\xA7mag";
constexpr const char* kTables572 = "semnet\xA7tabe\xA7" "ana\xA7" "all\xA7mov\xA7mag";
constexpr const char* kNoneChosen = "Nessuna fattura selezionata per emissione RiBa";

// The amount goes through the picture as a number with two decimals.
std::string picture(Runtime& rt, Cents c, const char* pic) {
  return stdlib::transformText(rt, Value::number(c.amount(), 16, 2), Picture::parse(pic));
}

// True only when the registered data entry returns logical true. An unregistered entry, or any
// other result, counts as leaving the form.
bool form(Runtime& rt, const char* name) {
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(name)});
  return done && done->isLogical() && done->asLogical();
}

RibaRange rangeOf(PrivateScope&, const Value& type, const Value& from, const Value& to) {
  RibaRange r;
  r.type = padRight(type.textCopy(), 2);
  r.from = zeroPadded(std::atoll(trimmed(from.textCopy()).c_str()), 6);
  r.to = zeroPadded(std::atoll(trimmed(to.textCopy()).c_str()), 6);
  return r;
}

void tellNotes(Runtime& rt, const std::vector<std::string>& notes) {
  for (const std::string& n : notes) forms::msgStop(rt, n, common::kWarningTitle);
}

// The marks of the list over `labels`; the amounts stay beside them as data
// for RIBAKEY, which reads the marks as the list changes them. The total it
// draws beside the list goes with the list. Nothing when the user leaves
// the list.
std::optional<std::vector<bool>> choose(Runtime& rt, PrivateScope& scope, const std::vector<RibaInvoice>& list,
                                        const std::vector<std::string>& labels, const std::string& heading) {
  // Every mark starts false. The header total covers all listed invoices, while TOTIMP starts at 0
  // and is kept up by RIBAKEY.
  std::vector<Value> flags(list.size(), Value::logical(false)), amounts;
  Cents total;
  for (const RibaInvoice& i : list) {
    amounts.push_back(Value::number(i.amount.amount(), 14, 2));
    total += i.amount;
  }
  Value& flagVar = scope.declare("ARIBASEL", Value::array(flags));
  scope.declare("ARIBAIMP", Value::array(amounts));
  scope.declare("TOTIMP", Value::number(0, 14, 2));
  forms::PickOptions opts;
  opts.header = "Selezionare le fatture|" + heading + picture(rt, total, "@E 9,999,999.99");
  opts.afterKey = Value::text(std::string(names::kRibaKey) + "()");
  Screen& screen = rt.service<Console>().screen();
  // The whole screen is restored after the list, whether it was confirmed or left.
  const SavedBox under = screen.saveAll();
  forms::FlagPickList pick(rt, labels, flagVar, opts);
  const bool confirmed = pick.run();
  screen.restore(under);
  if (!confirmed) return std::nullopt;
  std::vector<bool> out;
  // The marks are read back from ARIBASEL after the list has changed them, in the same order as
  // `list`.
  for (const Value& v : flagVar.asArray()->items) out.push_back(v.asLogical());
  return out;
}

std::vector<RibaInvoice> chosenOf(const std::vector<RibaInvoice>& list, const std::vector<bool>& marks) {
  std::vector<RibaInvoice> out;
  for (size_t i = 0; i < list.size() && i < marks.size(); ++i)
    if (marks[i]) out.push_back(list[i]);
  return out;
}

// One run of the issue form; false ends the function.
bool issueOnce(Runtime& rt) {
  PrivateScope scope(rt);
  // The A101 FILLER gives the default IBAN from its first 27 characters and the SIA from the next
  // 5. A shorter text leaves the SIA blank.
  const std::string bank = common::codeRecordField(rt, "A101", "FILLER").value_or("");
  Value& type = scope.declare("MTIPO", Value::text("V "));
  Value& from = scope.declare("MDANUM", Value::text("000001"));
  Value& to = scope.declare("MANUM", Value::text("999999"));
  Value& iban = scope.declare("MIBAN", Value::text(padRight(bank.substr(0, 27), 27)));
  Value& sia = scope.declare("MSIA", Value::text(padRight(bank.size() > 27 ? bank.substr(27, 5) : "", 5)));
  const std::string folder = data::appMember(rt, "cOutPath");
  // The default file is the output folder plus today's YYYYMMDD and ".txt", padded to the
  // 80-character field.
  Value& file = scope.declare("MFILE", Value::text(padRight(folder + Date::today().dtos() + ".txt", 80)));
  if (!form(rt, "riba")) return false;
  RibaIssueRequest req;
  req.iban = trimmed(iban.textCopy());
  // A blank SIA becomes "00000".
  req.sia = trimmed(sia.textCopy()).empty() ? "00000" : trimmed(sia.textCopy());
  req.file = trimmed(file.textCopy());
  req.today = Date::today();
  RibaList list = RibaIssue::candidates(rt, rangeOf(scope, type, from, to), false);
  tellNotes(rt, list.notes);
  if (!common::tell(rt, list)) return false;
  // Here an empty list ends the function, while withdrawOnce shows its form again.
  if (list.invoices.empty()) {
    forms::msgStop(rt, "Non trovate fatture con pagamento a mezzo RiBa", common::kWarningTitle);
    return false;
  }
  std::vector<std::string> labels;
  for (const RibaInvoice& i : list.invoices)
    labels.push_back(i.firstDue.format("dd/mm/yyyy") + " " + padRight(i.name, 40) + " " + i.type + i.number + " " +
                     picture(rt, i.amount, "@E  9,999,999.99"));
  std::optional<std::vector<bool>> marks = choose(rt, scope, list.invoices, labels, "Totale RiBa allo sconto: ");
  // Leaving the list is treated like choosing nothing.
  const std::vector<RibaInvoice> chosen = marks ? chosenOf(list.invoices, *marks) : std::vector<RibaInvoice>();
  if (chosen.empty()) {
    forms::msgStop(rt, kNoneChosen, common::kWarningTitle);
    return false;
  }
  // askYesNo asks for the overwrite confirmation when the file already exists.
  RibaFileResult written = RibaIssue::writeFile(rt, req, chosen, common::askYesNo(rt));
  tellNotes(rt, written.skipped);
  // Whether the file is refused or the user declines to book it, the form is shown again. A
  // declined file leaves its written invoices in state "T".
  if (!common::tell(rt, written)) return true;
  if (!forms::msgYesNo(rt, "\xA7" "Confermi l'invio definitivo delle Ri.Ba. selezionate?\xA7")) return true;
  common::tell(rt, RibaIssue::book(rt, req, written));
  return true;
}

Value fnIssue(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, kTables571)) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  // The issue is refused up front when automatic account 033 is blank, since book posts the
  // presentation on it.
  if (trimmed(journal::DocumentTypes::autoAccount(rt, "033", false)).empty()) {
    forms::msgStop(rt, "Emissione RiBa impossibile:\nmanca il conto automatico effetti attivi", common::kErrorTitle);
    return Value();
  }
  while (issueOnce(rt)) {
  }
  return Value();
}

bool withdrawOnce(Runtime& rt) {
  PrivateScope scope(rt);
  Value& type = scope.declare("MTIPO", Value::text("V "));
  Value& from = scope.declare("MDANUM", Value::text("000001"));
  Value& to = scope.declare("MANUM", Value::text("999999"));
  // After the form, every path returns true, so only leaving the form or a refused list ends the
  // withdrawal loop.
  if (!form(rt, "ariba")) return false;
  RibaList list = RibaIssue::candidates(rt, rangeOf(scope, type, from, to), true);
  tellNotes(rt, list.notes);
  if (!common::tell(rt, list)) return false;
  if (list.invoices.empty()) {
    forms::msgStop(rt, "Non trovate fatture con emissione RiBa", common::kWarningTitle);
    return true;
  }
  std::vector<std::string> labels;
  for (const RibaInvoice& i : list.invoices)
    labels.push_back(padRight(i.name, 40) + " " + i.type + i.number + " " + i.date.format("dd/mm/yyyy") +
                     picture(rt, i.amount, "@E  9,999,999.99"));
  std::optional<std::vector<bool>> marks = choose(rt, scope, list.invoices, labels, "Totale RiBa emesse: ");
  const std::vector<RibaInvoice> chosen = marks ? chosenOf(list.invoices, *marks) : std::vector<RibaInvoice>();
  if (chosen.empty()) {
    forms::msgStop(rt, "Nessuna fattura selezionata per annullamento RiBa", common::kWarningTitle);
    return true;
  }
  // withdraw runs only on a yes.
  if (forms::msgYesNo(rt, "\xA7" "Confermi l'annullamento definitivo delle Ri.Ba selezionate?\xA7"))
    common::tell(rt, RibaIssue::withdraw(rt, chosen));
  return true;
}

Value fnWithdraw(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, kTables572)) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  while (withdrawOnce(rt)) {
  }
  return Value();
}

// RIBAKEY: the total of the chosen entries, from their amounts (never from
// the shown texts), at row 4, column 3.
Value fnRibaKey(Runtime& rt, Args&) {
  // Runs after each key of the list as its afterKey. The arrays are found by name, and a missing
  // or non-array variable leaves the total at zero.
  Variables& vars = rt.service<Variables>();
  const Value* flags = vars.find("ARIBASEL");
  const Value* amounts = vars.find("ARIBAIMP");
  Cents total;
  if (flags && amounts && flags->asArray() && amounts->asArray())
    for (size_t i = 0; i < flags->asArray()->items.size() && i < amounts->asArray()->items.size(); ++i)
      if (flags->asArray()->items[i].asLogical()) total += Cents::of(amounts->asArray()->items[i].asNumber());
  vars.assign("TOTIMP", Value::number(total.amount(), 14, 2));
  rt.service<Console>().screen().write(4, 3, "Totale RiBa selezionate: " + picture(rt, total, "@E 9,999,999.99"),
                                      rt.service<forms::ColourSlots>().slot(1));
  return Value::logical(true);
}

// CTRLIBANRIBA (VALID of the creditor's IBAN of form "riba"): the IBAN of a
// company bank account, its check digits right; the reason told otherwise.
Value fnCtrlIbanRiba(Runtime& rt, Args& a) {
  // A non-text argument is checked as an empty IBAN.
  const common::Outcome checked = RibaIssue::creditorIban(rt, a[0].isText() ? a[0].textCopy() : std::string());
  if (!checked.ok()) forms::msgStop(rt, checked.message, common::kErrorTitle);
  // False keeps the user in the IBAN field of form "riba".
  return Value::logical(checked.ok());
}

}  // namespace

// Registers the issue, withdrawal, list-key and IBAN-check functions under their names in
// bank_names.h.
void registerRibaScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kRibaIssue, fnIssue);
  f.add(names::kRibaWithdraw, fnWithdraw);
  f.add(names::kRibaKey, fnRibaKey);
  f.add(names::kCtrlIbanRiba, fnCtrlIbanRiba);
}

}  // namespace kob::bank
