// KeyBar: the key bar of a form or pick list (KEYLABELS): the labels of a
// key list's entries, in list order, joined by the bar separator (box-set
// byte 179), and its click map: for each entry with a non-zero code 4 bytes,
// the 0-based offset of the label's first byte, the offset of its last byte,
// and the code as a signed 16-bit little-endian number. WHATKEY turns a
// mouse column into the key under it through the map.
//
// Offsets are single bytes: an entry whose label reaches past offset 255 is
// left out of the map (it shows but cannot be clicked) rather than mapped to
// a wrong place; so is a key without a label (a code no label exists for).
//
// KeyClickMap is the Runtime service holding the click map of the screen in
// front (the application's cMsKeys): KEYLABELS replaces it, and a form or
// list keeps a KeyClickMap::Saved for its lifetime so that the bar of the
// screen below works again when it ends.
//
//   KeyBar bar = KeyBar::build(KeyList::parse("-1|Zoom()\xA7-9|Ok()"));
//   bar.text() == "F2\xB3" "F10";  KeyBar::whatKey(bar.clickMap(), 4) == -9
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "vorlan/forms/engine/form_keys.h"

namespace kob::forms {

class KeyBar {
 public:
  static KeyBar build(const KeyList& keys);

  // The bar as Windows-1252 text with box-set bytes (glyph::fromKeyText).
  const std::string& text() const { return text_; }
  const std::string& clickMap() const { return map_; }
  int length() const { return static_cast<int>(text_.size()); }

  // The key whose label covers `offset` (mouse column minus bar start): the
  // first map entry whose end offset is at least `offset` decides, giving its
  // code when `offset` is also at least its start, else 0 (a separator); 0
  // when no entry reaches that far.
  static int whatKey(std::string_view clickMap, int offset);

  // The column of a bar right-aligned on a border from `left` that is `cols`
  // wide: the larger of left + cols - length and left.
  static int rightAligned(int left, int cols, int length);

  // Draws the bar at (row, col) in `attr`, at most `maxWidth` cells (all
  // of it when negative).
  void draw(Screen& screen, int row, int col, uint8_t attr, int maxWidth = -1) const;

  // The key of a left click or double click on the bar: 0 unless the event
  // is such a click on `row`; else whatKey from `col` through `clickMap`.
  static int clicked(const KeyEvent& ev, int row, int col, std::string_view clickMap);

 private:
  std::string text_;
  std::string map_;
};

class KeyClickMap {
 public:
  const std::string& map() const { return map_; }
  void set(std::string map) { map_ = std::move(map); }

  // Saves the map on construction and puts it back on destruction.
  class Saved {
   public:
    explicit Saved(KeyClickMap& m) : m_(m), saved_(m.map_) {}
    ~Saved() { m_.map_ = saved_; }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

   private:
    KeyClickMap& m_;
    std::string saved_;
  };

 private:
  std::string map_;
};

}  // namespace kob::forms
