// TablePickList (ZOOM, ZOOMRANGE, ZOOMWHILE): a framed list over a table in
// one of its index orders, optionally filtered and limited to a key range or
// a key prefix. Each row shows the line expression evaluated on a record.
// Returns true when a row was chosen (Enter, a double click, a listed key
// ending the list); the table then stays on the chosen record. Esc and a
// right click return false.
//
// The list works on the table engine's work areas: no open table raises the
// engine's error "Area di lavoro non in uso", an unknown alias "Alias
// inesistente". Whatever the outcome, the caller's work
// area, order, filter and key scope are put back, and so are the screen,
// the hot keys, the key bar's click map and the cursor.
#pragma once

#include <optional>
#include <string>

#include "platform/core/value.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::forms {

struct TablePickSpec {
  Value table;        // alias or area number; nil or "" the current area
  Value order;        // number or tag name; nil keeps the current order
  Value line;         // block or expression text giving a row's text
  Value start;        // key to seek softly, or a record number without an order
  std::optional<Value> scopeTop;     // first key of the range
  std::optional<Value> scopeBottom;  // last key of the range
  std::string filter;                // expression text; "" keeps the filter
  int rows = 10;                     // rows shown when the caller gives none
};

class TablePickList {
 public:
  TablePickList(Runtime& rt, TablePickSpec desc, PickOptions opts);
  bool run();

 private:
  bool position(dbf::WorkArea& w);
  std::string lineText();
  int skipRows(dbf::WorkArea& w, int n);

  Runtime& rt_;
  TablePickSpec spec_;
  PickOptions opts_;
};

}  // namespace kob::forms
