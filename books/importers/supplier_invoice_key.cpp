// A supplier's invoice already in the journal, found by its key.
#include "books/importers/supplier_invoice_key.h"

#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {

std::string supplierInvoiceKey(const std::string& supplier, const std::string& number, Date docDate) {
  return padRight(supplier, 6) + std::string(14, ' ') + padRight(number, 6) + formatFixed(docDate.year() % 100, 2, 0);
}

bool supplierInvoiceStored(Runtime& rt, const std::string& key) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return false;
  mov->setOrder(7);
  return mov->seek(Value::text(key), false, false) && mov->found();
}

}  // namespace kob::importers
