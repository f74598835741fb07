// What a warehouse row means for stock: direction and quantities.
#include "books/warehouse/stock.h"

#include <string_view>

namespace kob::warehouse {

// Purchase invoices, goods received and article journal rows add stock; deliveries and sales
// invoices remove it. Any other class is decided by its amounts: debit 0 with credit -5 gives
// +quantity, and debit 0 with credit 5 gives -quantity.
double signedQuantity(char cls, Cents debit, Cents credit, double quantity) {
  switch (cls) {
    case doc_class::kPurchaseInvoice:
    case doc_class::kGoodsReceived:
    case doc_class::kArticleJournal:
      return quantity;
    case doc_class::kDelivery:
    case doc_class::kSalesInvoice:
      return -quantity;
    default:
      return debit > Cents() || credit < Cents() ? quantity : -quantity;
  }
}

bool countsInStock(char cls) { return std::string_view("AVCSIOQ").find(cls) != std::string_view::npos; }

bool isSalesSide(char cls) { return std::string_view("SOV").find(cls) != std::string_view::npos; }

}  // namespace kob::warehouse
