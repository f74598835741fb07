// The stock prints and their entries.
#include "books/stock/stock_prints.h"

#include <algorithm>

#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/stock/form_entry.h"
#include "books/stock/situation_print.h"
#include "books/stock/stock_names.h"
#include "books/stock/type_totals.h"
#include "books/stock/warehouse_ledger.h"
#include "books/stock/warehouse_situation.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock {
namespace {

// DADATA on 1 January, ADATA on the earlier of 31 December and today.
void yearPeriod(Runtime& rt) {
  // The year end is read first so that it can be compared with today: if the year is still open,
  // ADATA becomes today, and if the year has ended, ADATA becomes its own year end.
  const Date end = journal::DocumentTypes::yearEnd(rt);
  vars(rt).assign("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  vars(rt).assign("ADATA", Value::date(std::min(end, Date::today())));
}

// Sets DADATA and ADATA as a side effect and always returns logical true.
Value fnDaDataAData(Runtime& rt, Args&) {
  yearPeriod(rt);
  return Value::logical(true);
}

// Builds the filter from the variables a selection form leaves behind. DADATA and ADATA must
// exist, because `find` is dereferenced without a check. MART is used only when it holds text.
WarehouseFilter typedFilter(Runtime& rt) {
  WarehouseFilter f;
  f.warehouse = trimmed(vars(rt).text("MNMAG"));
  const std::string type = trimmed(vars(rt).text("MTIPMAG"));
  // Only the first character of the trimmed type is kept. For example, " G " gives 'G', and an
  // empty or all-blank MTIPMAG gives ' '.
  f.type = type.empty() ? ' ' : type[0];
  f.from = vars(rt).find("DADATA")->asDate();
  f.to = vars(rt).find("ADATA")->asDate();
  const Value* article = vars(rt).find("MART");
  // The default of six blanks trims to an empty article.
  if (article && article->isText()) f.article = trimmed(article->textCopy());
  return f;
}

// PROGSEQMN / PROGSEQMND over the typed selection: the work table filled;
// whether it has records.
bool fillWarehouse(Runtime& rt, const char* table, bool byParty) {
  // Both `mag`, which holds the rows, and the target table must open; otherwise nothing is read or
  // written.
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  dbf::WorkArea* out = data::openArea(rt, table);
  if (!mag || !out) return false;
  WarehouseTypes types(rt);
  // `byParty` is passed to both the read and the write, so the totals are grouped the way the
  // target table is laid out.
  const auto sums = WarehouseSituation::read(*mag, types, typedFilter(rt), byParty);
  // The table is rewritten even when no totals were found. False means either that the write
  // failed or that the selection matched nothing, and either way the callers print nothing.
  return WarehouseSituation::write(*out, sums, byParty) && !sums.empty();
}

// Both entries return the fill result as a logical: PROGSEQMN fills `mrn` by account totals, and
// PROGSEQMND fills `mrd` by article and party.
Value fnProgSeqMn(Runtime& rt, Args&) { return Value::logical(fillWarehouse(rt, "mrn", false)); }
Value fnProgSeqMnd(Runtime& rt, Args&) { return Value::logical(fillWarehouse(rt, "mrd", true)); }

// The work table printed under the alias `mrs` with the layout.
common::Outcome printUnderMrs(Runtime& rt, const char* table, const std::string& layout, const std::string& title) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // If the work table is already open under its own name, that area is closed first so the same
  // file can be opened again under the alias `mrs`.
  if (dbf::WorkArea* t = data::openArea(rt, table)) areas.close(t->number());
  if (!data::getAreaAlias(rt, table, "mrs", "", "", false, false))
    return common::Outcome::refused("Situazione del magazzino non apribile.");
  dbf::WorkArea* mrs = data::openArea(rt, "mrs");
  dbf::WorkArea* art = data::openArea(rt, "art");
  // The refusal is returned before any relation or variable is set up.
  if (!mrs || !art) return common::Outcome::refused("Archivi del magazzino non aperti.");
  art->setOrder(1);
  mrs->setOrder(1);
  // Both tables use order 1, and `art` follows `mrs` by `mrs->codice`, so each situation row moves
  // `art` to its article while the layout prints.
  mrs->addRelation(art->number(), "mrs->codice");
  areas.select(mrs->number());
  mrs->goTop();
  PrivateScope scope(rt);
  // The title has the current data path appended. For example, "Situazione Magazzino n. 01 " is
  // followed by that path.
  scope.declare("TITOLO", Value::text(title + common::DataPaths(rt).current()));
  // Both dates are formatted as dd/mm/yyyy, which gives "Dal <from> al <to>".
  scope.declare("PERIODO", Value::text("Dal " + vars(rt).find("DADATA")->asDate().format("dd/mm/yyyy") + " al " +
                                       vars(rt).find("ADATA")->asDate().format("dd/mm/yyyy")));
  // WCOND is the expression text ".T.", a condition that is true for every row; the same text is
  // passed to the situation totals.
  scope.declare("WCOND", Value::text(".T."));
  // The comparison is exact, so only "sitmag" declares the situation totals. The quantity variant
  // "sitmagq" and the other layouts do not.
  if (layout == "sitmag") declareSituationTotals(rt, scope, *mrs, ".T.");
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text("*");
  // Any nonzero result from dataPrint is reported as a refused print.
  if (report::dataPrint(rt, request) != 0) return common::Outcome::refused("Stampa non eseguita.");
  return common::Outcome::done();
}

// These are the defaults of the selection forms: warehouse "01", a blank type, a six-blank
// article, quantities-only "N" and the whole current year. They are declared in the caller's
// scope, so the form and fillWarehouse read the same variables.
void declareSelection(PrivateScope& scope, Runtime& rt) {
  scope.declare("MNMAG", Value::text("01"));
  scope.declare("MTIPMAG", Value::text(" "));
  scope.declare("MART", Value::text(std::string(6, ' ')));
  scope.declare("MSOLOQ", Value::text("N"));
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(journal::DocumentTypes::yearEnd(rt)));
}

// STSITMAG(layout): the situation of one warehouse in `mrn`, printed.
void situationOfWarehouse(Runtime& rt, const std::string& layout) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  // If the tables do not open, nothing is asked or printed.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "art\xA7*mrn\xA7mag")) return;
  PrivateScope scope(rt);
  declareSelection(scope, rt);
  // The function stops without a message when `entered` returns false, or when the fill fails or
  // finds no rows.
  if (!entered(rt, "madtadt") || !fillWarehouse(rt, "mrn", false)) return;
  const bool quantities = trimmed(vars(rt).text("MSOLOQ")) == "S";
  // The "q" suffix applies only to sitmag. For example, sitmag with MSOLOQ "S" prints "sitmagq",
  // while smag14 with "S" still prints "smag14".
  const std::string name = layout + (quantities && layout == "sitmag" ? "q" : "");
  common::tell(rt, printUnderMrs(rt, "mrn", name, "Situazione Magazzino n. " + vars(rt).text("MNMAG") + " "));
}

Value fnStSitMag(Runtime& rt, Args& a) {
  // The optional first argument names the layout and is trimmed; a missing or non-text argument
  // falls back to "sitmag".
  situationOfWarehouse(rt, a.has(0) && a[0].isText() ? trimmed(a[0].asText()) : std::string("sitmag"));
  return Value();
}
Value fnPrg225(Runtime& rt, Args&) {
  situationOfWarehouse(rt, "sitmag");
  return Value();
}
Value fnPrg3211(Runtime& rt, Args&) {
  // Takes the same path as STSITMAG but with the layout fixed to smag14.
  situationOfWarehouse(rt, "smag14");
  return Value();
}

// STSITMAGD (M_PRG3212): the situation by article and party in `mrd`.
Value fnStSitMagD(Runtime& rt, Args&) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "art\xA7*mrd\xA7mag")) return Value();
  PrivateScope scope(rt);
  declareSelection(scope, rt);
  // This path works like situationOfWarehouse but uses the form `mddtadt`, the per-party fill into
  // `mrd` and the layout `sartfor`, which has no quantity variant.
  if (!entered(rt, "mddtadt") || !fillWarehouse(rt, "mrd", true)) return Value();
  common::tell(rt, printUnderMrs(rt, "mrd", "sartfor", "Situazione Magazzino n. " + vars(rt).text("MNMAG") + " "));
  return Value();
}

// STAART(order): the article list in that order.
void articleList(Runtime& rt, int order) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7" "art")) return;
  dbf::WorkArea* art = data::openArea(rt, "art");
  // The order comes from the caller: 1 from fnPrg331 and 2 from fnPrg332.
  art->setOrder(order);
  art->goTop();
  // When `art` is empty, a stop message is shown and nothing is printed.
  if (art->eof()) {
    forms::msgStop(rt, "\xA7\xA7Non esistono voci\xA7\xA7nei limiti imposti\xA7\xA7", common::kWarningTitle);
    return;
  }
  // `art` is made the selected area before the print.
  rt.service<dbf::WorkAreas>().select(art->number());
  PrivateScope scope(rt);
  scope.declare("TITOLO", Value::text("Anagrafica articoli"));
  report::PrintRequest request;
  request.layout = "start";
  request.device = Value::text("*");
  if (report::dataPrint(rt, request) != 0) common::tell(rt, common::Outcome::refused("Stampa non eseguita."));
}

Value fnStaArt(Runtime& rt, Args& a) {
  // A numeric first argument is truncated to an int, so 2.7 gives order 2. Any other argument
  // gives order 1.
  articleList(rt, a.has(0) && a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 1);
  return Value();
}
Value fnPrg331(Runtime& rt, Args&) {
  articleList(rt, 1);
  return Value();
}
Value fnPrg332(Runtime& rt, Args&) {
  articleList(rt, 2);
  return Value();
}

// One run of the multiple ledger's form; false ends the function.
bool multipleOnce(Runtime& rt) {
  // Leaving the form returns false, which ends the loop in fnMultiMastrM.
  if (!entered(rt, "mastrmm")) return false;
  std::optional<std::string> device = report::outputDevice(rt, "*");
  // When no output device is chosen, only this round is skipped. The result is true, so the form
  // is shown again.
  if (!device) return true;
  WarehouseLedgerRequest r;
  r.from = vars(rt).find("DADATA")->asDate();
  r.to = vars(rt).find("ADATA")->asDate();
  r.device = Value::text(*device);
  r.flags.clear();
  // Each flag contributes exactly one character, and an empty value pads to a blank. For example,
  // the defaults "S", "S", "N", "N" give "SSNN".
  for (const char* f : {"MFLAGC", "MFLAGS", "MFLAGO", "MFLAGQ"}) r.flags += padRight(vars(rt).text(f), 1).substr(0, 1);
  r.warehouseType = trimmed(vars(rt).text("MTIPMAG"));
  // The start code is trimmed but the end code is passed as entered. Only a negative count is
  // reported; zero or more printed stays silent.
  const int printed = WarehouseLedger::multiple(rt, trimmed(vars(rt).text("DACODICE")), vars(rt).text("ACODICE"), r, "",
                                                vars(rt).text("MGRUPPO"), vars(rt).text("MCATEGO"));
  if (printed < 0) common::tell(rt, common::Outcome::refused("Stampa non eseguita."));
  return true;
}

Value fnMultiMastrM(Runtime& rt, Args&) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  // The tables are opened once and serve every round of the loop below.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "art\xA7" "afa\xA7" "ana\xA7mag")) return Value();
  PrivateScope scope(rt);
  // The default code range runs from six blanks to "ZZZZZZ".
  scope.declare("DACODICE", Value::text(std::string(6, ' ')));
  scope.declare("ACODICE", Value::text("ZZZZZZ"));
  for (const char* f : {"MFLAGC", "MFLAGS"}) scope.declare(f, Value::text("S"));
  for (const char* f : {"MFLAGO", "MFLAGQ"}) scope.declare(f, Value::text("N"));
  scope.declare("MTIPMAG", Value::text(" "));
  scope.declare("MGRUPPO", Value::text(std::string(3, ' ')));
  scope.declare("MCATEGO", Value::text(std::string(3, ' ')));
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(journal::DocumentTypes::yearEnd(rt)));
  // multipleOnce is repeated until the form is left.
  while (multipleOnce(rt)) {
  }
  return Value();
}

// M_PRG24, M_PRG25: the article rows of a period per article or party and
// document type.
void typeTotals(Runtime& rt, TotalsBy by) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  const bool articles = by == TotalsBy::Article;
  // The article totals open `art` and the party totals open `ana`, so the relation below has its
  // name table.
  if (!data::netAprFile(rt, articles ? "semnet\xA7" "art\xA7mag\xA7*tcau" : "semnet\xA7" "ana\xA7mag\xA7*tcau")) return;
  PrivateScope scope(rt);
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(journal::DocumentTypes::yearEnd(rt)));
  // The dates stay those of the current year unless the form `dadtadt` changes them; leaving the
  // form stops here.
  if (!entered(rt, "dadtadt")) return;
  forms::WaitWindow wait(rt, "Attendere, prego: elaborazione in corso");
  dbf::WorkArea* tcau = data::openArea(rt, "tcau");
  const Date from = vars(rt).find("DADATA")->asDate(), to = vars(rt).find("ADATA")->asDate();
  const int keys = writeTypeTotals(*data::openArea(rt, "mag"), *tcau, from, to, by);
  // The wait window is closed before any message or print below.
  wait.close();
  // A negative count means the temporary totals could not be written. Zero means there is nothing
  // to print, and the function returns silently.
  if (keys < 0) {
    common::tell(rt, common::Outcome::refused("Archivio temporaneo dei totali non scrivibile."));
    return;
  }
  if (keys == 0) return;
  dbf::WorkArea* names = data::openArea(rt, articles ? "art" : "ana");
  names->setOrder(1);
  // An article is found from the first six characters of `tcau->codice`, and a party from the
  // whole field.
  tcau->addRelation(names->number(), articles ? "Left(tcau->codice, 6)" : "tcau->codice");
  rt.service<dbf::WorkAreas>().select(tcau->number());
  tcau->goTop();
  scope.declare("TITOLO", Value::text(articles ? "Totali per causale ed articolo" : "Totali per causale e cliente/fornitore"));
  scope.declare("PERIODO", Value::text("Dal " + from.format("dd/mm/yyyy") + " al " + to.format("dd/mm/yyyy")));
  report::PrintRequest request;
  // The layout follows the grouping: "totcau" for articles and "totccf" for parties.
  request.layout = articles ? "totcau" : "totccf";
  request.device = Value::text("*");
  if (report::dataPrint(rt, request) != 0) common::tell(rt, common::Outcome::refused("Stampa non eseguita."));
}

Value fnPrg24(Runtime& rt, Args&) {
  typeTotals(rt, TotalsBy::Article);
  return Value();
}
Value fnPrg25(Runtime& rt, Args&) {
  typeTotals(rt, TotalsBy::Party);
  return Value();
}

// M_PRG312, M_PRG313: the value and inventory forms of the warehouse
// journal do nothing.
Value fnNothing(Runtime&, Args&) { return Value(); }

}  // namespace

// The same handler is registered more than once: fnStSitMagD serves both STSITMAGD and the stock
// book by supplier, and fnNothing serves both journal entries.
void registerStockPrints(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kDaDataAData, fnDaDataAData);
  f.add(names::kProgSeqMn, fnProgSeqMn);
  f.add(names::kProgSeqMnd, fnProgSeqMnd);
  f.add(names::kStSitMag, fnStSitMag);
  f.add(names::kStSitMagD, fnStSitMagD);
  f.add(names::kWarehouseSituation, fnPrg225);
  f.add(names::kStockBookArticles, fnPrg3211);
  f.add(names::kStockBookSuppliers, fnStSitMagD);
  f.add(names::kStaArt, fnStaArt);
  f.add(names::kArticlesByCode, fnPrg331);
  f.add(names::kArticlesByName, fnPrg332);
  f.add(names::kMultiMastrM, fnMultiMastrM);
  f.add(names::kTotalsByArticle, fnPrg24);
  f.add(names::kTotalsByParty, fnPrg25);
  f.add(names::kJournalValue, fnNothing);
  f.add(names::kJournalInventory, fnNothing);
}

}  // namespace kob::stock
