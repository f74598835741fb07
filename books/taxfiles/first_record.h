// The tables of one record (`studio`, `iva`): that record written with
// `fields` in one all-or-nothing write, appended with `fields` and
// `onAppend` when the open table is empty.
#pragma once

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::taxfiles {

common::Outcome writeFirstRecord(Runtime& rt, const char* alias, data::FieldValues fields,
                                 data::FieldValues onAppend = {});

}  // namespace kob::taxfiles
