// The amount search.
#include "books/ledgers/amount_search.h"

#include "books/common/data_paths.h"
#include "books/common/journal_row.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/drill_down.h"
#include "books/ledgers/list_browse.h"
#include "books/ledgers/row_fields.h"
#include "books/ledgers/row_print.h"
#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// Finds the `mov` rows of a period whose debit plus credit equals an amount, and shows them as a
// list. amountSearchScreen loops over the form "trovimp", builds an AmountSearch from its private
// variables and runs the list built by listOf. The list's rows, cells and print either call
// amountRows again or read the current `mov` record, so `mov` must stay open while the list runs.
// The two constants are the `mov` orders used: by date, and by account then date.
constexpr int kSearchByDate = 1, kSearchByAccount = 2;
constexpr const char* kMoney = "@ZE 999,999,999.99";

dbf::WorkArea& movArea(Runtime& rt) { return *rt.service<dbf::WorkAreas>().find("mov"); }

// Names are cut to 20 characters so the cell and the printed column keep their width.
std::string rowName(Runtime& rt, dbf::WorkArea& mov) {
  return accountName(rt, mov.text(MovField::kKind), mov.text(MovField::kCode)).substr(0, 20);
}

std::vector<Value> printLines(Runtime& rt, const std::vector<uint32_t>& rows) {
  std::vector<Value> lines;
  dbf::WorkArea& mov = movArea(rt);
  data::TableVisit visit(mov);
  for (uint32_t r : rows) {
    (void)mov.goTo(r);
    lines.push_back(Value::array({Value::date(dateField(mov, MovField::kDate)),
                                  text(mov.text(MovField::kType) + " " + mov.text(MovField::kNumber)),
                                  money(mov.cents(MovField::kDebit)), money(mov.cents(MovField::kCredit)),
                                  text(rowName(rt, mov))}));
  }
  return lines;
}

ListSpec listOf(Runtime& rt, const AmountSearch& s) {
  ListSpec list;
  list.title = " Cerca importo dal " + s.from.format("dd/mm/yyyy") + " al " + s.to.format("dd/mm/yyyy") + " ";
  // The rows lambda copies the search so it can run again after listOf returns. `rt` is captured
  // by reference and must outlive the list.
  list.rows = [&rt, s] { return amountRows(rt, s); };
  Runtime* r = &rt;
  list.columns = {
      {"Data", 10, [r] { return Value::date(dateField(movArea(*r), MovField::kDate)); }, "", {}},
      {"Documento", 9,
       [r] { return text(movArea(*r).text(MovField::kType) + " " + movArea(*r).text(MovField::kNumber)); }, "",
       [r](int choice) {
         dbf::WorkArea& m = movArea(*r);
         editDocument(*r, m.text(MovField::kType) + m.text(MovField::kNumber), dateField(m, MovField::kDate), choice);
       }},
      {"Dare", 15, [r] { return money(movArea(*r).cents(MovField::kDebit)); }, kMoney, {}},
      {"Avere", 15, [r] { return money(movArea(*r).cents(MovField::kCredit)); }, kMoney, {}},
      {"Descrizione", 40, [r] { return text(rowName(*r, movArea(*r))); }, "",
       [r](int choice) { editParty(*r, rowParty(*r), choice); }},
  };
  // The cells and actions capture the runtime pointer and read `mov` when they are called, so each
  // one acts on whichever row the list has made current.
  list.ledger = [r] { editParty(*r, rowParty(*r), 1); };
  list.party = [r](int choice) { editParty(*r, rowParty(*r), choice); };
  list.print = [r, s] {
    RowPrint p{"trovimp", "Cerca importo"};
    // With no account the print header shows only "Conto : " and no name. A name is cut to 34
    // characters.
    const std::string name = s.kind.empty() ? std::string() : accountName(*r, s.kind, s.code).substr(0, 34);
    p.privates = {{"CCONTO", text("Conto : " + s.kind + s.code + " " + name)},
                  {"CCARTELLA", text(common::DataPaths(*r).current())}};
    // The print searches again instead of reusing the rows on screen, so it reflects the table as
    // it is when printed.
    printRows(*r, printLines(*r, amountRows(*r, s)), p);
  };
  return list;
}

}  // namespace

std::vector<uint32_t> amountRows(Runtime& rt, const AmountSearch& s) {
  std::vector<uint32_t> out;
  data::TableVisit mov(rt, "mov");
  if (!mov) return out;
  // The 7-character account key goes before the from date in the seek key: kind "G" and code
  // "1001" give "G1001  " followed by the date as yyyymmdd.
  const std::string account = s.kind.empty() ? "" : padRight(s.kind, 1) + padRight(s.code, 6);
  mov->setOrder(account.empty() ? kSearchByDate : kSearchByAccount);
  (void)mov->seek(Value::text(account + s.from.dtos()), true, false);
  // The date test can end the walk because both orders sort by date within the key, so no row
  // after one dated past `to` can fall inside the period.
  for (; !mov->eof() && dateField(*mov, MovField::kDate) <= s.to; mov->skip(1)) {
    // Under order 2 the next account's rows follow, so the first row of another account ends the
    // walk.
    if (!account.empty() && mov->text(MovField::kKind) + mov->text(MovField::kCode) != account) break;
    // Debit and credit are summed, so a row matches whichever side holds the amount: 150.00 debit
    // with 0 credit matches an amount of 150.00.
    if (mov->cents(MovField::kDebit) + mov->cents(MovField::kCredit) == s.amount) out.push_back(mov->recno());
  }
  return out;
}

void amountSearchScreen(Runtime& rt) {
  // When the tables cannot be opened, the screen returns at once.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7pdc\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  // The period defaults to the bounds given by yearBound: false gives the start and true gives the
  // end.
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  Value& amount = scope.declare("MIMP", Value::number(0, 12, 2));
  Value& kind = scope.declare("TIPCON", Value::text(" "));
  Value& code = scope.declare("CODCON", Value::text(std::string(6, ' ')));
  while (dataEntry(rt, "trovimp")) {
    // A blank kind trims to empty, which amountRows reads as every account. The code is taken only
    // when a kind is given.
    AmountSearch s{from.asDate(), to.asDate(), Cents::of(amount.asNumber()), trimmed(kind.textCopy()), ""};
    if (!s.kind.empty()) s.code = padRight(code.textCopy(), 6).substr(0, 6);
    (void)runList(rt, listOf(rt, s));
    // The list may leave `mov` under order 2, so it is set back to order 1 before the form runs
    // again.
    movArea(rt).setOrder(kSearchByDate);
  }
}

}  // namespace kob::ledgers
