// What a warehouse row means for stock: the direction of its quantity by
// the class of its document, and which rows count at all.
//
//   const double q = signedQuantity(row.cls, row.debit, row.credit, row.quantity);
#pragma once

#include "platform/core/cents.h"

namespace kob::warehouse {

// The document classes of `mag` rows (CDOC).
namespace doc_class {
inline constexpr char kGoodsReceived = 'C';
inline constexpr char kDelivery = 'S';
inline constexpr char kCustomerOrder = 'O';
inline constexpr char kSupplierOrder = 'Q';
inline constexpr char kArticleJournal = 'I';
inline constexpr char kSalesInvoice = 'V';
inline constexpr char kPurchaseInvoice = 'A';
}  // namespace doc_class

// The warehouse type of a document type that counts in stock.
inline constexpr char kGeneralWarehouse = 'G';

// The quantity of a row signed by the direction it moves stock: in for
// classes A, C and I, out for S and V, and for any other class in when the
// row has a debit or a negative credit.
double signedQuantity(char cls, Cents debit, Cents credit, double quantity);

// Whether rows of this class count in the stock of an article (when their
// type is of the general warehouse type).
bool countsInStock(char cls);

// Whether the class is on the sales side (S, O, V).
bool isSalesSide(char cls);

}  // namespace kob::warehouse
