// FlagPickList (FLAGARRAY): a framed multiple-choice list, one mark per
// label. Enter, Space and a double click toggle the current row's mark; F5
// clears every mark and F6 sets them all; F10 confirms. The flags (an array
// of logicals, one per label, shared with the caller) follow the marks while
// the list runs (an after-key expression reads them) and keep the changes
// only when the user confirms: Esc or a right click give them back the
// values they had.
// Returns whether the user confirmed; an empty list returns false at once.
//
//   Value flags = Value::array({Value::logical(false), Value::logical(true)});
//   FlagPickList list(rt, {"Gennaio", "Febbraio"}, flags, opts);
//   bool confirmed = list.run();
#pragma once

#include <string>
#include <vector>

#include "platform/core/value.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class FlagPickList {
 public:
  // The mark shown before a chosen label (Windows-1252 bullet).
  static constexpr char kMark = '\x95';

  FlagPickList(Runtime& rt, std::vector<std::string> labels, Value flags, PickOptions opts);
  bool run();

 private:
  // The working copy of the marks, one per label.
  std::vector<bool> current() const;
  void store(const std::vector<bool>& marks) const;

  Runtime& rt_;
  std::vector<std::string> labels_;
  Value flags_;
  PickOptions opts_;
};

}  // namespace kob::forms
