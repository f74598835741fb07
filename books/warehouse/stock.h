// What a warehouse row means for stock: the direction of its quantity by
// the class of its document, and which rows count at all.
//
//   const double q = signedQuantity(row.cls, row.debit, row.credit, row.quantity);
#pragma once

#include <string>
#include <string_view>

#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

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

// Stock figures over the open `mag` (and `tabe` for the types); each call
// leaves `mag` where it stood.
class Stock {
 public:
  // CALCGIACENZA: the article's stock over all dates: rows of counting
  // classes whose type is of the general warehouse type.
  static double article(Runtime& rt, std::string_view code);
  // CALCGIACENZALOTTO: the same over the rows of one lot of the article.
  static double lot(Runtime& rt, std::string_view code, std::string_view lot);
  // MAXCODB: the next number of a delivery-note type, without leading
  // zeros: the larger of the last delivery-note reference of this year + 1
  // and the last own head row + 1.
  static std::string nextDeliveryNumber(Runtime& rt, std::string_view type);
};

}  // namespace kob::warehouse
