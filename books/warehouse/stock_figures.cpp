// The stock of articles and lots and the numbering of delivery notes, read
// from the rows of `mag`.
#include <algorithm>

#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/journal/numbering.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

using common::MovField;

// The signed quantities of the rows from `key` on while their key begins
// with it, counting only rows of counting classes and general types.
double sumFrom(Runtime& rt, int order, const std::string& key, size_t keyLength) {
  data::TableVisit mag(rt, "mag");
  if (!mag) return 0;
  WarehouseTypes types(rt);
  mag->setOrder(order);
  double total = 0;
  for (mag->seek(Value::text(key), true, false); !mag->eof(); mag->skip(1)) {
    const std::string head = mag->text(MovField::kKind) + mag->text(MovField::kCode);
    const std::string rowKey = order == mag_order::kByArticle ? head : mag->text(MovField::kCode) + mag->text("CODLOT");
    if (rowKey.substr(0, keyLength) != key) break;
    const std::string cls = mag->text(MovField::kClass);
    const char c = cls.empty() ? ' ' : cls[0];
    if (!countsInStock(c) || !types.of(mag->text(MovField::kType)).general()) continue;
    total += signedQuantity(c, Cents::of(mag->number(MovField::kDebit)), Cents::of(mag->number(MovField::kCredit)),
                            mag->number("QUANT"));
  }
  return roundHalfAway(total, 2);
}

}  // namespace

double Stock::article(Runtime& rt, std::string_view code) {
  const std::string key = "M" + padRight(code, 6);
  return sumFrom(rt, mag_order::kByArticle, key, key.size());
}

double Stock::lot(Runtime& rt, std::string_view code, std::string_view lot) {
  const std::string key = padRight(code, 6) + padRight(lot, 15);
  return sumFrom(rt, mag_order::kByLot, key, key.size());
}

std::string Stock::nextDeliveryNumber(Runtime& rt, std::string_view type) {
  return journal::Numbering::nextDeliveryNote(rt, type);
}

}  // namespace kob::warehouse
