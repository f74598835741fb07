// The two forms of a master maintenance screen: the code form (ARC_ANAG runs
// it until Esc; GEST_ANAG is its validation) and the detail form run for an
// existing record (VAR_ANAG) or a new one (INS_ANAG) with the protocol
// variables COD, ESISTE, ACCESSNUM and EDIREC as privates for its life.
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::master {

// VAR_ANAG: the detail form on the current record. DATAENTRY's result.
Value editMasterRecord(Runtime& rt, const Value& key, const std::string& form);
// INS_ANAG: the detail form on the end-of-file record. DATAENTRY's result.
Value insertMasterRecord(Runtime& rt, const Value& key, const std::string& form);

struct MasterLookup {
  Value key;
  std::string form;  // detail form
  int order = 0;     // 0: the controlling order
  bool forced = false;
};
// GEST_ANAG: unless forced, the code form must be valid; then the detail
// form of the key, found or new. False (the cursor stays on the code); true,
// doing nothing, when called again by the code form's check of its fields
// (the code field's own validation while an unforced call checks them).
bool lookupMasterRecord(Runtime& rt, const MasterLookup& lookup);

// ARC_ANAG: the code form until it ends with Esc; then every table closed.
void runMasterMaintenance(Runtime& rt, const std::string& codeForm);

// Registers VAR_ANAG, INS_ANAG, GEST_ANAG and ARC_ANAG by name.
void registerMasterFormFunctions(Runtime& rt);

}  // namespace kob::master
