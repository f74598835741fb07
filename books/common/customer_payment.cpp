// The payment code a sale takes from its customer.
#include "books/common/customer_payment.h"

#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::common {

std::string customerPaymentCode(Runtime& rt, const std::string& customer, char kind) {
  std::string code;
  data::TableVisit ana(rt, "ana");
  if (ana) {
    ana->setOrder(1);
    if (ana->seek(Value::text(std::string(1, kind) + padRight(trimmed(customer), 6)), false, false) && ana->found())
      code = trimmed(ana->text("TIPPAG"));
  }
  return padRight(code.empty() ? kDefaultPayment : code, 3);
}

}  // namespace kob::common
