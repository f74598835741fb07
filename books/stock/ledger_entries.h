// The entries of the warehouse ledger: the single ledger (M_PRG121, form
// "mastrsm", with the WHEN functions _PRESCONTOM and _PRETIPMAG of its
// warehouse or sub-account field and of its warehouse-type field) and the
// stock-book card (M_PRG322, M_PRG323, form "mastrsk"). Each confirmation of
// the form prints one ledger; Esc closes the tables.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::stock {

void registerLedgerEntries(Runtime& rt);

}  // namespace kob::stock
