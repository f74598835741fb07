// The registration of the document prints, the due dates and the
// transformations of documents.
#include "books/warehouse/warehouse_prints.h"

#include "books/warehouse/congruence_screen.h"
#include "books/warehouse/due_dates.h"
#include "books/warehouse/invoiced_notes.h"
#include "books/warehouse/print_screens.h"
#include "books/warehouse/selection_list.h"
#include "books/warehouse/transform_screens.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/core/text.h"

namespace kob::warehouse {

namespace {

// GETSCADPAG(payment code, date): the array of due dates.
Value fnGetScadPag(Runtime& rt, Args& a) {
  const std::string code = a[0].isText() ? a[0].textCopy() : std::string();
  const Date date = a[1].isDate() ? a[1].asDate() : Date();
  std::vector<Value> out;
  for (Date d : dueDates(rt, code, date)) out.push_back(Value::date(d));
  return Value::array(std::move(out));
}

}  // namespace

void registerWarehousePrints(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kGetScadPag, fnGetScadPag);
  registerPrintScreens(rt);
  registerInvoicedNotes(rt);
  registerSelectionList(rt);
  registerTransformScreens(rt);
  registerCongruenceScreen(rt);
}

}  // namespace kob::warehouse
