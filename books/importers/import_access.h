// Who may run an import and where: a client-bound importer runs only in
// its client's company (the part of the company folder's name before ".",
// upper case, is the client's code), and every importer needs right 1.
#pragma once

#include <string_view>

#include "books/common/outcome.h"
#include "books/importers/import_context.h"

namespace kob::importers {

// Done when the import may run; refused with the text to show otherwise.
// `clientCode` empty: no client check.
common::Outcome checkImportAccess(const ImportContext& ctx, std::string_view clientCode);

}  // namespace kob::importers
