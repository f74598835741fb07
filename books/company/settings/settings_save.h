// SettingsSave: the private variables of the company settings form and the
// form's save key (F10, AZSAVE). The form remembers the records as it read
// them; a save writes them, through the all-or-nothing writer of the table
// layer, only when every record can be locked and still holds what the form
// read, so that two workstations saving at once never lose a change without
// a word:
// - a record locked by another workstation: nothing is written; the message
//   names the settings in use; F10 may be pressed again;
// - a record changed elsewhere since the form read it: nothing is written;
//   the message of the master-record driver ("I dati sono stati modificati da
//   un altro utente: ...") and the form shows the stored values, which become
//   what the next save compares with.
//
// Secrets (intermediary password, key IV, key: names the error log masks)
// are never loaded into a variable: theirs start blank, with a logical
// "l" + name telling whether one is stored, and a blank one keeps the stored
// value. AZUTENTE holds the current user code.
#pragma once

#include "books/company/settings/settings_records.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::company {

class SettingsSave {
 public:
  // Declares the form's variables from the records and remembers them.
  static void declare(Runtime& rt, PrivateScope& scope, const RecordMap& stored);
  // The save key: true when every record was written.
  static bool run(Runtime& rt);
};

}  // namespace kob::company
