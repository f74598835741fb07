// The importers of two client companies and the analytic fix of company
// 997, registered by name: HOLPEN (parties and documents of another
// management system, problems kept in a log), NAFTA (a database dump of
// INSERT statements) with READSQLINSERT (the values of one statement), and
// KREVONEW.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::importers {

// The installation's settings (kob.cfg) naming the clients' files.
inline constexpr const char* kHolpenPartiesSetting = "HOLPENANAGRAFICHE";
inline constexpr const char* kHolpenDocumentsSetting = "HOLPENDOCUMENTI";
inline constexpr const char* kNaftaSetting = "NAFTADUMP";

void registerClientImporters(Runtime& rt);

}  // namespace kob::importers
