// The save protocol of master-table maintenance forms: an insertion
// (ADDREC) or an update (UPDREC) taken under the semaphore named after the
// current table's alias and the record's lock, the one-byte change counter
// NET_FLG (optimistic concurrency: a record saved elsewhere since the form
// read it is not overwritten) and the delete action DELE_ANAG. The protocol
// variables ACCESSNUM (counter seen by the user) and EDIREC (record number
// being edited) are read from the visible variables.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::master {

// How an update attempt ended.
enum class UpdateOutcome {
  Updated,  // counter advanced; record locked and semaphore held
  Refused,  // semaphore or lock refused, or record deleted: nothing shown changed
  Changed,  // saved elsewhere since the edit began: told and shown the stored values
};

// The counter after `c`: the next character code, 255 wrapping to 0.
char nextCounter(char c);

// The driver's refusals, for writers that check under their own locks:
// a key already stored, and a record saved elsewhere since it was read
// (title kChangedTitle).
std::string duplicateKeyText(const std::string& key);
std::string changedRecordText();
inline constexpr const char* kChangedTitle = "ATTENZIONE: dati modificati";

// ADDREC on the current table: true with a blank record appended and locked
// and the alias's semaphore held; false (semaphore released) when the
// semaphore is refused, the text key already exists in `order`, or the
// append fails.
bool addRecord(Runtime& rt, const Value& key, int order);

// UPDREC on the current table with the counter read when the edit began:
// goes to EDIREC, locks it once and advances its counter when unchanged.
// Every outcome but Updated leaves nothing held. Only Changed, which shows
// the stored values again, moves ACCESSNUM to the stored counter.
UpdateOutcome updateRecord(Runtime& rt, const Value& counter);

// MEMO_ANAG once the form's fields are valid: takes the record (EDIREC
// under UPDREC when ESISTE, else ADDREC of `key` in `order`), evaluates the
// save expression on it, writes and releases. The expression's result, or
// false when nothing was saved. ACCESSNUM then follows the stored counter.
Value saveMasterRecord(Runtime& rt, std::string_view saveExpr, int order, const Value& key);

// DELE_ANAG: asks for confirmation, checks `condition` (an expression text,
// empty: none), then deletes the EDIREC record under the protocol. True when
// deleted; every failure path releases whatever was taken.
bool deleteMasterRecord(Runtime& rt, std::string_view condition);

// The refusal of a save whose record another workstation changed since the
// form read it: "I dati sono stati modificati da un altro utente: ..." in a
// stop box. Also used by screens that save several records at once.
void tellChangedElsewhere(Runtime& rt);

// Registers the whole driver by name: ADDREC, UPDREC, MEMO_ANAG, DELE_ANAG,
// CTRLCOD, TOCOD, VAR_ANAG, INS_ANAG, GEST_ANAG and ARC_ANAG.
void registerMasterRecordFunctions(Runtime& rt);

}  // namespace kob::master
