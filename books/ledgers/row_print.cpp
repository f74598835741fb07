// The prints of lines made by the ledgers.
#include "books/ledgers/row_print.h"

#include "books/common/code_record.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {

// codeRecordFields reads DESCR and FILLER of the settings record "A000"; when it yields nothing,
// both parts are empty and the name comes out blank.
std::string companyName(Runtime& rt) {
  const std::vector<std::string> name =
      common::codeRecordFields(rt, "A000", {"DESCR", "FILLER"}).value_or(std::vector<std::string>{"", ""});
  // Each part is trimmed before the join and the whole is trimmed again, so a blank part leaves no
  // stray space: "Alfa " and "" give "Alfa".
  return trimmed(trimmed(name[0]) + " " + trimmed(name[1]));
}

bool dataEntry(Runtime& rt, const char* form) {
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(form)});
  // Only a logical true counts as saved; a form engine that is not registered, or any other kind
  // of result, reads as false.
  return done && done->isLogical() && done->asLogical();
}

void printRows(Runtime& rt, std::vector<Value> rows, const RowPrint& p) {
  // The privates exist only for this scope, so the layout sees them during the print and they are
  // gone afterwards; the caller's extra privates are declared after aRows, nRiga and cAzienda.
  PrivateScope scope(rt);
  scope.declare("AROWS", Value::array(std::move(rows)));
  scope.declare("NRIGA", Value::number(1));
  scope.declare("CAZIENDA", Value::text(companyName(rt)));
  for (const auto& [name, value] : p.privates) scope.declare(name, value);
  report::PrintRequest request;
  request.layout = p.layout;
  request.device = p.device;
  request.message = p.message;
  request.file = p.file;
  (void)report::dataPrint(rt, request);
}

}  // namespace kob::ledgers
