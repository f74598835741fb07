// PickOptions: what the pick lists over arrays and tables are given by their
// callers (position, header and footer, the caller's keys, the after-key
// expression, the frame style and the colours), and PickAnchor, the field a
// list was opened from with F2. The form engine tells the lists which field
// is active through the ActiveField service.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace kob::forms {

// A field a list belongs to: its screen place and its text.
struct PickAnchor {
  int row = 0;
  int col = 0;
  std::string text;  // Windows-1252
};

struct PickOptions {
  std::optional<int> top;   // none: placed by the list
  std::optional<int> left;  // none or negative: centred
  std::optional<int> rows;  // none: as many as the items
  std::string header;       // lines separated by "|"
  std::string footer;
  std::string keyFunction;  // name of the function run by the listed keys
  std::string keys;         // key list ("§"-separated codes, "#" labels)
  Value afterKey;           // a block or an expression text; nil: none
  int style = 1;            // frame style 0..4
  std::vector<uint8_t> colours;  // browser colours; empty: the defaults
  Value colourFunction;          // block giving a row's colour pair; nil: none
  std::optional<PickAnchor> anchor;  // the field the list was opened from
  bool keyLabels = false;            // items begin with key labels (glyph::fromKeyText)
};

// The Runtime service through which the form engine names the active field
// (nothing when no field is being edited). The array lists open below it
// when it is active and the last key was F2.
class ActiveField {
 public:
  using Probe = std::function<std::optional<PickAnchor>()>;
  void setProbe(Probe p) { probe_ = std::move(p); }
  std::optional<PickAnchor> current() const { return probe_ ? probe_() : std::nullopt; }

 private:
  Probe probe_;
};

}  // namespace kob::forms
