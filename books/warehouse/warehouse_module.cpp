// The warehouse module's registration: the documents and the prints each
// register their own functions.
#include "books/warehouse/warehouse_module.h"

#include "books/warehouse/warehouse_documents.h"
#include "books/warehouse/warehouse_prints.h"

namespace kob::warehouse {

void registerWarehouse(Runtime& rt) {
  registerWarehouseDocuments(rt);
  registerWarehousePrints(rt);
}

}  // namespace kob::warehouse
