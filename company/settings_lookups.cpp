// The look-ups of the company settings forms.
#include "company/settings_lookups.h"

#include "company/settings_fields.h"
#include "platform/console/console.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/dataentry.h"
#include "vorlan/forms/form_engine_catalog.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/msgbox.h"
#include "vorlan/forms/picklist_array.h"
#include "vorlan/forms/picklist_table.h"
#include "vorlan/users/user_login.h"

namespace kob::company {
namespace {

// The right checked before the bank-account codes form is opened.
constexpr int kTablesRight = 2;

bool pickFromTable(Runtime& rt, const char* table, const char* footer, int width, const char* header = "") {
  // The footer names the table. `width` is the width of the code; the header is empty unless
  // given.
  return forms::lookupIntoField(rt, {table, header, footer, width});
}

// Puts a chosen code into the field as the look-ups do.
bool putChoice(Runtime& rt, const std::string& code) {
  FormFields::setVar(rt, Value::text(code));
  KeyQueue& q = rt.service<Console>().queue();
  q.pushText(code);
  q.push(key::kEnter);
  return false;
}

// A list over an open table limited to the keys beginning with `prefix`
// (all keys when empty); the text of `field` of the chosen record, or "".
std::string pickRecord(Runtime& rt, const char* alias, int order, const std::string& prefix, const std::string& start,
                       const char* line, const char* header, const char* footer, const char* field) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* a = areas.find(alias);
  if (!a) return {};
  forms::TablePickSpec spec;
  spec.table = Value::text(alias);
  spec.order = Value::integer(order);
  spec.line = Value::text(line);
  spec.start = Value::text(prefix + start);
  if (!prefix.empty()) {
    spec.scopeTop = Value::text(prefix);
    spec.scopeBottom = Value::text(prefix);
  }
  forms::PickOptions opts;
  opts.header = header;
  opts.footer = footer;
  opts.anchor = forms::activeAnchor(rt);
  if (!forms::TablePickList(rt, spec, opts).run()) return {};
  // fieldPos counts from 1 and get() from 0, hence the -1. The value read is that of the record
  // the list stopped on.
  Value v = a->get(a->fieldPos(field) - 1);
  return v.isText() ? v.textCopy() : std::string();
}

// An empty text is not all digits.
bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Only the ASCII letters a to z are raised; other bytes stay as they are.
std::string upperText(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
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
  const std::string typed = trimmedText(FormFields::varText(rt));
  // Exactly three typed digits search by code (order 1), starting at them. Anything else lists by
  // description (order 2) from the first "N" key. Example: "012" starts the list at code 012,
  // while "12" lists by description.
  const bool byCode = typed.size() == 3 && allDigits(typed);
  const std::string chosen = pickRecord(rt, "tabe", byCode ? 1 : 2, "N", byCode ? typed : "", "codice+\" - \"+descr",
                                        "Cod - Descrizione", "Selezione codici IBAN", code ? "CODICE" : "DESCR");
  if (chosen.empty()) return false;
  // A description is padded to 27 characters; a code is put as it is.
  return putChoice(rt, code ? chosen : paddedText(chosen, 27));
}

bool SettingsLookups::municipality(Runtime& rt) {
  const std::string typed = upperText(trimmedText(FormFields::varText(rt)));
  // Digits list by code from the start of the table, without using the typed text. Anything else,
  // an empty field included, lists by name (order 2) from the uppercased text.
  const bool byCode = allDigits(typed);
  const std::string chosen =
      pickRecord(rt, "com", byCode ? 1 : 2, "", byCode ? "" : typed, "comune+\" \"+provincia+\" \"+codice",
                 "Comune                              Pr Codice", "Selezione comuni", "CODICE");
  return chosen.empty() ? false : putChoice(rt, chosen);
}

bool SettingsLookups::account(Runtime& rt) {
  // Lists the chart of accounts in order 2 from its start and puts the chosen CODICE.
  const std::string chosen =
      pickRecord(rt, "pdc", 2, "", "", "codice+\" \"+denomi", "Codice Descrizione", "Selezione conti", "CODICE");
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
  const int old = areas.currentNumber();
  bool opened = true;
  // Opens semnet, abi and tabe in turn and stops at the first that fails. The form then runs only
  // if all three opened.
  for (const char* name : {"semnet", "abi", "tabe"}) opened = opened && data::getArea(rt, name, false, false);
  // Data entry repeats while the form is confirmed, and ends when it is left.
  while (opened && forms::dataEntry(rt, *form)) {
  }
  // The work area selected before is selected again only if it still exists.
  if (areas.area(old)) areas.select(old);
  return false;
}

}  // namespace kob::company
