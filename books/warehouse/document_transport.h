// The transport data of a document (`trs`, key type + number) as the
// document prints read them: the transport variables of the layouts, and
// the record written from the document when a print with transport data
// finds none.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::warehouse {

bool transportExists(Runtime& rt, const std::string& type, const std::string& number);

// With `mag` on the document's head row: declares the transport variables
// in `scope` from the document's record, writing the record first when it
// is missing (from the transport variables visible, else their starting
// values with the transport date the document's date).
common::Outcome transportForPrint(Runtime& rt, PrivateScope& scope, dbf::WorkArea& mag);

// The transport variables of a document printed without transport data:
// their starting values, nothing written.
common::Outcome transportUnused(Runtime& rt, PrivateScope& scope, dbf::WorkArea& mag);

}  // namespace kob::warehouse
