// The F2 lists of the party and article forms.
#include "books/masterdata/party_lookups.h"

#include "books/masterdata/form_values.h"
#include "books/masterdata/name_search.h"
#include "books/masterdata/open_table.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/master/master_forms.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::masterdata {
namespace {

// A list over an open table; the chosen record's `field` goes into the field.
struct RecordPick {
  // The table's alias as openTable knows it; when it cannot be opened, pick returns nothing.
  const char* alias;
  int order;
  // Where the list starts within the scope; it is appended to `scope` to form the starting key.
  std::string start;
  std::string scope;  // keys beginning with it; "" all
  // An expression in the form language, evaluated for each record to draw its line in the list.
  const char* line;
  // An extra condition in the form language; "" lists every record in scope.
  std::string filter;
  const char* header;
  const char* footer;
  // The field read from the chosen record; every list in this file reads CODICE.
  const char* field;
  std::string search;  // the Ctrl+F2 text, for KOB_CONTIENE
};

// The chosen record's field; nothing when the list was left.
std::optional<std::string> pick(Runtime& rt, const RecordPick& p) {
  // The table is opened here so that its current record can be saved before the list moves it.
  dbf::WorkArea* a = openTable(rt, p.alias);
  if (!a) return std::nullopt;
  // The Scope gives NameSearch the Ctrl+F2 text for as long as the list runs; with "" the list has
  // no containment text.
  NameSearch::Scope search(rt, p.search);
  forms::TablePickSpec request;
  request.table = Value::text(p.alias);
  request.order = Value::integer(p.order);
  request.line = Value::text(p.line);
  // The starting key is the scope plus the typed start: kind "C" with start "000042" starts at
  // "C000042".
  request.start = Value::text(p.scope + p.start);
  // Top and bottom are both the scope, so only keys beginning with it are listed.
  if (!p.scope.empty()) request.scopeTop = request.scopeBottom = Value::text(p.scope);
  request.filter = p.filter;
  forms::PickOptions opts;
  opts.header = p.header;
  opts.footer = p.footer;
  opts.anchor = forms::activeAnchor(rt);
  // The record number is saved before the list runs, because the list moves the table.
  const uint32_t back = a->recno();
  if (!forms::TablePickList(rt, request, opts).run()) return std::nullopt;
  // The field is read while the table still stands on the record the list left it on; only then is
  // the saved record restored.
  std::string chosen = a->text(p.field);
  a->goTo(back);
  return chosen;
}

bool pickIntoField(Runtime& rt, const RecordPick& p) {
  const std::optional<std::string> code = pick(rt, p);
  if (!code) return false;
  // The code is padded to the field's current width, or left at its own length when longer: a
  // 10-character field gets "000042" followed by four spaces.
  return chooseIntoField(rt, padRight(*code, std::max(varText(rt).size(), code->size())));
}

std::string sixDigits(const std::string& typed) {
  // Shorter input is zero-padded on the left ("42" gives "000042"); six or more characters are
  // returned unchanged, even when longer.
  return typed.size() >= 6 ? typed : std::string(6 - typed.size(), '0') + typed;
}

// A non-text filter counts as no filter.
std::string filterText(const Value& filter) { return filter.isText() ? trimmed(filter.asText()) : std::string(); }

std::string joined(const std::string& condition, const std::string& more) {
  if (condition.empty()) return more;
  if (more.empty()) return condition;
  // Either part alone is returned as it is; both give "(A).and.B", so the caller's condition is
  // wrapped before the containment test is added.
  return "(" + condition + ").and." + more;
}

bool lookup(Runtime& rt, const char* table, const char* header, const char* footer, int width) {
  return forms::lookupIntoField(rt, {table, header, footer, width}, false);
}

// A destination of `customer`: its name; nothing when missing.
std::optional<std::string> destinationName(Runtime& rt, const std::string& customer, const std::string& code) {
  dbf::WorkArea* ana = openTable(rt, "ana");
  if (!ana) return std::nullopt;
  data::TableVisit kept(*ana);
  ana->setOrder(5);
  // Destinations are keyed in order 5 by the customer's code padded to 6 followed by the
  // destination code.
  if (!(ana->seek(Value::text(padRight(customer, 6) + code), false, false) && ana->found())) return std::nullopt;
  return ana->text("RAGSOC");
}

}  // namespace

bool lkpAna(Runtime& rt, const std::string& kind, const Value& filter) {
  const std::string typed = trimmed(varText(rt));
  const std::string condition = filterText(filter);
  const bool contains = byCtrlF2(rt);
  // The list goes by code only when there is no Ctrl+F2, no filter, and the typed text is empty or
  // all digits; anything else lists by name.
  const bool byCode = !contains && condition.empty() && (typed.empty() || digitsOnly(typed));
  // The start is "" after Ctrl+F2, the code zero-padded to 6 when listing by code, or the typed
  // text in upper case when listing by name; typing "42" for kind "C" starts at "C000042", typing
  // "ros" starts at "CROS".
  RecordPick p{"ana",
               byCode ? 1 : 2,
               contains ? "" : byCode ? (typed.empty() ? "" : sixDigits(typed)) : upperAscii(typed),
               kind,
               "ana->codice+\" \"+Left(Trim(ana->ragsoc)+\" \"+ana->ultrag,65)",
               joined(condition, contains ? "KOB_Contiene(ana->ragsoc)" : ""),
               "Codice Ragione sociale",
               "Selezione conto",
               "CODICE",
               contains ? typed : ""};
  // The list writes the chosen party's code, not the name shown.
  return pickIntoField(rt, p);
}

bool lkpPiva(Runtime& rt, const std::string& kind, int order) {
  const std::string typed = trimmed(varText(rt));
  const bool vat = order == 3;
  // Listing by VAT number or by fiscal code starts from the typed value as it is, with no padding,
  // within the parties of the kind.
  RecordPick p{"ana",
               order,
               typed,
               kind,
               vat ? "ana->pariva+\" \"+ana->ragsoc" : "ana->codfis+\" \"+ana->ragsoc",
               "",
               vat ? "Partita IVA Ragione sociale" : "Codice fiscale   Ragione sociale",
               vat ? "Selezione per partita IVA" : "Selezione per codice fiscale",
               "CODICE",
               ""};
  return pickIntoField(rt, p);
}

bool lkpArt(Runtime& rt, const Value& filter) {
  const std::string typed = trimmed(varText(rt));
  const std::string condition = filterText(filter);
  const bool contains = byCtrlF2(rt);
  const bool byCode = !contains && condition.empty() && (typed.empty() || digitsOnly(typed));
  // Articles follow the same rules as lkpAna, but with no kind scope: the whole `art` table is
  // listed.
  RecordPick p{"art",
               byCode ? 1 : 2,
               contains ? "" : byCode ? (typed.empty() ? "" : sixDigits(typed)) : upperAscii(typed),
               "",
               "art->codice+\" \"+art->denomi",
               joined(condition, contains ? "KOB_Contiene(art->denomi)" : ""),
               "Codice Descrizione",
               "Selezione articolo",
               "CODICE",
               contains ? typed : ""};
  return pickIntoField(rt, p);
}

RecordPick municipalityPick(const std::string& typed, const std::string& filter) {
  // Unlike the party lists, the typed code is not zero-padded: "15" starts the list by code at
  // "15".
  const bool byCode = typed.empty() || digitsOnly(typed);
  return RecordPick{"com",
               byCode ? 1 : 2,
               typed,
               "",
               "com->codice+\" \"+Trim(com->comune)+\" (\"+com->provincia+\") \"+com->catasto",
               filter,
               "ISTAT  Denominazione, provincia e codice catastale",
               "Selezione comune o stato estero",
               "CODICE",
               ""};
}

bool lkpComuni(Runtime& rt, const Value& filter) {
  return pickIntoField(rt, municipalityPick(upperAscii(trimmed(varText(rt))), filterText(filter)));
}

std::optional<std::string> pickMunicipality(Runtime& rt, const std::string& name) {
  // There is no filter and no pad, so a name goes through as given; with an empty name the list
  // starts at the top by code.
  return pick(rt, municipalityPick(name, ""));
}

bool lkpPg(Runtime& rt) { return lookup(rt, "TAB_PG", "Cod. Descrizione", "Selezione personalit\xE0 giuridica", 1); }

bool lkpComIva(Runtime& rt) { return lookup(rt, "TAB_CI", "Cod. Descrizione", "Selezione tipo operazione", 1); }

bool lkpTipCon(Runtime& rt) { return lookup(rt, "TAB_TC", "Cod. Descrizione", "Tipo conto", 1); }

bool lkpTipCav(Runtime& rt) { return lookup(rt, "TAB_AV", "Cod. Descrizione", "Tipo conto", 1); }

bool lkpDest(Runtime& rt, const std::string& customer, bool choose) {
  // The customer is trimmed and padded to 6, so it matches the first part of the order-5 key of
  // its destinations.
  const std::string owner = padRight(trimmed(customer), 6);
  RecordPick p{"ana",
               5,
               "",
               owner,
               "ana->codice+\" \"+Left(ana->ragsoc,40)+\" \"+Left(ana->indiri,15)",
               "ana->tipo==\"D\"",
               "Codice  Ragione sociale ed indirizzo",
               "Selezione destinatari",
               "CODICE",
               ""};
  const std::optional<std::string> code = pick(rt, p);
  if (!code) return false;
  // With `choose` the code is written into the field, following the same width rule as
  // pickIntoField.
  if (choose) return chooseIntoField(rt, padRight(*code, std::max(varText(rt).size(), code->size())));
  dbf::WorkArea* ana = openTable(rt, "ana");
  auto& areas = rt.service<dbf::WorkAreas>();
  // The destination table's work area is selected for as long as `sel` lives, so the record is
  // opened in that area.
  dbf::WorkAreas::Selection sel(areas, ana->number());
  data::TableVisit kept(*ana);
  ana->setOrder(5);
  const Value key = Value::text(owner + *code);
  // Lookup with the customer plus chosen code; when found the record is opened in "viddes". The
  // answer is false either way.
  if (ana->seek(key, false, false) && ana->found()) master::editMasterRecord(rt, key, "viddes");
  return false;
}

// The customer whose destinations the field holds: the form's customer
// field ("mCodice"), or its second field in a form without one.
static Value destinationOwner(Runtime& rt) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  if (!form) return Value();
  const int pos = form->getPos("mCodice");
  // Form positions count from 1, so the fallback is the form's second field, and only when the
  // form has at least two.
  if (pos > 0) return form->get(pos).value();
  return form->size() >= 2 ? form->get(2).value() : Value();
}

bool ctrlDestin(Runtime& rt) {
  const std::string typed = trimmed(varText(rt));
  // Leaving the field with F4 passes whatever it holds; an empty field passes too.
  if (leavingWithF4(rt)) return true;
  if (typed.empty()) return true;
  // Up to 6 digits are allowed; "1234567" or "A1" is refused before any lookup.
  if (!digitsOnly(typed) || typed.size() > 6) return false;
  const std::string code = sixDigits(typed);
  const Value customer = destinationOwner(rt);
  // The destination must exist for the customer the form holds; when that customer is not text the
  // field is refused.
  if (!customer.isText() || !destinationName(rt, customer.textCopy(), code)) return false;
  // The zero-padded code replaces the typed one at the field's width: "7" becomes "000007".
  setVar(rt, Value::text(padRight(code, std::max(varText(rt).size(), code.size()))));
  return true;
}

bool dispDestin(Runtime& rt) {
  const std::string code = trimmed(varText(rt));
  const Value customer = destinationOwner(rt);
  std::string name;
  // A code the customer does not have leaves the name empty.
  if (!code.empty() && customer.isText())
    name = destinationName(rt, customer.textCopy(), sixDigits(code)).value_or(std::string());
  // An empty name still writes 40 blanks, which clears a name shown earlier.
  writeBesideField(rt, padRight(name, 40), 7);
  return true;
}

}  // namespace kob::masterdata
