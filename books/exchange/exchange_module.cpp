// Registration of the exchange module's functions.
#include "books/exchange/exchange_module.h"

#include "books/exchange/document_view.h"
#include "books/exchange/receipt_acquire.h"
#include "books/exchange/receipt_store.h"

namespace kob::exchange {

void registerExchange(Runtime& rt) {
  registerReceiptStore(rt);
  registerDocumentView(rt);
  registerReceiptAcquisition(rt);
}

}  // namespace kob::exchange
