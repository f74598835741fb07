// The status of the current company's communication set by hand: the annual
// VAT one (PRG5741, field PRONTA of `iva`) and the multi-purpose one
// (PRG5931, PRONTA_COR; refused for a company left out of it by setting
// A102 FILLER 3). A box shows the status and offers the four; the one chosen
// is written under a record lock, the record appended when `iva` is empty.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// The button (1-4) preselected for `status`: N, P, T, blank; a blank status
// preselects the first.
int statusButton(const std::string& status);
// The status of button `n` (1-4).
std::string statusOfButton(int n);

// `field` of the current company's `iva` record (open) set to `status`. The
// annual communication made ready ("P") takes the company's name, fiscal
// code, VAT number and activity code from its card (A000, A002, A003,
// A100; `tabe` open) where the record holds none.
common::Outcome setCommunicationStatus(Runtime& rt, const char* field, const std::string& status);

void registerStatusBoxes(Runtime& rt);

}  // namespace kob::taxfiles
