// The adapters from Value arguments to the warehouse documents' functions.
#include "books/warehouse/warehouse_documents.h"

namespace kob::warehouse {

void registerWarehouseDocuments(Runtime&) {}

}  // namespace kob::warehouse
