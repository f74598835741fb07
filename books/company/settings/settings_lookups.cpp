// The look-ups of the company settings forms.
#include "books/company/settings/settings_lookups.h"

#include "books/company/settings/settings_fields.h"
#include "books/company/settings/settings_records.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"
#include "vorlan/users/user_login.h"

namespace kob::company {
namespace {

// This right is checked before TABIBAN opens the bank-account form.
constexpr int kTablesRight = 2;

// Passes the table, header, footer and code width to lookupIntoField; the header is empty for
// look-ups that have no column titles.
bool pickFromTable(Runtime& rt, const char* table, const char* footer, int width, const char* header = "") {
  return forms::lookupIntoField(rt, {table, header, footer, width});
}

// Puts a chosen code into the field as the look-ups do.
bool putChoice(Runtime& rt, const std::string& code) {
  // Sets `_VAR` first, then queues the code's characters and Enter, so the field receives them as
  // if they were typed; the false result keeps the look-up from closing the field itself.
  SettingsFields::setVar(rt, Value::text(code));
  KeyQueue& q = rt.service<Console>().queue();
  q.pushText(code);
  q.push(key::kEnter);
  return false;
}

// A list over one open table, limited to the keys beginning with `prefix`
// (all keys when empty), starting at prefix + start.
struct RecordPick {
  // pickRecord returns "" at once when no work area is open under this alias.
  const char* alias;
  // The index order that the list runs in, passed to the pick as a number.
  int order;
  std::string prefix;
  std::string start;
  const char* line;  // expression of a row
  const char* header;
  const char* footer;
  const char* field;  // the field whose text is chosen
};

// The text of the chosen record's field; "" when nothing was chosen.
std::string pickRecord(Runtime& rt, const RecordPick& p) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find(p.alias);
  if (!a) return {};
  forms::TablePickSpec pick;
  pick.table = Value::text(p.alias);
  pick.order = Value::integer(p.order);
  pick.line = Value::text(p.line);
  // The list starts at prefix + start: with prefix "N" and typed "012" it starts at "N012".
  pick.start = Value::text(p.prefix + p.start);
  // A non-empty prefix becomes both the top and the bottom of the scope, which limits the list to
  // keys that begin with it.
  if (!p.prefix.empty()) {
    pick.scopeTop = Value::text(p.prefix);
    pick.scopeBottom = Value::text(p.prefix);
  }
  forms::PickOptions opts;
  opts.header = p.header;
  opts.footer = p.footer;
  opts.anchor = forms::activeAnchor(rt);
  if (!forms::TablePickList(rt, pick, opts).run()) return {};
  // Reads the chosen field from the area's current record, using the index fieldPos gives less
  // one.
  Value v = a->get(a->fieldPos(p.field) - 1);
  return v.isText() ? v.textCopy() : std::string();
}

}  // namespace

bool SettingsLookups::legalForm(Runtime& rt) { return pickFromTable(rt, "TAB_FG", "Codici forme giuridiche", 2); }

bool SettingsLookups::representativeOffice(Runtime& rt) {
  return pickFromTable(rt, "TAB_LR", "Codici carica legale rappresentante", 2);
}

bool SettingsLookups::statementType(Runtime& rt) { return pickFromTable(rt, "TAB_BI", "Selezione tipo bilancio", 1); }

bool SettingsLookups::pensionFund(Runtime& rt) {
  return pickFromTable(rt, "TAB_CP", "Selezione tipo cassa previdenziale", 4, "Cod.   Descrizione");
}

bool SettingsLookups::bankAccount(Runtime& rt, bool code) {
  // Exactly three digits typed, e.g. "012", list order 1 from N012; any other text lists order 2
  // from the first N key.
  const std::string typed = trimmed(SettingsFields::varText(rt));
  const bool byCode = typed.size() == 3 && digitsOnly(typed);
  const std::string chosen = pickRecord(rt, {"tabe", byCode ? 1 : 2, "N", byCode ? typed : "", "codice+\" - \"+descr",
                                             "Cod - Descrizione", "Selezione codici IBAN", code ? "CODICE" : "DESCR"});
  if (chosen.empty()) return false;
  // The description is passed through padRight to 27 characters, while a code is put exactly as
  // read.
  return putChoice(rt, code ? chosen : padRight(chosen, 27));
}

bool SettingsLookups::municipality(Runtime& rt) {
  // The typed text is trimmed and upper-cased; digits alone list order 1 from the top, while a
  // name such as "ROMA" lists order 2 starting at "ROMA".
  const std::string typed = upperName(trimmed(SettingsFields::varText(rt)));
  const bool byCode = digitsOnly(typed);
  const std::string chosen =
      pickRecord(rt, {"com", byCode ? 1 : 2, "", byCode ? "" : typed, "comune+\" \"+provincia+\" \"+codice",
                      "Comune                              Pr Codice", "Selezione comuni", "CODICE"});
  return chosen.empty() ? false : putChoice(rt, chosen);
}

bool SettingsLookups::account(Runtime& rt) {
  const std::string chosen =
      pickRecord(rt, {"pdc", 2, "", "", "codice+\" \"+denomi", "Codice Descrizione", "Selezione conti", "CODICE"});
  return chosen.empty() ? false : putChoice(rt, chosen);
}

bool SettingsLookups::bankAccounts(Runtime& rt) {
  if (!users::okUte(rt, kTablesRight)) return false;
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "codiban");
  if (!form) {
    forms::msgInfo(rt, kNotAvailable);
    return false;
  }
  auto& areas = rt.service<dbf::WorkAreas>();
  // Remembers the selected area so that it can be selected again after the form, but only if that
  // area still exists.
  const int old = areas.currentNumber();
  bool opened = true;
  // Opening stops at the first table getArea fails on, and the form loop is then skipped.
  for (const char* name : {"semnet", "abi", "tabe"}) opened = opened && data::getArea(rt, name, false, false);
  // dataEntry is run again for as long as it returns true, so the form opens again after each
  // confirmation and stops when it ends with Esc.
  while (opened && forms::dataEntry(rt, *form)) {
  }
  if (areas.area(old)) areas.select(old);
  // Always returns false, so the calling field stays active.
  return false;
}

}  // namespace kob::company
