// Registration of the exchange module's functions.
#include "books/exchange/exchange_module.h"

#include "books/exchange/document_view.h"
#include "books/exchange/export_zip.h"
#include "books/exchange/fuel_invoices.h"
#include "books/exchange/linked_files.h"
#include "books/exchange/mass_send.h"
#include "books/exchange/nso_import.h"
#include "books/exchange/payment_timeliness.h"
#include "books/exchange/receipt_acquire.h"
#include "books/exchange/receipt_store.h"
#include "books/exchange/register_browse.h"
#include "books/exchange/register_lines.h"

namespace kob::exchange {

// Each call hands the same Runtime to one part of the module, which adds its own names to
// rt.functions(). The module's functions become callable by name only after all eleven calls have
// run.
void registerExchange(Runtime& rt) {
  registerReceiptStore(rt);
  registerDocumentView(rt);
  registerReceiptAcquisition(rt);
  registerRegisterLines(rt);
  registerRegisterBrowse(rt);
  registerMassSend(rt);
  registerExportZip(rt);
  registerLinkedFiles(rt);
  registerPaymentTimeliness(rt);
  registerFuelInvoices(rt);
  registerNsoImport(rt);
}

}  // namespace kob::exchange
