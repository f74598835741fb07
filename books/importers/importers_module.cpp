// Registration of the importers: the placeholders first, then each
// importer, whose registration replaces its placeholder.
#include "books/importers/importers_module.h"

#include "books/importers/bank_cash_import.h"
#include "books/importers/bremutal_screen.h"
#include "books/importers/client_importers.h"
#include "books/importers/invoice_file_import.h"
#include "books/importers/passcx_screen.h"
#include "books/importers/pending_importers.h"

namespace kob::importers {

void registerImporters(Runtime& rt) {
  registerPendingImporters(rt);
  registerBankCashImport(rt);
  registerInvoiceFileImport(rt);
  passcx::registerPassCx(rt);
  bremutal::registerBremutal(rt);
  registerClientImporters(rt);
}

}  // namespace kob::importers
