// The multiple and the compensated ledgers.
#include "books/ledgers/ledger_prints.h"

#include <cmath>

#include "books/common/journal_row.h"
#include "books/ledgers/ledger.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {

using common::MovField;
using common::RowLetter;

namespace {

bool plainRow(dbf::WorkArea& mov) {
  return common::rowLetterAt(mov) != RowLetter::OpenItem && mov.text(MovField::kClass) != "S";
}

}  // namespace

int multipleLedger(Runtime& rt, const MultipleRequest& r) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const bool chart = r.kind == 'G';
  dbf::WorkArea* master = areas.find(chart ? "pdc" : "ana");
  if (!master) return -1;
  PrivateScope scope(rt);
  // Without a file, every account prints into one temporary file, which Ledger::run picks up
  // through FILENAME.
  scope.declare("FILENAME", Value::text(r.file.empty() ? data::tempName(rt, "_tmp_mastrin", true) : r.file));
  scope.declare("ADATA", Value::date(r.to));
  // Chart codes are keyed without a prefix, while `ana` keys carry the type letter.
  const std::string prefix = chart ? "" : std::string(1, r.kind);
  auto pad = [](std::string s) {
    s.resize(6, ' ');
    return s;
  };
  master->setOrder(1);
  int printed = 0;
  // Codes are normalised through a dummy letter "X" that is then dropped, so a from-code of "12"
  // seeks "000012", or "C000012" for customers.
  for ((void)master->seek(Value::text(prefix + Ledger::normalise("X" + r.fromCode).substr(1)), true, false); !master->eof();
       master->skip(1)) {
    // In `ana`, the scan stops at the first record of another type.
    if (!chart && master->text("TIPO") != prefix) break;
    const std::string code = master->text("CODICE");
    // Both sides are padded to six before comparing; the default to-code "999999" stays unchanged.
    if (pad(code) > pad(Ledger::normalise("X" + r.toCode).substr(1))) break;
    const uint32_t at = master->recno();
    LedgerRequest one;
    one.account = std::string(1, r.kind) + code;
    one.from = r.from;
    one.to = r.to;
    one.device = r.device;
    one.print = true;
    one.carry = r.carry;
    one.filter = r.filter;
    if (Ledger(rt).run(one)) ++printed;
    (void)master->goTo(at);
  }
  report::PrintRequest closing;
  closing.device = r.device;
  closing.message = "   Partitari     ";
  closing.file = rt.service<Variables>().find("FILENAME")->textCopy();
  // The closing request is sent only when something was printed; its failure gives -1, otherwise
  // the result is the count of printed accounts.
  if (printed > 0 && report::dataPrint(rt, closing) != 0) return -1;
  return printed;
}

bool compensatedLedger(Runtime& rt, const std::string& accountIn, const std::string& twinIn, Date from, Date to,
                       const Value& device, const std::string& file) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::string account = Ledger::normalise(accountIn), twin = Ledger::normalise(twinIn);
  dbf::WorkArea* real = areas.find("mov");
  if (!real) return false;
  const int year = to.year();
  // An empty from-date becomes 1 January of the to-date's year, and an empty to-date becomes 31
  // December of the from-date's year.
  if (from.empty()) from = Date::fromYmd(year, 1, 1);
  if (to.empty()) to = Date::fromYmd(from.year(), 12, 31);
  PrivateScope scope(rt);
  scope.declare("TIPCON", Value::text(account.substr(0, 1)));
  scope.declare("CODCON", Value::text(account.substr(1)));
  scope.declare("SOTCON", Value::text(std::string(6, ' ')));
  scope.declare("DESCON", Value::text(""));
  // WCOND and FCOND are ".t.", so the layout accepts every row of the copy, which holds only the
  // plain period rows of both accounts.
  scope.declare("WCOND", Value::text(".t."));
  scope.declare("FCOND", Value::text(".t."));
  scope.declare("RIPOR", Value::logical(true));
  scope.declare("SEGNO", Value::text(""));
  scope.declare("ADATA", Value::date(to));
  int64_t carryDebit = 0, carryCredit = 0;
  // The rows of both accounts: the earlier ones carried, the period's copied.
  areas.close(real->number());
  if (!data::getAreaAlias(rt, "mov", "movsrc", "", "", false, false)) return false;
  dbf::WorkArea* source = areas.find("movsrc");
  const std::string copyPath = data::tempName(rt, "_tmp_comp");
  if (!data::getAreaAlias(rt, "mov", "mov", "", copyPath, true, false)) {
    areas.close(source->number());
    (void)data::getArea(rt, "mov", false, false);
    return false;
  }
  dbf::WorkArea* copy = areas.find("mov");
  source->setOrder(2);
  // Both accounts are scanned in order 2 by date. Rows before the from-date add to one shared
  // carry, rows in the period are copied, and the first row past the to-date ends that account's
  // scan.
  for (const std::string& a : {account, twin}) {
    for ((void)source->seek(Value::text(a), true, false);
         !source->eof() && source->text(MovField::kKind) + source->text(MovField::kCode) == a; source->skip(1)) {
      if (!plainRow(*source)) continue;
      const Date d = source->get(source->fieldPos(MovField::kDate) - 1).asDate();
      if (d > to) break;
      if (d < from) {
        carryDebit += source->cents(MovField::kDebit).count();
        carryCredit += source->cents(MovField::kCredit).count();
        continue;
      }
      if (!copy->append(false)) return false;
      for (int i = 0; i < source->fieldCount(); ++i) copy->put(i, source->get(i));
    }
  }
  areas.close(source->number());
  const bool ok = copy->commit();
  scope.declare("RIPDA", Value::number(Cents::whole(carryDebit).amount(), 16, 2));
  scope.declare("RIPAV", Value::number(Cents::whole(carryCredit).amount(), 16, 2));
  // The copy is printed in its order 1 from the top; an empty copy gets a message instead of a
  // print.
  copy->setOrder(1);
  (void)copy->goTop();
  bool printed = false;
  if (ok && copy->eof()) {
    forms::msgInfo(rt, "Conti mai movimentati");
  } else if (ok) {
    areas.select(copy->number());
    report::PrintRequest request;
    request.layout = "mastrin";
    request.device = device;
    request.message = "   Partitario compensato  ";
    // An empty file lets the report engine use its own name.
    request.file = file;
    printed = report::dataPrint(rt, request) == 0;
  }
  // The copy is closed and the real journal reopened; the result is true only when the print
  // returned 0.
  areas.close(copy->number());
  if (!data::getArea(rt, "mov", false, false)) return false;
  return printed;
}

}  // namespace kob::ledgers
