// The F2 lists of the code lists and the checks against lookup tables.
#include "books/masterdata/codes_lookups.h"

#include "books/masterdata/code_records.h"
#include "books/masterdata/form_values.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::masterdata {
namespace {

// Every fixed-table list goes through here: the table, header, footer and code width are passed as
// one spec to the shared lookup, with the flag always false.
bool lookup(Runtime& rt, const char* table, const char* header, const char* footer, int width) {
  return forms::lookupIntoField(rt, {table, header, footer, width}, false);
}

}  // namespace

// Returns false when the code table is not open or `kind` is not exactly one character. The list
// is by code (order 1) only when no text filter is given and the typed value is blank or all
// digits; otherwise it is by description (order 2) and starts at the upper-cased text. For
// example, kind "P" with "12" typed starts at "P12", and "cassa" typed starts at "PCASSA". Both
// scope bounds are `kind`, so only records of that kind are listed.
bool lkpTab(Runtime& rt, const std::string& kind, const Value& filter) {
  dbf::WorkArea* tabe = codeTable(rt);
  if (!tabe || kind.size() != 1) return false;
  const std::string typed = trimmed(varText(rt));
  const std::string condition = filter.isText() ? trimmed(filter.asText()) : std::string();
  const bool byCode = condition.empty() && (typed.empty() || digitsOnly(typed));
  forms::TablePickSpec pick;
  pick.table = Value::text("tabe");
  pick.order = Value::integer(byCode ? 1 : 2);
  pick.line = Value::text("tabe->codice+\" - \"+tabe->descr");
  pick.start = Value::text(kind + (byCode ? typed : upperAscii(typed)));
  pick.scopeTop = pick.scopeBottom = Value::text(kind);
  pick.filter = condition;
  forms::PickOptions opts;
  opts.header = "Cod - Descrizione";
  opts.footer = "Selezione da tabella";
  opts.anchor = forms::activeAnchor(rt);
  // The record is remembered before the list moves the table, and CODICE is read before going
  // back. The form that called the list therefore finds `tabe` where it left it.
  const uint32_t back = tabe->recno();
  if (!forms::TablePickList(rt, pick, opts).run()) return false;
  const std::string code = tabe->text("CODICE");
  tabe->goTo(back);
  const std::string current = varText(rt);
  // The code is padded to the longer of the field's current text and the code, so it is never cut
  // and the field keeps its width.
  return chooseIntoField(rt, padRight(code, std::max(current.size(), code.size())));
}

bool lkpCecf(Runtime& rt) { return lookup(rt, "TAB_AI", "Cod.  Descrizione", "Selezione natura IVA", 5); }

bool lkpRegFisc(Runtime& rt) { return lookup(rt, "TAB_RF", "Cod. Descrizione", "Selezione regime fiscale", 4); }

bool lkpAutoFt(Runtime& rt) { return lookup(rt, "TAB_TA", "Cod. Descrizione", "Tipo autofattura", 1); }

bool lkpTipMag(Runtime& rt) { return lookup(rt, "TAB_TM", "Cod. Descrizione", "Selezione tipo magazzino", 1); }

bool lkpPagFel(Runtime& rt) {
  return lookup(rt, "TAB_MP", "Cod.   Descrizione", "Selezione modalit\xE0 di pagamento", 4);
}

// The value is trimmed at the right only. Anything longer than `width` is refused before the table
// is read, and a missing table also refuses. For example, "N2" checked against a width of 5 is
// looked up as "N2   ".
bool blankOrInLookup(Runtime& rt, std::string_view table, std::string_view value, size_t width) {
  const std::string_view v = trimRight(value);
  if (v.empty()) return true;
  if (v.size() > width) return false;
  const auto items = rt.service<forms::LookupTables>().items(table);
  return items && forms::LookupTables::isValid(*items, padRight(v, width));
}

bool ctrlTabNatura(Runtime& rt) { return blankOrInLookup(rt, "TAB_AI", varText(rt), 5); }

bool ctrlTabRegFisc(Runtime& rt) { return blankOrInLookup(rt, "TAB_RF", varText(rt), 4); }

bool ctrlModPag(Runtime& rt) { return blankOrInLookup(rt, "TAB_MP", varText(rt), 4); }

}  // namespace kob::masterdata
