// The ledger of one account.
#include "books/ledgers/ledger.h"

#include <map>
#include <memory>

#include <cmath>
#include <vector>

#include "books/common/journal_row.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/ledgers_names.h"
#include "books/ledgers/drill_down.h"
#include "books/ledgers/list_browse.h"
#include "books/ledgers/run_settings.h"
#include "books/stock/stock_names.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/util/command_line.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// Order 2 of `mov` is searched with the type letter plus code, optionally followed by a date as
// `dtos` text, so one account's rows lie together in date order and a seek can land directly on a
// date.
constexpr int kByAccount = 2;
// The base row test that every FCOND starts from; run() appends the document-class, causal and
// sub-account tests to it, and every row is checked by evaluating the resulting string.
constexpr const char* kBaseFilter = "mov->riga!='L'.and.mov->cdoc!='S'";
// The walk test reads the privates TIPCON, CODCON and ADATA, so it only means something while a
// scope declaring them is alive; a row of another account or dated after ADATA ends the walk.
constexpr const char* kWalk = "mov->contip==tipcon.and.mov->codice==codcon.and.mov->data<=adata";

// Anything that does not evaluate to a logical value counts as false, so such an expression
// rejects the row instead of keeping it.
bool holds(Runtime& rt, const std::string& text) {
  Value v = evaluate(rt, text);
  return v.isLogical() && v.asLogical();
}
// The picture is parsed on the first call and then reused; the cents are turned back into an
// amount with two decimals before formatting, e.g. 123456 cents is formatted as 1234.56.
std::string moneyText(Runtime& rt, int64_t cents) {
  static const Picture picture = Picture::parse("@ZE 99,999,999,999.99");
  return stdlib::transformText(rt, Value::number(Cents::whole(cents).amount(), 16, 2), picture);
}

// SEGNO of an account.
std::string sideOf(Runtime& rt, const std::string& kind, const std::string& code) {
  // Customers ("C") settle on the credit side and suppliers ("F") on the debit side. Only chart
  // accounts ("G") are looked up in `pdc`, and any other letter gets no side.
  if (kind == "C") return "A";
  if (kind == "F") return "D";
  if (kind != "G") return "";
  dbf::WorkArea* pdc = rt.service<dbf::WorkAreas>().find("pdc");
  if (!pdc) return "";
  // The chart's index order is saved and restored around the lookup, but its record pointer is
  // left where the seek put it.
  const int order = pdc->order();
  pdc->setOrder(1);
  std::string t;
  if (pdc->seek(Value::text(code), false, false) && pdc->found()) t = trimmed(pdc->text("TIPO"));
  pdc->setOrder(order);
  // A TIPO of "1" gives "A" and "2" gives "D"; any other TIPO, or a code not found in the chart (t
  // stays empty), gives "".
  return t == "1" ? "A" : t == "2" ? "D" : "";
}

// The -R switch of the command line that hides the second entry series.
bool hidesSecondSeries(Runtime& rt) {
  // Only the exact value "DJQ" of the /R: switch counts; any other value, or no switch at all,
  // leaves the second series visible.
  return rt.service<util::CommandLine>().switchValue("/R:") == "DJQ";
}

}  // namespace

// An empty account is returned unchanged and a letter alone becomes the letter plus six blanks. A
// code made only of digits is converted to a number, which drops its leading zeros, and then
// zero-padded to six, so "G 12" and "G000012" both give "G000012". A longer number such as
// "G1234567" keeps all seven digits, and a digit string too large for long long makes std::stoll
// throw out_of_range.
std::string Ledger::normalise(const std::string& account) {
  if (account.empty()) return account;
  const std::string code = trimmed(account.substr(1));
  if (!code.empty() && code.find_first_not_of("0123456789") == std::string::npos) {
    const std::string digits = std::to_string(std::stoll(code));
    return account.substr(0, 1) + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
  }
  return account.substr(0, 1) + padRight(code, 6);
}

std::string Ledger::rowDescription(Runtime& rt) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  if (!mov || mov->eof()) return "";
  const std::string descr = mov->text(MovField::kDescr);
  // For VAT rows DESCR holds the party account, with its type letter first and its six-character
  // code after it; padding to seven keeps both substr calls in range when DESCR is short.
  if (common::isVatRow(common::rowLetterAt(*mov))) {
    const std::string party = padRight(descr, 7);
    return padRight(accountName(rt, party.substr(0, 1), party.substr(1, 6)), 40);
  }
  if (mov->text(MovField::kClass) == "A") {
    // fieldPos gives a position one above the index that get takes, hence the -1, as everywhere in
    // these files.
    const Value d = mov->get(mov->fieldPos(MovField::kRefDate) - 1);
    // A missing or empty reference date prints as nothing, which leaves "del" followed directly by
    // the description.
    const std::string date = d.isDate() && !d.asDate().empty() ? d.asDate().format("dd/mm/yyyy") : "";
    return padRight("Ft. " + trimmed(mov->text(MovField::kInvoiceNumber) + mov->text(MovField::kRefNumber)) + " del " +
                        date + " " + trimmed(descr),
                    40);
  }
  return descr;
}

std::string Ledger::orphanMark(Runtime& rt) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().find("mov");
  const std::string side = rt.service<Variables>().text("SEGNO");
  // Without a SEGNO no row is marked. With SEGNO "A", a row with a credit of 100.00 and no
  // reference date gets "bb", while a row with only a debit gets "".
  if (!mov || mov->eof() || side.empty()) return "";
  const Value d = mov->get(mov->fieldPos(MovField::kRefDate) - 1);
  if (d.isDate() && !d.asDate().empty()) return "";
  if (side == "D" && mov->cents(MovField::kDebit).count() != 0) return "bb";
  if (side == "A" && mov->cents(MovField::kCredit).count() != 0) return "bb";
  return "";
}

bool Ledger::progMastr(Runtime& rt, double& balance) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* mov = areas.find("mov");
  dbf::WorkArea* def = areas.find("def");
  if (!mov || !def || mov->eof()) return false;
  // The balance is summed as Cents, adding the debit and subtracting the credit: 10.00 plus a
  // debit of 5.50 less a credit of 2.00 gives 13.50. The caller's balance is advanced even when
  // the append below then fails.
  const Cents b =
      Cents::of(balance) + mov->cents(MovField::kDebit) - mov->cents(MovField::kCredit);
  balance = b.amount();
  if (!def->append(false)) return false;
  const std::string recno = std::to_string(mov->recno());
  // DOC holds the record number right-aligned in eight characters, so record 42 becomes six blanks
  // followed by "42"; a number longer than eight digits is written without padding.
  def->put(def->fieldPos("DOC") - 1, Value::text(std::string(recno.size() < 8 ? 8 - recno.size() : 0, ' ') + recno));
  def->put(def->fieldPos("PR") - 1, Value::number(balance, 12, 2));
  return def->commit();
}

namespace {

// An article's ledger is the warehouse's (MASTRINOM), which opens the
// tables it reads and tells its own failures; always false, as MASTRINO.
// A program built without the stock module cannot print it and says so.
bool articleLedger(Runtime& rt, const std::string& account) {
  std::vector<Value> args{Value::text(account)};
  // The account is followed by six empty positional arguments and then "G"; a call that yields no
  // value is reported as a program built without the stock module.
  for (int i = 0; i < 6; ++i) args.emplace_back();
  args.push_back(Value::text("G"));
  if (!callIfRegistered(rt, stock::names::kMastrinoM, std::move(args)))
    forms::msgStop(rt, "Mastrino di magazzino non eseguito: il programma \xE8 senza i prospetti del magazzino.");
  return false;
}

}  // namespace

bool Ledger::run(const LedgerRequest& r) {
  auto& areas = rt_.service<dbf::WorkAreas>();
  dbf::WorkArea* mov = areas.find("mov");
  if (!mov) return false;
  // Normalising first makes "G12" and "G000012" seek the same key.
  const std::string account = normalise(r.account);
  const std::string kind = account.substr(0, 1), code = padRight(account.size() > 1 ? account.substr(1) : std::string(), 6);
  // "M" accounts go to the warehouse ledger only when warehouseKept holds; otherwise they are
  // walked in the journal like any other letter.
  if (kind == "M" && warehouseKept(rt_)) return articleLedger(rt_, account);
  // These privates stay alive until run returns, and the "mastrin" layout, browse() and the list's
  // callbacks all read them while it runs.
  PrivateScope scope(rt_);
  scope.declare("TIPCON", Value::text(kind));
  scope.declare("CODCON", Value::text(code));
  scope.declare("SOTCON", Value::text(padRight(r.sub, 6)));
  scope.declare("DESCON", Value::text(trimmed(r.sub).empty() ? "" : accountName(rt_, kind, code, r.sub)));
  Value& ripda = scope.declare("RIPDA", Value::number(0, 16, 2));
  Value& ripav = scope.declare("RIPAV", Value::number(0, 16, 2));
  scope.declare("RIPOR", Value::logical(r.carry));
  scope.declare("WCOND", Value::text(kWalk));
  scope.declare("SEGNO", Value::text(sideOf(rt_, kind, code)));
  // A caller's ADATA wins over r.to, because historyLedger, multipleLedger and others declare
  // ADATA before they call run; in that case the walk stops at the caller's date.
  if (!rt_.service<Variables>().find("ADATA")) scope.declare("ADATA", Value::date(r.to));
  std::string filter = kBaseFilter;
  // With the /R: switch, a filter of "N" excludes the causals W, WC and WA, and any other filter
  // adds nothing. Without the switch, any filter other than "N", " " or empty keeps only its first
  // letter as the document class, e.g. "A" adds ".and.mov->cdoc=='A'".
  if (hidesSecondSeries(rt_)) {
    if (r.filter == "N") filter += ".and.!mov->caus$'W ,WC,WA'";
  } else if (!r.filter.empty() && r.filter != "N" && r.filter != " ") {
    filter += ".and.mov->cdoc=='" + r.filter.substr(0, 1) + "'";
  }
  if (!trimmed(r.sub).empty()) filter += ".and.mov->sconto==sotcon";
  scope.declare("FCOND", Value::text(filter));
  const int previous = areas.currentNumber();
  const int order = mov->order();
  // A record number of 0 stands for "was at eof", and Restore then restores no record.
  const uint32_t recno = mov->eof() ? 0 : mov->recno();
  struct Restore {
    dbf::WorkAreas& areas;
    dbf::WorkArea* mov;
    int previous, order;
    uint32_t recno;
    // Every return after this point, including the "no rows" exits, restores the journal's order,
    // its record (when there was one) and the previously selected area.
    ~Restore() {
      mov->setOrder(order);
      if (recno) (void)mov->goTo(recno);
      areas.select(previous);
    }
  } restore{areas, mov, previous, order, recno};
  areas.select(mov->number());
  mov->setOrder(kByAccount);
  const std::string shown = kind + code;
  // The seek can stop on a later key, so the row it lands on is compared with the account; a
  // mismatch or eof means the account was never posted.
  if (!mov->seek(Value::text(shown), true, false) || mov->eof() ||
      mov->text(MovField::kKind) + mov->text(MovField::kCode) != shown) {
    // The messages appear only when the ledger is interactive, so multipleLedger's print runs skip
    // unposted accounts silently.
    if (!r.print) forms::msgInfo(rt_, "Conto " + shown + " mai movimentato");
    return false;
  }
  int64_t carryDebit = 0, carryCredit = 0;
  // The carry is built only when the account's first row falls before the from-date. For example,
  // with rows of 10 Jan (debit 100.00) and 20 Feb (credit 30.00) and a from-date of 1 Feb, the
  // loop carries 10000 cents of debit and stops on the 20 Feb row. Rows that fail the filter are
  // not carried.
  if (r.carry && mov->get(mov->fieldPos(MovField::kDate) - 1).asDate() < r.from) {
    for (; !mov->eof() && mov->text(MovField::kKind) + mov->text(MovField::kCode) == shown &&
           mov->get(mov->fieldPos(MovField::kDate) - 1).asDate() < r.from;
         mov->skip(1)) {
      if (!holds(rt_, filter)) continue;
      carryDebit += mov->cents(MovField::kDebit).count();
      carryCredit += mov->cents(MovField::kCredit).count();
    }
  } else {
    (void)mov->seek(Value::text(shown + r.from.dtos()), true, false);
  }
  ripda = Value::number(Cents::whole(carryDebit).amount(), 16, 2);
  ripav = Value::number(Cents::whole(carryCredit).amount(), 16, 2);
  while (!mov->eof() && holds(rt_, kWalk) && !holds(rt_, filter)) mov->skip(1);
  // Finding nothing means eof, another account, or a date past ADATA, and ADATA may be later or
  // earlier than r.to.
  if (mov->eof() || !holds(rt_, kWalk)) {
    if (!r.print) forms::msgInfo(rt_, "Conto " + shown + " non movimentato nel periodo richiesto");
    return false;
  }
  // Each printed account sets keepOpen and writes into FILENAME, which multipleLedger declares;
  // multipleLedger sends one request without a layout after the last account. The result is true
  // only when the engine returns 0.
  if (r.print) {
    report::PrintRequest request;
    request.layout = "mastrin";
    request.device = r.device;
    request.message = "   Partitari     ";
    request.keepOpen = true;
    request.file = rt_.service<Variables>().text("FILENAME");
    return report::dataPrint(rt_, request) == 0;
  }
  std::string title = " Mastrino del conto : " + kind + code + " " + accountName(rt_, kind, code);
  if (!trimmed(r.sub).empty()) title += " S/C " + r.sub + " : " + rt_.service<Variables>().text("DESCON");
  title += " dal " + r.from.format("dd/mm/yyyy") + " al " + r.to.format("dd/mm/yyyy") + " ";
  return browse(r, title);
}

bool Ledger::browse(const LedgerRequest& r, const std::string& title) {
  Variables& vars = rt_.service<Variables>();
  // The carries are read back from RIPDA and RIPAV as cents, and their difference is the balance
  // the list starts from.
  const int64_t cd = Cents::of(vars.find("RIPDA")->asNumber()).count(), ca = Cents::of(vars.find("RIPAV")->asNumber()).count();
  // The column headings, and with the carry its figures under them.
  std::string header = title;
  // With the carry, the carried debit, credit and their difference follow a "|" in the header,
  // padded to sit under the amount columns.
  if (r.carry)
    header += "|" + std::string(10, ' ') + " " + padRight("Riporto :", 9) + " " + moneyText(rt_, cd) + " " + moneyText(rt_, ca) +
              " " + moneyText(rt_, cd - ca);
  Runtime* rt = &rt_;
  // The start key and filter are copied now; kWalk, however, still reads TIPCON, CODCON and ADATA
  // when rows() runs, which works because browse runs inside run's scope.
  const std::string start = vars.text("TIPCON") + vars.text("CODCON") + r.from.dtos(), filter = vars.text("FCOND");
  // The rows and their running balances, read again after every drill-down.
  auto balances = std::make_shared<std::map<uint32_t, int64_t>>();
  ListSpec list;
  list.title = header;
  // Each rebuild restarts from the carried balance at the from-date, so rows before that date are
  // never listed even without the carry. For example, a carry of 100.00 followed by a debit of
  // 50.00 and a credit of 30.00 gives balances of 150.00 and 120.00.
  list.rows = [rt, start, filter, balances, carried = cd - ca] {
    std::vector<uint32_t> out;
    balances->clear();
    dbf::WorkArea* mov = rt->service<dbf::WorkAreas>().find("mov");
    mov->setOrder(kByAccount);
    int64_t balance = carried;
    for ((void)mov->seek(Value::text(start), true, false); !mov->eof() && holds(*rt, kWalk); mov->skip(1)) {
      if (!holds(*rt, filter)) continue;
      balance += mov->cents(MovField::kDebit).count() - mov->cents(MovField::kCredit).count();
      (*balances)[mov->recno()] = balance;
      out.push_back(mov->recno());
    }
    return out;
  };
  // The area is looked up on every call, so the columns always read whatever row the list is
  // positioned on.
  auto mov = [rt]() -> dbf::WorkArea& { return *rt->service<dbf::WorkAreas>().find("mov"); };
  auto amount = [rt, mov](const char* field) {
    return Value::text(moneyText(*rt, mov().cents(field).count()));
  };
  list.columns = {
      {"Data", 10, [mov] { return Value::date(mov().get(mov().fieldPos(MovField::kDate) - 1).asDate()); }, "", {}},
      {"Documento", 9, [mov] { return Value::text(mov().text(MovField::kType) + " " + mov().text(MovField::kNumber)); }, "",
       [rt, mov](int choice) {
         // The document key is type plus number, given with the row's date and the action the user
         // chose.
         editDocument(*rt, mov().text(MovField::kType) + mov().text(MovField::kNumber),
                      mov().get(mov().fieldPos(MovField::kDate) - 1).asDate(), choice);
       }},
      {std::string(13, ' ') + "Dare", 17, [amount] { return amount(MovField::kDebit); }, "", {}},
      {std::string(12, ' ') + "Avere", 17, [amount] { return amount(MovField::kCredit); }, "", {}},
      {std::string(12, ' ') + "Saldo", 17, [rt, mov, balances] { return Value::text(moneyText(*rt, (*balances)[mov().recno()])); }, "", {}},
      {"Descrizione", 40, [rt] { return Value::text(rowDescription(*rt)); }, "",
       [rt](int choice) { editParty(*rt, rowParty(*rt, true), choice); }},
  };
  // Printing goes through the registered PRINTMASTR entry; when it is not registered, nothing
  // happens.
  list.print = [rt] { (void)callIfRegistered(*rt, names::kPrintMastr); };
  list.ledger = [rt] { editParty(*rt, rowParty(*rt, true), 1); };
  list.party = [rt](int choice) { editParty(*rt, rowParty(*rt, true), choice); };
  return runList(rt_, std::move(list));
}

}  // namespace kob::ledgers
