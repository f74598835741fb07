// The year-end's functions by name and their screens.
#include "books/yearend/yearend_module.h"

#include "books/assets/assets_names.h"
#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/ledgers/ledgers_names.h"
#include "books/yearend/adjusting.h"
#include "books/yearend/carry_functions.h"
#include "books/yearend/closing.h"
#include "books/yearend/opening.h"
#include "books/yearend/year_rows.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "books/yearend/yearend_names.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_flags.h"
#include "vorlan/report/kept_text.h"
#include "vorlan/users/user_login.h"
#include "vorlan/util/command_line.h"

namespace kob::yearend {
namespace {

// The right that users::okUte checks at the start of fnAssest, fnPrg243, killBaBc and fnPrg241.
// The single adjusting functions, fnChiudiW, fnLkpRigHelp and fnContoPatr do not check it.
constexpr int kYearEndRight = 1;
// The value of the "/R:" command-line switch that launcher() compares against. Its result is
// handed to Closing and Opening.
constexpr const char* kLauncher = "DJQ";

// Turns forms::msgNoYes into the confirm callback that Adjusting and Opening receive. The lambda
// holds rt by reference, so the Runtime must outlive the returned Confirm.
common::Confirm askNoYes(Runtime& rt) {
  return [&rt](const std::string& question) { return forms::msgNoYes(rt, question); };
}

bool launcher(Runtime& rt) { return rt.service<util::CommandLine>().switchValue("/R:") == kLauncher; }

// Uses the first argument when it is a date. With no argument, or a non-date one, it falls back to
// the year-end date of DocumentTypes.
Date dateArg(Runtime& rt, Args& a) {
  return a.size() > 0 && a[0].isDate() ? a[0].asDate() : journal::DocumentTypes::yearEnd(rt);
}

// Each of these three runs one adjusting step on its own for that date. common::tell shows the
// outcome, and the logical it returns becomes the function's result.
Value fnGiraIndetr(Runtime& rt, Args& a) {
  return Value::logical(common::tell(rt, Adjusting(rt, dateArg(rt, a), askNoYes(rt)).nonDeductibleVat()));
}
Value fnGiraSospesi(Runtime& rt, Args& a) {
  return Value::logical(common::tell(rt, Adjusting(rt, dateArg(rt, a), askNoYes(rt)).suspendedRevenues()));
}
Value fnRilevaUtile(Runtime& rt, Args& a) {
  return Value::logical(common::tell(rt, Adjusting(rt, dateArg(rt, a), askNoYes(rt)).result()));
}

// Finds the form in the catalog and runs data entry on it. A form missing from the catalog shows a
// stop box and counts as an entry that was not confirmed (false).
bool form(Runtime& rt, const char* name) {
  std::optional<forms::FormSpec> definition = rt.service<forms::FormCatalog>().find(rt, name);
  if (!definition) {
    forms::msgStop(rt, std::string("Maschera ") + name + " non disponibile.", "ERRORE");
    return false;
  }
  return forms::dataEntry(rt, *definition);
}

// The check list, the date, then the ticked steps in the list's order.
Value fnAssest(Runtime& rt, Args&) {
  // Without the right nothing is shown and the result is false.
  if (!users::okUte(rt, kYearEndRight)) return Value::logical(false);
  // DDATA, declared below, lives in this private scope, where the "datass" form edits it. It
  // disappears when fnAssest returns.
  PrivateScope scope(rt);
  // The default ticks are depreciation, non-deductible VAT and profit/loss, with suspended
  // revenues left unticked. FlagPickList changes these flags in place.
  Value sel = Value::array({Value::logical(true), Value::logical(true), Value::logical(false), Value::logical(true)});
  forms::PickOptions opts;
  opts.header = "Selezione operazioni";
  // Leaving the check list without confirming runs no step and returns false.
  if (!forms::FlagPickList(rt, {"Ammortamento", "Rilevazione IVA indetraibile", "Rilevazione ricavi sospesi",
                                "Rilevazione utile/perdita"},
                           sel, opts)
           .run())
    return Value::logical(false);
  const Date end = journal::DocumentTypes::yearEnd(rt);
  // `date` refers to the scope's variable, so it is read only after the form has edited it.
  Value& date = scope.declare("DDATA", Value::date(end));
  if (!form(rt, "datass")) return Value::logical(false);
  // A non-date becomes an empty Date, which the check below refuses. Example: with the year-end on
  // 31/12/2025, a chosen 30/06/2024 is refused because 2024 differs from 2025.
  const Date chosen = date.isDate() ? date.asDate() : Date();
  if (chosen.empty() || chosen.year() != end.year()) {
    forms::msgStop(rt, "La data deve essere dell'anno in uso.", "ERRORE");
    return Value::logical(false);
  }
  // A flag counts as ticked only when the array reaches index i and holds a true logical there. A
  // short array or a non-logical item counts as unticked.
  auto ticked = [&sel](size_t i) {
    ArrayData* a = sel.asArray();
    return a && a->items.size() > i && a->items[i].isLogical() && a->items[i].asLogical();
  };
  // Depreciation belongs to the assets module and is called by name. When callIfRegistered gives
  // nothing, the user is told it is not available, and the ticked adjusting steps still run.
  if (ticked(0) && !callIfRegistered(rt, assets::names::kAmmCiv, {Value::date(chosen)}))
    forms::msgInfo(rt, "Ammortamento: funzione non ancora disponibile.");
  // One Adjusting object serves all three steps, with the same date and the same confirm.
  Adjusting steps(rt, chosen, askNoYes(rt));
  // A failure is told at once; what the steps wrote, in one box at the end.
  std::string done;
  // A failed outcome is shown at once. A successful one adds its message as one line, and an empty
  // message adds nothing.
  auto collect = [&](const common::Outcome& out) {
    if (!out.ok()) common::tell(rt, out);
    else if (!out.message.empty()) done += out.message + "\n";
  };
  if (ticked(1)) collect(steps.nonDeductibleVat());
  if (ticked(2)) collect(steps.suspendedRevenues());
  if (ticked(3)) collect(steps.result());
  // The summary box appears whenever a posting step was ticked. If none of them wrote a message,
  // the box reads "nessuna scrittura eseguita.".
  if (ticked(1) || ticked(2) || ticked(3))
    forms::msgInfo(rt, "Scritture di assestamento al " + chosen.format("dd/mm/yyyy") + ":\n" +
                           (done.empty() ? std::string("nessuna scrittura eseguita.") : done));
  // The result is true once the list and the date were accepted, whatever the steps' outcomes.
  return Value::logical(true);
}

Value fnPrg243(Runtime& rt, Args&) {
  if (!users::okUte(rt, kYearEndRight)) return Value::logical(false);
  // Closing calls this with the summary text and whether the accounts square. When they do not,
  // the text is only shown and the callback returns false without asking. When they do, the user
  // is asked to proceed.
  return Value::logical(common::tell(rt, Closing(rt, launcher(rt)).run([&rt](const std::string& box, bool squared) {
    if (!squared) {
      forms::msgInfo(rt, box);
      return false;
    }
    return forms::msgYesNo(rt, box + "\xA7" "Procedo con la chiusura?\xA7");
  })));
}

// `opening` true targets the opening entries, false the closing ones. If the user does not
// confirm, the result is false and Closing is never built.
Value killBaBc(Runtime& rt, bool opening) {
  if (!users::okUte(rt, kYearEndRight)) return Value::logical(false);
  if (!forms::msgNoYes(rt, std::string("\xA7" "Confermi la cancellazione\xA7\xA7" "dei movimenti di ") +
                               (opening ? "apertura" : "chiusura") + "?\xA7"))
    return Value::logical(false);
  return Value::logical(common::tell(rt, Closing(rt, launcher(rt)).removeEntries(opening)));
}
// Only a first argument that is a logical true selects the opening entries. No argument, or any
// other value, deletes the closing entries.
Value fnKillBaBc(Runtime& rt, Args& a) { return killBaBc(rt, a.size() > 0 && a[0].isLogical() && a[0].asLogical()); }

// The opening's report of open items, kept with the reports: the user
// reads it after the run, and the next start must not erase it.
void keepReport(Runtime& rt, const std::string& text) {
  std::string problem;
  // writeKeptText returns an empty path on failure and fills `problem` with the reason, which the
  // stop box then shows.
  const std::string path = report::writeKeptText(rt, "partite_apertura", "txt", text, problem);
  if (path.empty())
    forms::msgStop(rt, "Apertura eseguita; rapporto delle partite aperte non scritto:\n" + problem, "ERRORE");
  else
    report::offerKeptFile(rt, "Apertura eseguita: rapporto delle partite aperte da controllare.", path);
}

Value fnPrg241(Runtime& rt, Args&) {
  if (!users::okUte(rt, kYearEndRight)) return Value::logical(false);
  std::string report;
  // Opening fills `report` while it runs. Payments are relinked only after a successful opening.
  const bool done = common::tell(rt, Opening(rt, askNoYes(rt), launcher(rt)).run(&report));
  if (done && !callIfRegistered(rt, ledgers::names::kLinkPagam))
    forms::msgInfo(rt, "Ricollegamento dei pagamenti alle partite: funzione non ancora disponibile.");
  // The report is kept whenever it has text, even when the opening failed.
  if (!report.empty()) keepReport(rt, report);
  return Value::logical(done);
}

// CHIUDIW on the open journal, then December's progressives recomputed.
Value fnChiudiW(Runtime& rt, Args& a) {
  // A missing or non-text code becomes "". Closing gets true here, not the launcher test.
  const std::string code = a.size() > 0 && a[0].isText() ? a[0].textCopy() : "";
  return Value::logical(common::tell(rt, Closing(rt, true).closeSecondSeries(code)));
}

// LKPRIGHELP: the open-item rows "L" of the opening document being edited.
Value fnLkpRigHelp(Runtime& rt, Args&) {
  Variables& v = rt.service<Variables>();
  // The document type is padded to two characters before the comparison. Only the opening types
  // "BA" and "AP" open the list; any other type returns false at once.
  const std::string type = padRight(v.text("MTDOC"), 2);
  if (type != "BA" && type != "AP") return Value::logical(false);
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return Value::logical(false);
  std::vector<std::string> items;
  // The rows come from the stored document, found by its date, type and number padded to six.
  for (const StoredRow& s : documentRows(*mov, v.value("MDATA").asDate(), type, padRight(v.text("MNDOC"), 6))) {
    if (s.row.letter != RowLetter::OpenItem) continue;
    // The list shows one amount per row as debit plus credit, so it does not tell which side the
    // amount was on.
    const Cents amount = s.row.debit + s.row.credit;
    // Each line is the description padded to 40, a blank, the amount through the "@E" picture, and
    // then the sub-account.
    items.push_back(padRight(s.row.descr, 40) + " " +
                    stdlib::transformText(rt, Value::number(amount.amount(), 16, 2), Picture::parse("@E 99,999,999,999.99  ")) +
                    s.row.sub);
  }
  forms::PickOptions opts;
  opts.header = "Documenti derivati|Dettaglio partita                                 Importo S/conto";
  forms::ArrayPickList(rt, items, opts).run();
  // The list only shows the rows: the result is false whatever the user picks.
  return Value::logical(false);
}

Value fnContoPatr(Runtime& rt, Args& a) {
  // Missing or non-text arguments become "" before Closing::balanceSheetAccount judges the
  // account.
  const std::string kind = a.size() > 0 && a[0].isText() ? a[0].textCopy() : "";
  const std::string code = a.size() > 1 && a[1].isText() ? a[1].textCopy() : "";
  return Value::logical(Closing::balanceSheetAccount(rt, kind, code));
}

}  // namespace

// Binds each name constant to its function. PRG242 and PRG244 are killBaBc with the target fixed,
// and the carry functions register themselves through registerCarryFunctions.
void registerYearEnd(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kAssest, fnAssest);
  f.add(names::kGiraIndetr, fnGiraIndetr);
  f.add(names::kGiraSospesi, fnGiraSospesi);
  f.add(names::kRilevaUtile, fnRilevaUtile);
  f.add(names::kPrg243, fnPrg243);
  f.add(names::kContoPatr, fnContoPatr);
  f.add(names::kChiudiW, fnChiudiW);
  f.add(names::kLkpRigHelp, fnLkpRigHelp);
  f.add(names::kKillBaBc, fnKillBaBc);
  f.add(names::kPrg242, [](Runtime& rt, Args&) { return killBaBc(rt, true); });
  f.add(names::kPrg244, [](Runtime& rt, Args&) { return killBaBc(rt, false); });
  f.add(names::kPrg241, fnPrg241);
  registerCarryFunctions(rt);
}

}  // namespace kob::yearend
