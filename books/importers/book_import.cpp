// What the importers that bring an address book with their journal share.
#include "books/importers/book_import.h"

namespace kob::importers {

Result<FilePair> readFilePair(Runtime& rt, const std::string& first, ReadMode firstMode, const std::string& second,
                              ReadMode secondMode) {
  // The second file is read only after the first succeeded. A failure keeps its outcome through
  // failedAs.
  Result<SourceFile> one = readSourceFile(rt, first, firstMode);
  if (!one.ok()) return failedAs<FilePair>(one);
  Result<SourceFile> two = readSourceFile(rt, second, secondMode);
  if (!two.ok()) return failedAs<FilePair>(two);
  Result<FilePair> out;
  out.value = {std::move(one.value), std::move(two.value)};
  return out;
}

// The two counts, each on its own line of the summary.
std::string partiesSummary(size_t added, int kept) {
  return "Anagrafiche nuove: " + std::to_string(added) + "\nAnagrafiche gi\xE0 presenti, lasciate invariate: " +
         std::to_string(kept);
}

}  // namespace kob::importers
