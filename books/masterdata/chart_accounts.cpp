// Reading the chart of accounts and its F2 lists.
#include "books/masterdata/chart_accounts.h"

#include "books/masterdata/form_values.h"
#include "books/masterdata/name_search.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_table.h"

namespace kob::masterdata {
namespace {

// A list over an open chart-shaped table whose chosen CODICE goes into the
// field; `search` (a typed text) is held for KOB_CONTIENE, which the filter
// calls, never spliced into it.
struct ChartPick {
  // The alias of the open table that is listed and whose CODICE is taken.
  const char* alias;
  // The index order: 1 for code, 2 for name.
  int order;
  // The key the list starts at.
  std::string start;
  // The expression that builds each list line, in the forms' own expression language.
  const char* line;
  // The record filter expression; empty means no filter.
  std::string filter;
  const char* header;
  const char* footer;
  // Text made available to KOB_Contiene through NameSearch::Scope while the list runs.
  std::string search;
};

// `width` is how many characters of CODICE are kept: 2 for groups, 4 for ledgers, 6 for accounts.
// The result is padded to the larger of that width and the current field length; for example a
// ledger "1203  " with a 6-character field gives "1203" plus two blanks.
bool pickChart(Runtime& rt, const ChartPick& p, size_t width) {
  dbf::WorkArea* a = rt.service<dbf::WorkAreas>().find(p.alias);
  if (!a) return false;
  NameSearch::Scope search(rt, p.search);
  forms::TablePickSpec pick;
  pick.table = Value::text(p.alias);
  pick.order = Value::integer(p.order);
  pick.line = Value::text(p.line);
  pick.start = Value::text(p.start);
  pick.filter = p.filter;
  forms::PickOptions opts;
  opts.header = p.header;
  opts.footer = p.footer;
  opts.anchor = forms::activeAnchor(rt);
  // Saves the record, because the list moves the pointer. The position is restored after CODICE is
  // read.
  const uint32_t back = a->recno();
  // A missing table or a list left without a choice returns false, and the field is unchanged.
  if (!forms::TablePickList(rt, pick, opts).run()) return false;
  const std::string code = a->text("CODICE");
  a->goTo(back);
  return chooseIntoField(rt, padRight(code.substr(0, width), std::max(varText(rt).size(), width)));
}


// Opens `name` under `alias` when it is not open, the selection kept.
bool ensureOpen(Runtime& rt, const char* name) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (areas.find(name)) return true;
  const int old = areas.currentNumber();
  // getArea may change the selection. The earlier area is selected again only if it still exists.
  const bool ok = data::getArea(rt, name, false, false);
  if (areas.area(old)) areas.select(old);
  return ok;
}

}  // namespace

dbf::WorkArea* chartTable(Runtime& rt) {
  return ensureOpen(rt, "pdc") ? rt.service<dbf::WorkAreas>().find("pdc") : nullptr;
}

std::optional<ChartEntry> findChartEntry(Runtime& rt, std::string_view alias, std::string_view code) {
  // "pdc" is opened when needed; any other alias must already be open.
  dbf::WorkArea* a = alias == "pdc" ? chartTable(rt) : rt.service<dbf::WorkAreas>().find(alias);
  // A blank code, or an unopened table, gives nothing.
  if (!a || trimmed(code).empty()) return std::nullopt;
  const uint32_t back = a->recno();
  const int order = a->order();
  // Seeks in order 1 with the code padded to 6, so "12" finds the group record "12" plus four
  // blanks. The order and the record are restored before returning, so a caller scanning the same
  // table keeps its place.
  a->setOrder(1);
  std::optional<ChartEntry> e;
  if (a->seek(Value::text(padRight(code, 6)), false, false) && a->found())
    e = ChartEntry{a->text("CODICE"), a->text("DENOMI"), a->text("TIPO"), a->text("REFINA")};
  a->setOrder(order);
  a->goTo(back);
  return e;
}

bool isChartAccount(Runtime& rt, std::string_view code) {
  // Only full 6-digit codes pass; an existing group "12" or ledger "1203" is refused.
  return code.size() == 6 && digitsOnly(code) && findChartEntry(rt, "pdc", code).has_value();
}

bool lkpGruppi(Runtime& rt, int significant) {
  if (!chartTable(rt)) return false;
  const std::string typed = trimmed(varText(rt));
  // An empty or numeric value lists by code from the typed value. Any other text lists by name,
  // starting at its upper-case form.
  const bool byCode = typed.empty() || digitsOnly(typed);
  // 2 picks groups; any other value is treated as ledgers, filtered by a trimmed code length of 4.
  const bool groups = significant == 2;
  ChartPick p{"pdc",
              byCode ? 1 : 2,
              byCode ? typed : upperAscii(typed),
              groups ? "PadR(Left(pdc->codice,2),4)+PadR(pdc->denomi,29)+PdcTipo(pdc->tipo)"
                     : "Left(pdc->codice,4)+\"  \"+PadR(pdc->denomi,27)+PdcTipo(pdc->tipo)",
              groups ? "Len(Trim(pdc->codice))==2" : "Len(Trim(pdc->codice))==4",
              groups ? "Cod Denominazione                Tipo" : "Cod.  Denominazione              Tipo",
              groups ? "Selezione gruppo" : "Selezione mastro",
              ""};
  return pickChart(rt, p, static_cast<size_t>(significant));
}

bool lkpConti(Runtime& rt, const Value& filter) {
  if (!chartTable(rt)) return false;
  const std::string typed = trimmed(varText(rt));
  const std::string condition = filter.isText() ? trimmed(filter.asText()) : std::string();
  // A caller's filter forces name order even for a numeric value. The filter is joined to the
  // 6-digit length test in parentheses.
  const bool byCode = condition.empty() && (typed.empty() || digitsOnly(typed));
  std::string expr = "Len(Trim(pdc->codice))==6";
  if (!condition.empty()) expr += ".and.(" + condition + ")";
  ChartPick p{"pdc",
              byCode ? 1 : 2,
              byCode ? typed : upperAscii(typed),
              "pdc->codice+\" \"+pdc->denomi+\" \"+pdc->codfin+If(Empty(pdc->riclas),Chr(183),\" \")",
              expr,
              "Codice Descrizione",
              "Selezione conto",
              ""};
  return pickChart(rt, p, 6);
}

bool lkpContiContaining(Runtime& rt) {
  if (!chartTable(rt)) return false;
  // Lists in name order from the top. The typed text is only the search text, read by KOB_Contiene
  // in the filter.
  ChartPick p{"pdc", 2, "", "pdc->codice+\" \"+pdc->denomi", "Len(Trim(pdc->codice))==6.and.KOB_Contiene(pdc->denomi)",
              "Codice Descrizione", "Selezione conto", trimmed(varText(rt))};
  return pickChart(rt, p, 6);
}

bool lkpPcs(Runtime& rt) {
  // `pcs` must already be open; otherwise the list returns false.
  if (!rt.service<dbf::WorkAreas>().find("pcs")) return false;
  // With Ctrl+F2 the list is in name order, limited to names containing the typed text. Otherwise
  // it is in code order, starting at the typed value.
  const bool byName = byCtrlF2(rt);
  const std::string typed = upperAscii(trimmed(varText(rt)));
  std::string filter = "Len(Trim(pcs->codice))==6";
  if (byName) filter += ".and.KOB_Contiene(pcs->denomi)";
  ChartPick p{"pcs", byName ? 2 : 1, byName ? "" : typed, "pcs->codice+\" \"+pcs->denomi", filter,
              "Codice Descrizione", "Selezione conto", typed};
  return pickChart(rt, p, 6);
}

bool lkpGenya(Runtime& rt) {
  // `gpd` has no code-length filter, and each name is cut to 88 characters.
  if (!rt.service<dbf::WorkAreas>().find("gpd")) return false;
  const bool byName = byCtrlF2(rt);
  const std::string typed = upperAscii(trimmed(varText(rt)));
  ChartPick p{"gpd",        byName ? 2 : 1, byName ? "" : typed, "gpd->codice+\" \"+Left(gpd->denomi,88)",
              byName ? "KOB_Contiene(gpd->denomi)" : "", "Codice Descrizione", "Selezione conto", typed};
  return pickChart(rt, p, 6);
}

bool lkpTipGru(Runtime& rt) {
  return forms::lookupIntoField(rt, {"TAB_TG", "Cod. Descrizione", "Selezione tipo gruppo", 1}, false);
}

bool lkpRefin(Runtime& rt) {
  return forms::lookupIntoField(rt, {"TAB_RE", "Cod. Descrizione", "Selezione voce di rendiconto", 2}, false);
}

bool ctrlConto(Runtime& rt) {
  // A blank value is accepted.
  const std::string v = trimmed(varText(rt));
  return v.empty() || isChartAccount(rt, v);
}

}  // namespace kob::masterdata
