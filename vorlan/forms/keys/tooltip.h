// Tooltip: the key tooltip of a pick list's key bar (the object vrl_tooltip)
// and the one-line tooltip box that forms also use for field help.
//
// A tooltip is a Windows-1252 text written on one screen row in the colour
// of application slot 24, moved left so that it ends inside the screen; the
// cells under it are saved first and put back when it is cleared.
//
// Members (seen by expressions through VRL_TOOLTIP()): nItem the code of the
// key whose tooltip is shown (0 none), cScreen the saved screen box under it
// ("" none), nRow the bar row, nCol the bar start column, cKeys the list's
// key text. Methods: Init(keys, row, col), Show(mouse column), Clear().
// Show finds the key under the mouse through the click map of the screen in
// front (WHATKEY from nCol); when it differs from nItem the old tooltip goes,
// and the key's description in cKeys (KEYDESCR), if any, is shown one row
// above the bar at the mouse column; the key is remembered either way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/screen.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::forms {

class Tooltip : public Object {
 public:
  std::string_view className() const override { return "VRL_TOOLTIP"; }

  void init(std::string keys, int row, int col);
  void show(Runtime& rt, int mouseCol);
  void clear(Runtime& rt);

  // The saved box as SAVEBOX text, "" when nothing is shown.
  std::string screenText() const { return saved_ ? saved_->encode() : std::string(); }
  bool shown() const { return saved_.has_value(); }

  // Writes `text` at (row, col) moved left to end inside the screen, in
  // `attr`, and returns what was under it. Nothing is written for an empty
  // text or a row off the screen (the box returned is then empty).
  static SavedBox showText(Screen& screen, int row, int col, std::string_view cp1252, uint8_t attr);
  // The column where a text of `length` cells starting at `col` must start
  // to end inside a screen whose last column is `maxCol` (never below 0).
  static int fitColumn(int col, int length, int maxCol);

  int nItem = 0;
  int nRow = 0;
  int nCol = 0;
  std::string cKeys;

 private:
  std::optional<SavedBox> saved_;
};

// Defines the class VRL_TOOLTIP and registers VRL_TOOLTIP(), which returns a
// new tooltip (initialised when given keys, row and column).
void registerTooltipClass(Runtime& rt);

}  // namespace kob::forms
