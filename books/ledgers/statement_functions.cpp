// The statement of account (PRG124) and the ledger by counterpart (PRG125)
// from their menu entries, and the adapters of their functions by name.
#include "books/ledgers/statement_functions.h"

#include "books/common/data_paths.h"
#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/counterpart.h"
#include "books/ledgers/row_print.h"
#include "books/ledgers/run_settings.h"
#include "books/ledgers/statement.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// A missing or non-text argument gives "".
std::string textOf(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

void printStatement(Runtime& rt) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& scd = *areas.find("scd");
  // An empty work table gets a message and no print.
  if (scd.table().recCount() == 0) {
    forms::msgInfo(rt, "Nessun movimento soddisfa i criteri impostati");
    return;
  }
  data::TableVisit visit(rt, "scd");
  // Order 0 and the top record make the layout read `scd` in the order its rows were written; the
  // visit puts the order and record back afterwards.
  scd.setOrder(0);
  (void)scd.goTop();
  PrivateScope scope(rt);
  scope.declare("CAZIENDA", Value::text(companyName(rt)));
  report::PrintRequest request;
  request.layout = "econto";
  request.device = Value::text("*");
  request.message = "Estratto conto";
  (void)report::dataPrint(rt, request);
}

// PRG124: the statement of account of one party or account.
void statementScreen(Runtime& rt) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  // When the tables cannot be opened the screen returns before any area is touched.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) return;
  // Closes the work areas when the screen returns, on each of the early returns below as well.
  dbf::AreasCloser close{areas};
  // "mos" is a second area over the journal: fillStatement walks the party's rows on it while
  // `mov` is searched by reference.
  if (!data::getAreaAlias(rt, "mov", "mos", "", "", false, false)) return;
  // "scd" has the journal's layout but lives in a temporary file, which fillStatement empties on
  // each run.
  if (!data::getAreaAlias(rt, "mov", "scd", "", data::tempName(rt, "_tmp_dscade"), true, false)) return;
  PrivateScope scope(rt);
  // The form starts on the current year: from 1 January to 31 December of CODAN.
  scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  Value& open = scope.declare("APERTE", Value::text("N"));
  Value& kind = scope.declare("TIPCON", Value::text("C"));
  Value& code = scope.declare("CODCON", Value::text(std::string(6, ' ')));
  // Each save of the form runs one statement; Esc ends the screen.
  while (dataEntry(rt, "econto")) {
    StatementRequest r;
    r.kind = kind.textCopy();
    // The code is padded or cut to the 6 characters of the party key.
    r.code = padRight(code.textCopy(), 6).substr(0, 6);
    r.to = to.asDate();
    r.openOnly = open.textCopy() == "S";
    // tell shows a failed fill, and the form comes back without a print.
    if (!common::tell(rt, fillStatement(rt, r))) continue;
    printStatement(rt);
  }
}

std::string counterpartTitle(Runtime& rt, const CounterpartRequest& r) {
  std::string t = "Conto : G" + r.account + " " + accountName(rt, "G", r.account) + " Contropartite: ";
  // A blank kind means every counterpart; otherwise the title names either the kind alone or the
  // kind and code, as grouped() decides.
  if (r.kind.empty()) return t + "TUTTE";
  if (r.grouped()) return t + "solo tipo " + r.kind;
  return t + "solo conto " + r.kind + r.code;
}

// The lines of "mastrc": the rows, each party's total after its rows when
// grouped.
std::vector<Value> counterpartLines(const CounterpartRequest& r, const CounterpartReport& rep) {
  std::vector<Value> lines;
  Cents balance;
  size_t group = 0;
  for (size_t i = 0; i < rep.rows.size(); ++i) {
    const CounterpartRow& row = rep.rows[i];
    // The balance runs row by row as debit minus credit: rows of 100.00 debit and 30.00 credit
    // give 100.00, then 70.00.
    balance += row.debit - row.credit;
    lines.push_back(Value::array({Value::text("D"), Value::date(row.date), Value::text(row.document), money(row.debit),
                                  money(row.credit), money(balance), Value::text(row.note)}));
    // A row closes its party's run when it is the last one or the next row belongs to another
    // party.
    const bool last = i + 1 == rep.rows.size() || rep.rows[i + 1].party != row.party;
    // Ungrouped, no totals lines are written and the balance runs across all the rows.
    if (!r.grouped() || !last) continue;
    // This assumes rep.groups holds one entry per run of a party, in the order of the rows.
    const CounterpartGroup& g = rep.groups[group++];
    lines.push_back(Value::array({Value::text("T"), Value::text(""), Value::text("Totali :"), money(g.debit),
                                  money(g.credit), money(g.debit - g.credit), Value::text("")}));
    // After a party's totals, the next party's balance starts again from zero.
    balance = Cents();
  }
  return lines;
}

std::vector<Value> counterpartTotals(Runtime& rt, const CounterpartReport& rep) {
  std::vector<Value> lines;
  for (const CounterpartGroup& g : rep.groups)
    lines.push_back(Value::array({Value::text(g.party), Value::text(accountName(rt, g.party.substr(0, 1), g.party.substr(1))),
                                  money(g.debit), money(g.credit), money(g.debit - g.credit)}));
  return lines;
}

void printCounterpart(Runtime& rt, const CounterpartRequest& r, const CounterpartReport& rep, bool totalsOnly) {
  RowPrint p;
  // "mastrct" prints only the per-party totals, and "mastrc" the rows with their totals.
  p.layout = totalsOnly ? "mastrct" : "mastrc";
  p.message = "Mastrino per contropartita";
  p.privates = {{"CTITOLO", Value::text(counterpartTitle(rt, r))},
                {"NTOTDA", money(rep.debit)},
                {"NTOTAV", money(rep.credit)},
                {"NTOTSA", money(rep.debit - rep.credit)},
                {"CCARTELLA", Value::text(common::DataPaths(rt).current())}};
  // The grand totals and the title travel as privates, and the lines as aRows.
  printRows(rt, totalsOnly ? counterpartTotals(rt, rep) : counterpartLines(r, rep), p);
}

// PRG125: the ledger by counterpart.
void counterpartScreen(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  // A blank kind asks for every counterpart; it is trimmed to "" below.
  Value& kind = scope.declare("TIPCON", Value::text(" "));
  Value& code = scope.declare("CODCON", Value::text(std::string(6, ' ')));
  Value& account = scope.declare("CODCPR", Value::text(std::string(6, ' ')));
  scope.declare("FCOND", Value::text(".t."));
  Value& totals = scope.declare("TOTALI", Value::text("N"));
  while (dataEntry(rt, "mastrc")) {
    CounterpartRequest r;
    r.account = padRight(account.textCopy(), 6).substr(0, 6);
    r.from = from.asDate();
    r.to = to.asDate();
    r.kind = trimmed(kind.textCopy());
    // A code is taken only with a kind; without one the request carries no code.
    r.code = r.kind.empty() ? std::string() : padRight(code.textCopy(), 6).substr(0, 6);
    const CounterpartReport rep = counterpartReport(rt, r);
    // A counterpart account without movements stops before the check for rows.
    if (!rep.accountFound) {
      forms::msgStop(rt, "Conto non movimentato");
      continue;
    }
    if (rep.rows.empty()) {
      forms::msgInfo(rt, "Non trovati dati che soddisfano le condizioni richieste");
      continue;
    }
    // Totals alone are printed only when a kind is chosen and TOTALI is "S".
    printCounterpart(rt, r, rep, !r.kind.empty() && totals.textCopy() == "S");
  }
}

Value fnEConto(Runtime& rt, Args& a) {
  StatementRequest r;
  // The kind is cut to 1 character and the code to 6, as in the party key of fillStatement.
  r.kind = padRight(textOf(a, 0), 1).substr(0, 1);
  r.code = padRight(textOf(a, 1), 6).substr(0, 6);
  // A non-date argument leaves `to` empty, which admits items of any date.
  r.to = a[2].isDate() ? a[2].asDate() : Date();
  // "S" or a logical true asks for open items only.
  r.openOnly = textOf(a, 3) == "S" || (a[3].isLogical() && a[3].asLogical());
  return Value::logical(common::tell(rt, fillStatement(rt, r)));
}

Value fnRifPartita(Runtime& rt, Args&) {
  dbf::WorkArea* row = rt.service<dbf::WorkAreas>().current();
  // "" when no area is current, when the area is at its end, or when it has no reference-type
  // field (position 0).
  if (!row || row->eof() || row->fieldPos(MovField::kRefType) == 0) return Value::text("");
  return Value::text(itemKeyOf(*row));
}

// GETPARTITE(target alias): the item of `mos` and its payments into the
// target table.
Value fnGetPartite(Runtime& rt, Args& a) {
  // The target alias is trimmed and lowered before the lookup.
  dbf::WorkArea* target = data::openArea(rt, lowerAscii(trimmed(textOf(a, 0))));
  dbf::WorkArea* mos = data::openArea(rt, "mos");
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  // false when any area is missing or `mos` stands at its end, since there is then no row to copy.
  if (!target || !mos || !mov || mos->eof()) return Value::logical(false);
  return Value::logical(copyItem(*mos, *mov, *target));
}

Value fnGetRifDocForn(Runtime& rt, Args& a) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  // "" when the journal is not open.
  return Value::text(mov ? supplierDocReference(*mov, textOf(a, 0)) : std::string());
}

}  // namespace

// Makes the functions callable by name, the two menu entries included, which return an empty
// value.
void registerStatements(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("ECONTO", fnEConto);
  f.add("RIFPARTITA", fnRifPartita);
  f.add("GETPARTITE", fnGetPartite);
  f.add("GETRIFDOCFORN", fnGetRifDocForn);
  f.add("PRG124", [](Runtime& rt, Args&) {
    statementScreen(rt);
    return Value();
  });
  f.add("PRG125", [](Runtime& rt, Args&) {
    counterpartScreen(rt);
    return Value();
  });
}

}  // namespace kob::ledgers
