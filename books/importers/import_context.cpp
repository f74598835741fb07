// The session an import runs in.
#include "books/importers/import_context.h"

#include "books/common/data_paths.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_save.h"
#include "platform/core/text.h"

namespace kob::importers {

std::string ImportContext::companyName() const {
  std::string name = folder;
  while (!name.empty() && name.back() == '/') name.pop_back();
  const size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  return upperAscii(name.substr(0, name.find('.')));
}

ImportContext sessionContext(Runtime& rt) {
  // The braced list follows ImportContext's field order: runtime, year, today, user, folder.
  return ImportContext{rt, journal::DocumentTypes::currentYear(rt), Date::today(), journal::JournalSave::user(rt),
                       common::DataPaths::normalize(common::DataPaths(rt).current())};
}

}  // namespace kob::importers
