// The SET settings of the runtime: those that change evaluation, display and
// the table engine are typed members; any other named setting is kept in
// `others` so that it can be saved, shown in the error log and restored.
#pragma once

#include <map>
#include <string>

#include "platform/core/value.h"

namespace kob {

struct Settings {
  bool exact = false;           // "=" on texts compares the whole texts
  bool deleted = false;         // deleted records are invisible
  int decimals = 2;             // decimals of computed numbers
  std::string dateFormat = "dd/mm/yyyy";
  int epoch = 1900;             // two-digit years fall in epoch .. epoch+99
  bool fixed = false;           // numbers shown with `decimals` decimals
  bool confirm = false;         // leaving a full field needs Enter
  bool wrap = false;            // menus wrap around
  bool cancel = true;           // the break key stops the program
  bool console = true;
  bool scoreboard = true;
  bool exclusive = false;       // tables open exclusively by default
  bool autOpen = true;          // a table's structural index opens with it
  int autOrder = 0;             // the order selected when a table opens
  int memoBlockSize = 64;       // bytes per memo block of new memo files
  int indexMemoryKiB = 512;     // index pages each index file of a table keeps in memory
  int recordMemoryKiB = 16384;  // records each table keeps in memory (read in blocks)
  std::string defaultPath;      // folder for table files named without one
  std::string dirSeparator = "/";
  bool trimFileName = false;
  int eventMask = 0;
  bool cursor = true;
  int lockRetryMs = 500;        // wait between lock tries
  std::map<std::string, Value> others;  // upper-case name -> value
};

}  // namespace kob
