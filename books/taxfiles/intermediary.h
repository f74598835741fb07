// The intermediary that sends the telematic files, kept once for every
// company in the single record of `studio` (common folder): PRG572 asks its
// fiscal code, kind and whether it is a natural person (form "interm"); its
// F10 runs DATI, which asks the person's data (form "intermf") or the
// company's (form "intermg") and stores the record, clearing the fields of
// the other kind.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// The fields of a natural person and of a company in `studio`.
const std::vector<const char*>& intermediaryPersonFields();
const std::vector<const char*>& intermediaryCompanyFields();

// The `studio` record (appended when the table is empty) given `values`
// (field, text); the fields of the other kind cleared. `studio` is open.
common::Outcome saveIntermediary(Runtime& rt, const std::vector<std::pair<std::string, std::string>>& values);

void registerIntermediary(Runtime& rt);

}  // namespace kob::taxfiles
