#include "books/warehouse/warehouse_prints.h"

namespace kob::warehouse {

// The prints and transformations of documents register here.
void registerWarehousePrints(Runtime&) {}

}  // namespace kob::warehouse
