// Registration of the importers: the placeholders first, then each
// importer, whose registration replaces its placeholder.
#include "books/importers/importers_module.h"

#include "books/importers/client_importers.h"
#include "books/importers/pending_importers.h"

namespace kob::importers {

void registerImporters(Runtime& rt) {
  registerPendingImporters(rt);
  registerClientImporters(rt);
}

}  // namespace kob::importers
