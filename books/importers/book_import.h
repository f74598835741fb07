// What the importers that bring an address book with their journal share:
// both files read before anything is checked, a failure carried into the
// result of the plan, and the summary's lines on the parties.
#pragma once

#include <string>

#include "books/importers/import_source.h"

namespace kob::importers {

struct FilePair {
  SourceFile first, second;
};

// The two files read one after the other; the first that cannot be read
// is the failure.
Result<FilePair> readFilePair(Runtime& rt, const std::string& first, ReadMode firstMode, const std::string& second,
                              ReadMode secondMode);

// A result of `T` that failed as `out` did.
template <class T>
Result<T> failedAs(const common::Outcome& out) {
  Result<T> r;
  static_cast<common::Outcome&>(r) = out;
  return r;
}

// "Anagrafiche nuove: n" and the parties already there, left unchanged.
std::string partiesSummary(size_t added, int kept);

}  // namespace kob::importers
