// The adapters from Value arguments to the VAT module's C++ functions.
#include "books/vat/vat_module.h"

#include <optional>

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/vat/inquiry_screens.h"
#include "books/vat/ivp_generate.h"
#include "books/vat/payment_check.h"
#include "books/vat/receipts_screens.h"
#include "books/vat/settlement_archive.h"
#include "books/vat/register_lines.h"
#include "books/vat/register_order.h"
#include "books/vat/vat_names.h"
#include "books/vat/vat_register.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/skippers.h"

namespace kob::vat {
namespace {

// Adapts the VAT functions to the expression language. Each adapter reads its Value arguments,
// with textOf and intOf turning a wrong type into a default, calls the matching C++ class and
// wraps the result back into a Value. registerVat binds the adapters under their language names
// and then registers the inquiry and receipts screens.
std::string textOf(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

Value fnProgIva(Runtime& rt, Args&) {
  VatRegister::progIva(rt);
  return Value::text("");
}

Value fnPagataNelPeriodo(Runtime& rt, Args& a) {
  dbf::WorkArea* mov = rt.service<dbf::WorkAreas>().current();
  // With no current area, or with the area at end of file, the row counts as not paid in the
  // period.
  if (!mov || mov->eof()) return Value::logical(false);
  const Value* first = rt.service<Variables>().find("MDATINI");
  const Value* last = rt.service<Variables>().find("MDATFIN");
  const Value* cash = rt.service<Variables>().find("OLDCODANIVACASSA");
  // Missing MDATINI or MDATFIN pass empty dates, and the cash-basis flag counts only when it is a
  // logical true.
  PaymentAnswer answer = PaymentCheck::check(*mov, first ? first->asDate() : Date(), last ? last->asDate() : Date(),
                                             cash && cash->isLogical() && cash->asLogical());
  // The first argument is overwritten with the payment's descriptor, which the caller reads back
  // as an output.
  if (a.size() > 0) a.assign(0, Value::text(answer.descriptor));
  return Value::logical(answer.inPeriod);
}

int intOf(const Args& a, int i, int otherwise) { return a[i].isNumber() ? static_cast<int>(a[i].asNumber()) : otherwise; }

// RIGAREGIVA(n, k): column k of line n of the register's current row (k 0:
// how many); PICREGIVA(n, k): its picture.
Value fnRigaRegIva(Runtime& rt, Args& a) { return RegisterLines::cell(rt, intOf(a, 0, 1), intOf(a, 1, 0)); }
Value fnPicRegIva(Runtime& rt, Args& a) {
  return Value::text(RegisterLines::picture(rt, intOf(a, 0, 1), intOf(a, 1, 0)));
}

// REGIVASKIP(bWhile, bFor): the skipper of the register's layout: the next
// row of the side printed straight from the journal, else PRINTWF's.
Value fnRegIvaSkip(Runtime& rt, Args& a) {
  if (dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current())
    if (const std::optional<bool> moved = rt.service<RegisterOrder>().next(*area)) return Value::logical(*moved);
  return Value::logical(report::printWhileFor(rt, a[0], a[1]));
}

Value fnLiquIva(Runtime& rt, Args&) {
  VatRegister(rt).run();
  return Value();
}

Value fnPrg32(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  // The private AIVA and LINCLUDI exist only while the register runs, so the run's entries do not
  // leak to the caller.
  scope.declare("AIVA", Value::array(std::vector<Value>{}));
  scope.declare("LINCLUDI", Value::logical(true));
  VatRegister(rt).run();
  return Value();
}

// PRG32_SOSP: the cash-basis register (true) or the list of suspended invoices.
Value fnPrg32Sosp(Runtime& rt, Args& a) {
  // Any argument that is not a logical, including none at all, selects the cash-basis register.
  const bool include = !a[0].isLogical() || a[0].asLogical();
  PrivateScope scope(rt);
  scope.declare("AIVA", Value::array(std::vector<Value>{}));
  scope.declare("LINCLUDI", Value::logical(include));
  VatRegister(rt).runCash(include);
  return Value();
}

Value fnGetPeriodoLiq(Runtime& rt, Args& a) {
  return Value::text(SettlementArchive::periodName(textOf(a, 0), common::codeRecordChar(rt, "A102", "FILLER", 1) == 'T'));
}
Value fnGetCredito(Runtime& rt, Args&) { return Value::logical(SettlementArchive::recoverCredit(rt)); }
Value fnGetDatiLiq(Runtime& rt, Args&) { return Value::logical(SettlementArchive::chooseStored(rt)); }

// IVPGENERA: the communication of the final settlement in hand; the
// overwrite question with No as the default.
Value fnIvpGenera(Runtime& rt, Args&) {
  std::vector<std::string> notes;
  const common::Outcome o = IvpGenerate::run(
      rt, [&rt](const std::string& q) { return forms::msgNoYes(rt, q, "ATTENZIONE"); }, notes);
  // Notes are shown only after the generation has finished, and the outcome then decides the
  // return value through common::tell.
  for (const std::string& n : notes) forms::msgInfo(rt, n);
  return Value::logical(common::tell(rt, o));
}

}  // namespace

// The function names are bound at registration time, so this must run before any expression calls
// them.
void registerVat(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("PROGIVA", fnProgIva);
  f.add("PAGATANELPERIODO", fnPagataNelPeriodo);
  f.add("RIGAREGIVA", fnRigaRegIva);
  f.add("PICREGIVA", fnPicRegIva);
  f.add("REGIVASKIP", fnRegIvaSkip);
  f.add("LIQUIVA", fnLiquIva);
  f.add("PRG32", fnPrg32);
  f.add(names::kPrg32Sosp, fnPrg32Sosp);
  f.add("GETPERIODOLIQ", fnGetPeriodoLiq);
  f.add("GETCREDITO", fnGetCredito);
  f.add("GETDATILIQ", fnGetDatiLiq);
  f.add(names::kIvpGenera, fnIvpGenera);
  registerInquiryScreens(rt);
  registerReceiptsScreens(rt);
}

}  // namespace kob::vat
