// Prints over the warehouse rows chosen by a form.
#include "books/stock/note_prints.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/stock/form_entry.h"
#include "books/stock/stock_names.h"
#include "books/stock/warehouse_ledger.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"
#include "vorlan/report/report_functions.h"

namespace kob::stock {
namespace {

// Both the journal and the agent walk seek this order with the start date's dtos text, so rows
// come in date order from the first day of the period.
constexpr int kByDate = 1;  // dtos(data)+caus+ndoc+riga
constexpr int kNoteOrder = 5;  // causb+ndocb+riga

// The variable must already exist: every caller declares DADATA and ADATA in its scope before the
// form runs, and the pointer is dereferenced unchecked.
Date dateOf(Runtime& rt, const char* name) { return vars(rt).find(name)->asDate(); }

// Prints the selected area from its current row. A nonzero result of dataPrint is told as a
// refusal. The return is whatever tell makes of the outcome; the callers here ignore it.
bool print(Runtime& rt, const char* layout, const char* message = "") {
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text("*");
  request.message = message;
  return common::tell(rt, report::dataPrint(rt, request) == 0 ? common::Outcome::done()
                                                              : common::Outcome::refused("Stampa non eseguita."));
}

// Skips the rows that fail the for-text while the walk holds; whether a row
// passing both was found.
bool firstPassing(Runtime& rt, dbf::WorkArea& mag, const std::string& walk, const std::string& filter) {
  while (!mag.eof() && WarehouseLedger::holds(rt, walk) && !WarehouseLedger::holds(rt, filter)) mag.skip(1);
  // The walk is tested again because the loop may have stopped on a row outside the walk rather
  // than on a passing one; end of file or a failed walk leaves nothing to print.
  return !mag.eof() && WarehouseLedger::holds(rt, walk);
}

// CONBOLL(class): the delivery notes of a type of the class dated in the
// period, from the first such note.
constexpr const char* kNoteWalk = "mag->causb == TipDoc .and. mag->datab <= aData";
// The start date is in the filter, not the walk: the note order is by type and number, not date,
// so notes dated before the period are skipped rather than ending the walk.
constexpr const char* kNoteFilter = "mag->riga == 'A' .and. mag->datab >= daData";

// The type is TIPDOC padded to two characters. An unknown type, or one of another class, stops
// with a message, and the loop in notesOfClass shows the form again.
void notesOnce(Runtime& rt, char cls) {
  const std::string type = padRight(vars(rt).text("TIPDOC"), 2);
  const std::optional<journal::TypeInfo> info = journal::DocumentTypes::find(rt, type);
  if (!info || info->cls != cls) {
    forms::msgStop(rt, "Tipo documento non di classe " + std::string(1, cls), common::kWarningTitle);
    return;
  }
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  // Positioned at the first note of the type; the walk then ends at the first row of another type
  // or dated after ADATA.
  mag->setOrder(kNoteOrder);
  mag->seek(Value::text(type), true, false);
  if (!firstPassing(rt, *mag, kNoteWalk, kNoteFilter)) return;
  // The print runs over the selected area, so mag is made current while it stands on the first
  // passing row.
  rt.service<dbf::WorkAreas>().select(mag->number());
  print(rt, "listbol");
}

void notesOfClass(Runtime& rt, char cls) {
  // Declared before the open, so it is in scope on every return below, a failed open included.
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7mag")) return;
  dbf::WorkArea* ana = data::openArea(rt, "ana");
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  ana->setOrder(1);
  // Each mag row leads ana to its clifor, so the print can read the note's party.
  mag->addRelation(ana->number(), "mag->clifor");
  PrivateScope scope(rt);
  scope.declare("TITOLO", Value::text(cls == 'S' ? "VENDITE BOLLE" : "ACQUISTI BOLLE"));
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(journal::DocumentTypes::yearEnd(rt)));
  // The default type is the class letter and a blank, e.g. "S ".
  scope.declare("TIPDOC", Value::text(std::string(1, cls) + " "));
  // The same walk and filter texts that firstPassing uses are left in WCOND and FCOND for the
  // print.
  scope.declare("WCOND", Value::text(kNoteWalk));
  scope.declare("FCOND", Value::text(kNoteFilter));
  while (entered(rt, "datatdoc")) notesOnce(rt, cls);
}

Value fnConBoll(Runtime& rt, Args& a) {
  // Only a text trimming to exactly "C" gives purchases; a missing, non-text or other argument,
  // even lowercase "c", gives sales.
  const std::string cls = a.has(0) && a[0].isText() ? trimmed(a[0].asText()) : std::string("S");
  notesOfClass(rt, cls == "C" ? 'C' : 'S');
  return Value();
}
Value fnSalesNotes(Runtime& rt, Args&) {
  notesOfClass(rt, 'S');
  return Value();
}
Value fnPurchaseNotes(Runtime& rt, Args&) {
  notesOfClass(rt, 'C');
  return Value();
}

// M_PRG311: the warehouse journal of quantities.
constexpr const char* kJournalWalk = "mag->data <= aData";

std::string journalFilter(Runtime& rt) {
  // The comma after caus keeps two-character types from matching across neighbours: without it,
  // caus " B" would match inside "Z BCBA"; with it, " B," is not found in "Z ,BC,BA,".
  std::string f = "mag->cdoc $ 'AVPCS' .and. !(mag->caus + ',' $ 'Z ,BC,BA,')";
  // A blank warehouse selects every warehouse; the condition names the variable MNMag, so the
  // typed value is read when the text runs.
  if (!trimmed(vars(rt).text("MNMAG")).empty()) f += " .and. mag->nmagaz == MNMag";
  if (!trimmed(vars(rt).text("MTIPMAG")).empty()) f += " .and. mag->caus + ',' $ TipiMag";
  return f;
}

void journalOnce(Runtime& rt) {
  // TIPIMAG is recomputed on each confirmation, before the filter that names TipiMag is evaluated.
  vars(rt).assign("TIPIMAG", Value::text(WarehouseLedger::typesOf(rt, trimmed(vars(rt).text("MTIPMAG")))));
  const std::string filter = journalFilter(rt);
  vars(rt).assign("FCOND", Value::text(filter));
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  mag->setOrder(kByDate);
  // Starts at the first row dated on or after DADATA; the walk ends after ADATA.
  mag->seek(Value::text(dateOf(rt, "DADATA").dtos()), true, false);
  if (!firstPassing(rt, *mag, kJournalWalk, filter)) return;
  rt.service<dbf::WorkAreas>().select(mag->number());
  print(rt, "libgiom", "Stampa libro giornale");
}

Value fnWarehouseJournal(Runtime& rt, Args&) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7" "art\xA7mag")) return Value();
  dbf::WorkArea* ana = data::openArea(rt, "ana");
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  ana->setOrder(1);
  mag->addRelation(ana->number(), "mag->clifor");
  PrivateScope scope(rt);
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(journal::DocumentTypes::yearEnd(rt)));
  // Warehouse "01" is the default; blanking it drops the warehouse condition.
  scope.declare("MNMAG", Value::text("01"));
  scope.declare("MTIPMAG", Value::text(" "));
  scope.declare("PRGD", Value::number(0, 14, 2));
  scope.declare("PRGA", Value::number(0, 14, 2));
  scope.declare("TIPIMAG", Value::text(""));
  scope.declare("WCOND", Value::text(kJournalWalk));
  scope.declare("FCOND", Value::text(""));
  while (entered(rt, "riportm")) journalOnce(rt);
  return Value();
}

// M_PRG124: the article rows of the chosen class sold through an agent,
// copied into a temporary table by agent and date.
using AgentRow = std::tuple<std::string, std::string, uint32_t>;  // agent, date + document, record

std::vector<AgentRow> agentRows(Runtime& rt, dbf::WorkArea& mag) {
  // The class is the first character of TIPDOC. Classes "V" and "S" take rows of letter "J", and
  // any other class takes "I".
  const std::string cls = padRight(vars(rt).text("TIPDOC"), 1).substr(0, 1);
  const std::string letter = cls == "V" || cls == "S" ? "J" : "I";
  const std::string agent = trimmed(vars(rt).text("AGENTE")), article = trimmed(vars(rt).text("ARTICOLO"));
  const Date from = dateOf(rt, "DADATA"), to = dateOf(rt, "ADATA");
  std::vector<AgentRow> rows;
  mag.setOrder(kByDate);
  for (mag.seek(Value::text(from.dtos()), true, false); !mag.eof() && mag.date("DATA") <= to; mag.skip(1)) {
    const std::string rowAgent = trimmed(mag.text("CODAGE"));
    // A row is kept only if it is an article row of the class with a non-blank agent. A given
    // agent or article must also match after trimming.
    if (mag.text("RIGA") != letter || mag.text("CONTIP") != "M" || mag.text("CDOC") != cls || rowAgent.empty() ||
        (!agent.empty() && rowAgent != agent) || (!article.empty() && trimmed(mag.text("CODICE")) != article))
      continue;
    // The agent is padded to 6, so agents of different lengths compare at equal width and all rows
    // of one agent sort together. The dtos date text sorts chronologically, then by type and
    // number.
    rows.emplace_back(padRight(mag.text("CODAGE"), 6), mag.date("DATA").dtos() + mag.text("CAUS") + mag.text("NDOC"),
                      mag.recno());
  }
  // The tuple sorts by agent, then date and document, then record number.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Fields are copied by index, so vag's fields must line up with mag's. The first failed goTo or
// append stops the copy before commit, and the caller reports the table as not written.
bool copyRows(dbf::WorkArea& mag, dbf::WorkArea& vag, const std::vector<AgentRow>& rows) {
  for (const AgentRow& r : rows) {
    if (!mag.goTo(std::get<2>(r)) || !vag.append(false)) return false;
    for (int i = 0; i < mag.fieldCount(); ++i) vag.put(i, mag.get(i));
  }
  return vag.commit();
}

void agentOnce(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  forms::WaitWindow wait(rt, "Attendere prego \xA7 elaborazione in corso ");
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  const std::vector<AgentRow> rows = agentRows(rt, *mag);
  // With no rows, a message is shown only when an agent was chosen; with no agent selected, the
  // pass ends silently.
  if (rows.empty()) {
    wait.close();
    if (!trimmed(vars(rt).text("AGENTE")).empty())
      forms::msgStop(rt, "Non esistono documenti\xA7relativi all'agente selezionato", common::kWarningTitle);
    return;
  }
  // Without the temporary table under alias vag, the pass ends with a refusal and nothing is
  // copied.
  if (!data::getAreaAlias(rt, "mag", "vag", "", data::tempName(rt, "_tmp_venage"), true, false)) {
    wait.close();
    common::tell(rt, common::Outcome::refused("Archivio temporaneo delle vendite per agente non creato."));
    return;
  }
  dbf::WorkArea* vag = data::openArea(rt, "vag");
  const bool copied = copyRows(*mag, *vag, rows);
  // The wait window closes before any print or message, on both branches.
  wait.close();
  if (copied) {
    dbf::WorkArea* ana = data::openArea(rt, "ana");
    ana->setOrder(1);
    // Order 0 reads vag in record order, which is the sorted order the rows were appended in.
    vag->setOrder(0);
    vag->addRelation(ana->number(), "vag->clifor");
    vag->goTop();
    areas.select(vag->number());
    print(rt, "venage");
  } else {
    common::tell(rt, common::Outcome::refused("Archivio temporaneo delle vendite per agente non scritto."));
  }
  // vag is closed on both branches, so the next confirmation builds it again.
  areas.close(vag->number());
}

Value fnSalesByAgent(Runtime& rt, Args&) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "afa\xA7" "art\xA7" "ana\xA7mag")) return Value();
  PrivateScope scope(rt);
  scope.declare("TITOLO", Value::text("FATTURATO PER AGENTE: "));
  scope.declare("AGENTE", Value::text(std::string(6, ' ')));
  scope.declare("ARTICOLO", Value::text(std::string(6, ' ')));
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(journal::DocumentTypes::yearEnd(rt)));
  // Sales, class "V", is the default class on the form.
  scope.declare("TIPDOC", Value::text("V"));
  while (entered(rt, "ftxage")) agentOnce(rt);
  return Value();
}

}  // namespace

void registerNotePrints(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kConBoll, fnConBoll);
  f.add(names::kSalesNotes, fnSalesNotes);
  f.add(names::kPurchaseNotes, fnPurchaseNotes);
  f.add(names::kWarehouseJournal, fnWarehouseJournal);
  f.add(names::kSalesByAgent, fnSalesByAgent);
}

}  // namespace kob::stock
