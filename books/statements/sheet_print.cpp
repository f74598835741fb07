// The balance sheets' prints.
#include "books/statements/sheet_print.h"

#include "books/balance/balance_names.h"
#include "platform/core/cents.h"
#include "platform/lang/named_call.h"
#include "vorlan/report/report_functions.h"

namespace kob::statements {
namespace {

// Cents become a number of width 16 with 2 decimals.
Value money(int64_t cents) { return Value::number(Cents::whole(cents).amount(), 16, 2); }

}  // namespace

SectionPrint sectionHeadings(bool balanceSheet) {
  SectionPrint p;
  p.debitHeading = balanceSheet ? "ATTIVO " : "  COSTI";
  p.creditHeading = balanceSheet ? "PASSIVO" : "  RICAVI";
  return p;
}

void printSection(Runtime& rt, PrivateScope& scope, const Section& section, const SectionPrint& p) {
  // Indexed by the Kind enumerators in their declared order: heading "H", account "A", total "T",
  // blank "B".
  static const char* const kKinds = "HATB";
  std::vector<Value> kind, code, name, debit, credit, columnsDebit, columnsCredit;
  for (const SheetLine& l : section.lines) {
    std::vector<Value> d, c;
    // Every line gets as many column values as the section has totals; columns a line lacks, as on
    // blank lines, print as zero.
    for (size_t n = 0; n < section.totals.size(); ++n) {
      d.push_back(money(n < l.columns.size() ? l.columns[n].debit : 0));
      c.push_back(money(n < l.columns.size() ? l.columns[n].credit : 0));
    }
    columnsDebit.push_back(Value::array(std::move(d)));
    columnsCredit.push_back(Value::array(std::move(c)));
    kind.push_back(Value::text(std::string(1, kKinds[static_cast<int>(l.kind)])));
    code.push_back(Value::text(l.code));
    name.push_back(Value::text(l.name));
    // aImpDa and aImpAv carry only the first column, zero for lines without columns.
    debit.push_back(money(l.debit()));
    credit.push_back(money(l.credit()));
  }
  scope.declare("aTipo", Value::array(std::move(kind)));
  scope.declare("aCodice", Value::array(std::move(code)));
  scope.declare("aConto", Value::array(std::move(name)));
  scope.declare("aImpDa", Value::array(std::move(debit)));
  scope.declare("aImpAv", Value::array(std::move(credit)));
  scope.declare("aDa", Value::array(std::move(columnsDebit)));
  scope.declare("aAv", Value::array(std::move(columnsCredit)));
  // nRiga starts the layout at the first line.
  scope.declare("nRiga", Value::number(1));
  scope.declare("TITOLO", Value::text(p.title));
  scope.declare("cDaTit", Value::text(p.debitHeading));
  scope.declare("cAvTit", Value::text(p.creditHeading));
  std::vector<Value> titDa, titAv;
  for (const std::string& t : p.columnDebit) titDa.push_back(Value::text(t));
  for (const std::string& t : p.columnCredit) titAv.push_back(Value::text(t));
  scope.declare("aTitDa", Value::array(std::move(titDa)));
  scope.declare("aTitAv", Value::array(std::move(titAv)));
  scope.declare("cAziende", Value::text(p.companies));
  // The arrays and headings are declared before dataPrint because the layout reads them as
  // privates of `scope`.
  report::PrintRequest request;
  request.layout = p.layout;
  request.device = p.device;
  report::dataPrint(rt, request);
}

std::string companyName(Runtime& rt) {
  std::optional<Value> v = callIfRegistered(rt, balance::names::kAzNome);
  // A name that is not registered, or a result that is not text, gives a single space.
  return v && v->isText() ? v->textCopy() : " ";
}

}  // namespace kob::statements
