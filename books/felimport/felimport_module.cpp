// Registration of the import of received e-invoices.
#include "books/felimport/felimport_module.h"

#include "books/felimport/file_selection.h"
#include "books/felimport/metadata_file.h"
#include "books/felimport/purchase_import.h"
#include "books/felimport/sales_screen.h"

namespace kob::felimport {

void registerFelImport(Runtime& rt) {
  registerMetadataFunctions(rt);
  registerFileSelection(rt);
  registerPurchaseImport(rt);
  registerSalesImport(rt);
}

}  // namespace kob::felimport
