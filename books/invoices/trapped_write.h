// trappedWrite: the all-or-nothing writer (vorlan/data/document_writer.h)
// run with the error handler held back: a failure of the writes comes back
// in the outcome, with the text of the error it raised in `failure`, for
// the caller to tell the user; it never reaches the program's handler.
#pragma once

#include <string>

#include "platform/lang/runtime.h"
#include "vorlan/data/document_writer.h"

namespace kob::invoices {

data::WriteOutcome trappedWrite(Runtime& rt, data::DocumentWriter& writer, const data::Document& doc,
                                std::string& failure);

}  // namespace kob::invoices
