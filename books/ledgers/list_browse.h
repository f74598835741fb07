// ListBrowse: the journal lists whose cells lead on (the account ledger, the
// amount search): the rows of `mov` a walk and a filter accept, shown in a
// table browser whose columns may carry an action (a document cell opens
// the document, a party cell the party's menu). Right and Left stop on the
// farthest action column that way; a double click on a cell runs its
// action with its menu; on the document column F4 opens the document and F5
// its attachments, elsewhere F4 edits the row's party and F5 shows its
// attachments; F8 opens the party's ledger, F9 prints, F1 shows
// the help page of the lists. After an action the rows are read again
// (`refresh`), so that changed amounts show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::widgets {
class TableBrowser;
}

namespace kob::ledgers {

struct ListColumn {
  std::string heading;
  int width = 0;
  std::function<Value()> value;  // of the current `mov` row
  std::string picture;
  // What the cell leads to, with the choice of its menu (0: the menu is
  // shown); empty: the column leads nowhere.
  std::function<void(int choice)> action;
};

struct ListSpec {
  std::string title;
  std::vector<ListColumn> columns;
  // The record numbers of `mov` listed, in order; called again after every
  // action.
  std::function<std::vector<uint32_t>()> rows;
  std::function<void()> print;         // F9
  // F8: the ledger of the row's party (nothing when the row names none).
  std::function<void()> ledger;
  // F4 / F5 away from the document column: the party of the row, choice 2
  // (edit) or 3 (attachments).
  std::function<void(int)> party;
};

// The column an arrow key stops on: from `at` (1-based) in direction `step`,
// the farthest column with an action; `at` when there is none.
int farthestAction(const std::vector<bool>& actions, int at, int step);

// The keys of a running list by name: a double click on a cell, the Right
// and Left arrows; the function keys by their codes.
inline constexpr int kCellAction = -10001, kStepLeft = -10002, kStepRight = -10003;

// Applies a key to the innermost list running (CELLACTION, BRWSKIP, FUNZIO,
// DOACTION); -1 when no list runs or a click is not on a data cell, else 0.
int activeListKey(Runtime& rt, int code);

// Runs the list until Esc, then gives back the screen it covered; false
// when there is no row.
bool runList(Runtime& rt, ListSpec list);

// F1 of the lists: the help page shipped with the program, opened on the
// desktop; false with the reason told to the user.
bool openListHelp(Runtime& rt);

}  // namespace kob::ledgers
