// The registration of the warehouse documents: stock and lots, the editor,
// the journal documents with article rows.
#include "books/warehouse/warehouse_documents.h"

#include "books/warehouse/editor_functions.h"
#include "books/warehouse/grid_functions.h"
#include "books/warehouse/stock_functions.h"

namespace kob::warehouse {

void registerWarehouseDocuments(Runtime& rt) {
  registerStockFunctions(rt);
  registerEditorFunctions(rt);
  registerGridFunctions(rt);
}

}  // namespace kob::warehouse
