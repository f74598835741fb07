// The header of a warehouse document beside its grid: the header form shown
// again from the grid (F8) over the values already typed, and the pick list
// of delivery destinations on the customer's code (F3), whose choice fills
// the customer and the destination of the header.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::warehouse {

// The header form a document of class `cls` shows again from its grid:
// "bismmve" (S, O), "bismmaq" (C, Q), "bismove" (V), "bismoaq" (A).
std::string reeditForm(char cls);

// Registers KOB_TESTATAM (F8 of the grid) and LKPDCLI.
void registerHeaderForms(Runtime& rt);

}  // namespace kob::warehouse
