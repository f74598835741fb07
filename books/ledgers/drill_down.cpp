// Where the cells of the journal lists lead.
#include "books/ledgers/drill_down.h"

#include "books/common/journal_row.h"
#include "books/exchange/exchange_names.h"
#include "books/journal/journal_names.h"
#include "books/ledgers/ledger.h"
#include "books/ledgers/run_settings.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// The menu of a cell; 0 at Esc.
int menu(Runtime& rt, std::vector<std::string> items) {
  forms::PickOptions opts;
  // The list is as tall as its items.
  opts.rows = static_cast<int>(items.size());
  return forms::ArrayPickList(rt, std::move(items), opts).run();
}

void notYet(Runtime& rt, const std::string& what) { forms::msgInfo(rt, what + ": funzione non ancora disponibile."); }

// A function that is not registered shows the "not yet available" notice instead.
void call(Runtime& rt, std::string_view name, std::vector<Value> args, const std::string& what) {
  if (!callIfRegistered(rt, name, std::move(args))) notYet(rt, what);
}

// True when a seek in order 1 on kind + code succeeds.
bool partyExists(Runtime& rt, const std::string& kindCode) {
  data::TableVisit ana(rt, "ana");
  if (!ana) return false;
  ana->setOrder(1);
  return ana->seek(Value::text(kindCode), false, false);
}

// A private date is used only when it exists and is not empty; otherwise the fallback applies.
Date privateDate(Runtime& rt, const char* name, Date fallback) {
  const Value* v = rt.service<Variables>().find(name);
  return v && v->isDate() && !v->asDate().empty() ? v->asDate() : fallback;
}

// The master record of the party in form "vidana" (its kind in the private
// TIPANA), over the tables it reads; `ana` stands on the party for the form.
void editPartyRecord(Runtime& rt, const std::string& party) {
  // The warehouse tables are opened too when the warehouse is kept. Any failed open, or a party
  // not found, stops before the form.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7" "abi\xA7pdc\xA7mov\xA7" "ana")) return;
  if (warehouseKept(rt) && !data::netAprFile(rt, "art\xA7mag\xA7" "afa")) return;
  data::TableVisit ana(rt, "ana");
  ana->setOrder(1);
  if (!ana->seek(Value::text(party), false, false)) return;
  PrivateScope scope(rt);
  scope.declare("TIPANA", Value::text(party.substr(0, 1)));  // the form's kind of party
  (void)master::editMasterRecord(rt, Value::text(party), "vidana");
}

}  // namespace

void editDocument(Runtime& rt, const std::string& typeNumber, Date date, int choice) {
  // When the user presses Esc the choice is 0, so the call returns below without action.
  if (choice == 0) choice = menu(rt, {" Apri documento ", " Vedi allegati  "});
  // The key is padded to 8 and split: "FA1234" gives type "FA" and number "1234  ".
  const std::string key = padRight(typeNumber, 8);
  const std::string type = key.substr(0, 2), number = key.substr(2, 6);
  data::TableVisit mov(rt, "mov");
  // The attachments view takes no arguments and needs none of the privates below.
  if (choice == 2) return call(rt, exchange::names::kLinkedFilesView, {}, "Allegati del documento");
  if (choice != 1) return;
  // Without the journal screen there is nothing to open, so only the notice is shown.
  if (!rt.functions().contains(journal::names::kPrg11)) return notYet(rt, "Prima nota");
  PrivateScope scope(rt);
  scope.declare("MTDOC", Value::text(type));
  scope.declare("MNDOC", Value::text(number));
  std::optional<Value> cls = callIfRegistered(rt, journal::names::kWhatClasDoc, {Value::text(type)});
  scope.declare("MCLASDOC", cls ? *cls : Value::text(""));
  // These keystrokes are queued for the journal screen to read, in this order: type, Tab, number,
  // a Tab only when the trimmed number is shorter than 6, the date as ddmmyyyy, then F10.
  KeyQueue& keys = rt.service<Console>().queue();
  keys.pushText(trimmed(type));
  keys.push(key::kTab);
  keys.pushText(number);
  if (trimmed(number).size() < 6) keys.push(key::kTab);
  keys.pushText(date.format("ddmmyyyy"));
  keys.push(key::functionKey(10));
  (void)callIfRegistered(rt, journal::names::kPrg11, {Value::logical(true)});
}

void editParty(Runtime& rt, const std::string& kindCode, int choice) {
  const std::string kind = kindCode.substr(0, 1);
  if (kind != "C" && kind != "F") return;
  // The party is cut or padded to kind + 6, and nothing is offered unless it exists in `ana`.
  const std::string party = padRight(kindCode, 7).substr(0, 7);
  if (!partyExists(rt, party)) return;
  if (choice == 0) choice = menu(rt, {" Mastrino         ", " Edita anagrafica ", " Vedi allegati    "});
  data::TableVisit mov(rt, "mov");
  if (choice == 1) {
    LedgerRequest r;
    r.account = party;
    // Without DADATA or ADATA the ledger covers the current calendar year.
    r.from = privateDate(rt, "DADATA", Date::fromYmd(Date::today().year(), 1, 1));
    r.to = privateDate(rt, "ADATA", Date::fromYmd(Date::today().year(), 12, 31));
    PrivateScope scope(rt);  // the nested ledger keeps its own privates
    (void)Ledger(rt).run(r);
  } else if (choice == 2) {
    editPartyRecord(rt, party);
  } else if (choice == 3) {
    // The attachments key is the kind, two spaces, and the 6-character code.
    call(rt, exchange::names::kPdfView, {Value::text(kind + "  " + party.substr(1))}, "Allegati dell'anagrafica");
  }
}

std::string rowParty(Runtime& rt, bool vatOnly) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  // Gives "" when `mov` is not open or stands at end of file.
  if (!mov || mov->eof()) return "";
  const common::PartyKind kind = common::partyKindAt(*mov);
  // A customer or supplier row leads to its own account as kind text + code, unless `vatOnly`.
  if (!vatOnly && common::isParty(kind)) return common::fieldText(kind) + mov->text(MovField::kCode);
  if (common::isVatRow(common::rowLetterAt(*mov))) {
    const std::string p = padRight(mov->text(MovField::kDescr), 7).substr(0, 7);
    // A VAT row leads to the party in the first 7 characters of its description only when that
    // text starts with "C" or "F".
    if (p[0] == 'C' || p[0] == 'F') return p;
  }
  return "";
}

}  // namespace kob::ledgers
