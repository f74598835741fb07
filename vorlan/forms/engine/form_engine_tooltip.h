// FormTooltip: the tooltip of a running form: a field's help line under the
// mouse, or the description of the key under the mouse on the key bar. One
// tooltip at a time; it stays while the mouse stays on the same field or
// key and is replaced or removed otherwise. The cells under it are put back
// when it goes.
//
// FormHelp is the Runtime service holding the application's help flag
// (`lHelp`, on from the start as the application object's member; the login
// turns it off for a user whose help field is "N"): tooltips follow the
// mouse only while it is on.
#pragma once

#include <optional>
#include <string_view>

#include "platform/console/savedbox.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

struct FormHelp {
  bool on = true;
};

class FormTooltip {
 public:
  // The help of field `item` at (row, col); an empty text shows nothing.
  void showField(Runtime& rt, int item, int row, int col, std::string_view text);
  // The description of key `code` at (row, col).
  void showKey(Runtime& rt, int code, int row, int col, std::string_view text);
  // Restores the screen under the tooltip and forgets field and key.
  void erase(Runtime& rt);

  int field() const { return field_; }  // nMousedGet
  int key() const { return key_; }      // nCurFKey
  bool shown() const { return box_.has_value(); }

 private:
  void show(Runtime& rt, int row, int col, std::string_view text);

  int field_ = 0;
  int key_ = 0;
  std::optional<SavedBox> box_;  // cToolTipBkgnd
};

}  // namespace kob::forms
