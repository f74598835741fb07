// The entries of the warehouse ledger.
#include "books/stock/ledger_entries.h"

#include <algorithm>

#include "books/common/code_record.h"
#include "books/common/form_field.h"
#include "books/journal/document_types.h"
#include "books/masterdata/masterdata_names.h"
#include "books/stock/form_entry.h"
#include "books/stock/stock_names.h"
#include "books/stock/warehouse_ledger.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::stock {
namespace {

constexpr const char* kLedgerTables = "semnet\xA7tabe\xA7pdc\xA7" "art\xA7" "afa\xA7" "ana\xA7mag";

// A value of the running form (the field whose source is `name`), else the
// variable: a WHEN runs before the fields are saved.
std::string formText(Runtime& rt, const char* name) {
  if (forms::FormEngine* form = common::currentForm(rt)) {
    if (const int pos = form->getPos(name); pos > 0) {
      const Value v = form->get(pos).value();
      return v.isText() ? v.textCopy() : std::string();
    }
  }
  const Value* v = vars(rt).find(name);
  return v && v->isText() ? v->textCopy() : std::string();
}

// Writes the label of the field whose source is `name` (13 columns left of
// it) or blanks it.
void label(Runtime& rt, const char* name, const std::string& text, bool shown) {
  forms::FormEngine* form = common::currentForm(rt);
  if (!form || form->getPos(name) <= 0) return;
  const forms::VrlGet& field = form->get(form->getPos(name));
  rt.service<Console>().screen().write(field.row(), field.col() - 13, shown ? text : std::string(text.size(), ' '),
                                       0x07);
}

bool hasSubAccounts(Runtime& rt, const std::string& kind, const std::string& code) {
  std::optional<Value> v = callIfRegistered(rt, masterdata::names::kGetSconto, {Value::text(kind), Value::text(code)});
  if (!v || !v->isText()) return false;
  const std::string s = v->textCopy();
  return !s.empty() && s[0] != ' ' && s[0] != 'N';
}

// _PRESCONTOM: an article's warehouse number is editable when the company
// has more than one warehouse (setting "A998" DESCR 1-2); another account's
// sub-account when the account or party has sub-accounts.
Value fnPresContoM(Runtime& rt, Args&) {
  const std::string kind = trimmed(formText(rt, "TIPCON"));
  if (kind == "M") {
    const std::string count = common::codeRecordField(rt, "A998", "DESCR").value_or("").substr(0, 2);
    const bool many = padRight(count, 2) > std::string("01");
    label(rt, "SOTCON", "Magaz.n.:", many);
    return Value::logical(many);
  }
  const std::string code = trimmed(formText(rt, "CODCON"));
  const bool has = !kind.empty() && !code.empty() && hasSubAccounts(rt, kind, code);
  label(rt, "SOTCON", "S/Conto :", has);
  return Value::logical(has);
}

// _PRETIPMAG: the warehouse type only for articles.
Value fnPreTipMag(Runtime& rt, Args&) {
  const bool article = trimmed(formText(rt, "TIPCON")) == "M";
  label(rt, "MTIPMAG", "Tipo mag:", article);
  return Value::logical(article);
}

std::string flagsOf(Runtime& rt) {
  std::string flags;
  for (const char* f : {"MFLAGC", "MFLAGS", "MFLAGO", "MFLAGQ"}) flags += padRight(vars(rt).text(f), 1).substr(0, 1);
  return flags;
}

void declarePeriod(PrivateScope& scope, Runtime& rt) {
  scope.declare("DADATA", Value::date(journal::DocumentTypes::yearStart(rt)));
  scope.declare("ADATA", Value::date(std::min(journal::DocumentTypes::yearEnd(rt), Date::today())));
}

// The selection every ledger form shares: the kind (an article), code,
// warehouse or sub-account, warehouse type and period.
void declareLedgerSelection(PrivateScope& scope, Runtime& rt) {
  scope.declare("TIPCON", Value::text("M"));
  scope.declare("CODCON", Value::text(std::string(6, ' ')));
  scope.declare("SOTCON", Value::text(std::string(6, ' ')));
  scope.declare("MTIPMAG", Value::text(" "));
  declarePeriod(scope, rt);
}

// The request of the values the form left.
WarehouseLedgerRequest requestOf(Runtime& rt) {
  WarehouseLedgerRequest r;
  r.account = trimmed(vars(rt).text("TIPCON")) + vars(rt).text("CODCON");
  r.from = vars(rt).find("DADATA")->asDate();
  r.to = vars(rt).find("ADATA")->asDate();
  r.warehouse = trimmed(vars(rt).text("SOTCON"));
  r.warehouseType = trimmed(vars(rt).text("MTIPMAG"));
  return r;
}

// M_PRG121: "Singolo".
Value fnPrg121(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, kLedgerTables)) return Value();
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  declareLedgerSelection(scope, rt);
  for (const char* f : {"MFLAGC", "MFLAGS"}) scope.declare(f, Value::text("S"));
  for (const char* f : {"MFLAGO", "MFLAGQ"}) scope.declare(f, Value::text("N"));
  while (entered(rt, "mastrsm")) {
    WarehouseLedgerRequest r = requestOf(rt);
    if (r.account.substr(0, 1) == "M") r.flags = flagsOf(rt);
    else r.warehouseType.clear();
    WarehouseLedger::run(rt, r);
  }
  return Value();
}

// M_PRG322, M_PRG323: the stock-book card of an article ("mastr14"), with
// the default classes so that it counts purchases, sales and the opening.
Value fnCard(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, kLedgerTables)) return Value();
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  declareLedgerSelection(scope, rt);
  scope.declare("RIPOR", Value::text("S"));
  while (entered(rt, "mastrsk")) {
    WarehouseLedgerRequest r = requestOf(rt);
    r.carry = trimmed(vars(rt).text("RIPOR")) != "N";
    r.card = true;
    WarehouseLedger::run(rt, r);
  }
  return Value();
}

}  // namespace

void registerLedgerEntries(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kSingleLedger, fnPrg121);
  f.add(names::kPresContoM, fnPresContoM);
  f.add(names::kPreTipMag, fnPreTipMag);
  f.add(names::kCardPreparation, fnCard);
  f.add(names::kCard, fnCard);
}

}  // namespace kob::stock
