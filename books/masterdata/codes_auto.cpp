// The automatic accounts: their screen, checks and save step.
#include "books/masterdata/codes_auto.h"

#include "books/masterdata/chart_accounts.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_writer.h"
#include "books/masterdata/form_values.h"
#include "books/masterdata/table_right.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {
namespace {


// Whether the customer `code` exists in `ana`.
bool customerExists(Runtime& rt, const std::string& code) {
  // The customer list is looked up only when it is already open; no area means no customer.
  dbf::WorkArea* ana = rt.service<dbf::WorkAreas>().find("ana");
  if (!ana) return false;
  const uint32_t back = ana->recno();
  const int order = ana->order();
  ana->setOrder(1);
  // Order 1 of `ana` is searched with the kind letter "C" before the 6-digit code, so code
  // "000042" seeks "C000042".
  const bool found = ana->seek(Value::text("C" + code), false, false) && ana->found();
  ana->setOrder(order);
  ana->goTo(back);
  return found;
}

}  // namespace

bool autoAccountIsCustomer(int n) { return n == 15 || n == 23 || n == 34; }

// The number is zero-padded to three digits: 7 gives "007", 35 gives "035".
std::string autoAccountCode(int n) {
  std::string s = std::to_string(n);
  return std::string(3 - std::min<size_t>(3, s.size()), '0') + s;
}

bool tabAut(Runtime& rt) {
  if (!users::okUte(rt, kTablesRight)) return false;
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana")) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  // The code table is selected before the form runs, so the form works on `tabe`.
  if (dbf::WorkArea* tabe = areas.find("tabe")) areas.select(tabe->number());
  callIfRegistered(rt, forms::names::kDataEntry, {Value::text("codaut")});
  areas.closeAll();
  return true;
}

std::string getCaut(Runtime& rt, int n) {
  const std::optional<CodeRecord> r = findCode(rt, "U", autoAccountCode(n));
  // Without a record the code reads as six blanks, the same as a code that was never set.
  return r ? slice(r->filler, 1, 6) : std::string(6, ' ');
}

bool ctrlCaut(Runtime& rt, int n) {
  const std::string v = trimmed(varText(rt));
  if (v.empty()) return true;
  if (!autoAccountIsCustomer(n)) return isChartAccount(rt, v);
  // A customer code is up to six digits and is stored zero-padded: "42" becomes "000042", which
  // must exist in `ana` before it is written back into the field.
  if (!digitsOnly(v) || v.size() > 6) return false;
  const std::string code = std::string(6 - v.size(), '0') + v;
  if (!customerExists(rt, code)) return false;
  setVar(rt, Value::text(code));
  return true;
}

bool lkpCaut(Runtime& rt, int n) {
  if (!autoAccountIsCustomer(n)) return lkpConti(rt, Value());
  // The customer list comes from LKPANA when it is registered; the field is never changed here, so
  // the result is false either way.
  const std::optional<Value> r = callIfRegistered(rt, "LKPANA", {Value::text("C")});
  if (!r) forms::msgInfo(rt, "Elenco dei clienti non ancora disponibile in questa versione del programma.");
  return false;
}

bool memCaut(Runtime& rt) {
  // Nothing is written unless every field of the form passes its check.
  if (!callLogicalIfRegistered(rt, forms::names::kAllValid, {}, false)) return false;
  CodeWriter writer(rt);
  if (!writer.begin()) return false;
  for (int n = 1; n <= kAutoAccounts; ++n) {
    const std::string account = padRight(formText(rt, "codaut", n), 6);
    const char* kind = autoAccountIsCustomer(n) ? "C" : "G";
    // Each of the 35 records is written in turn, with missing ones appended; DESCR 1 gets "C" or
    // "G" and FILLER 1-6 the code, and the first failing write stops the loop.
    if (!writer.write("U", autoAccountCode(n), true, [&](CodeRecord& r) {
          place(r.descr, 1, kind);
          place(r.filler, 1, account);
        }))
      return false;
  }
  return true;
}

}  // namespace kob::masterdata
