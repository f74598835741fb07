// The registration of the warehouse documents: stock and lots, the editor,
// the journal documents with article rows, the header forms and the
// commercial data of the parties.
#include "books/warehouse/warehouse_documents.h"

#include "books/warehouse/commercial_data.h"
#include "books/warehouse/editor_functions.h"
#include "books/warehouse/grid_functions.h"
#include "books/warehouse/header_forms.h"
#include "books/warehouse/stock_functions.h"

namespace kob::warehouse {

void registerWarehouseDocuments(Runtime& rt) {
  registerStockFunctions(rt);
  registerEditorFunctions(rt);
  registerGridFunctions(rt);
  registerHeaderForms(rt);
  registerCommercialData(rt);
}

}  // namespace kob::warehouse
