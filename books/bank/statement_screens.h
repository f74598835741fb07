// The screens of the bank statement import: the protocol form "impcc", the
// statement form "vidcc" with its field functions and its save, and the
// grid "tabec" of the rows still to book.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::bank {

void registerStatementScreens(Runtime& rt);
void registerStatementGrid(Runtime& rt);

}  // namespace kob::bank
