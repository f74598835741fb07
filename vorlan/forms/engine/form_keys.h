// KeyList: a key list of a form, a field or a pick list, parsed into its
// entries. Text form: entries joined by "§" (byte A7); each entry is a key
// code written as a signed decimal number, optionally "#" and a label (up to
// the next "|"), then optionally "|" and an expression run when the key is
// pressed. A list whose first character is "=" is an expression yielding the
// list: resolve() evaluates it, parse() takes the text as it stands.
//
//   KeyList k = KeyList::parse("-8#Allega file|GetPdf()\xA7-9|RicMov()");
//   k.entries()[0].code == -8; k.describe(-9) == "Conferma"
//
// Also the registration of the key functions of the form engine (KEYLABEL,
// KEYDESCRDEFAULT, KEYLABELS, KEYDESCR, WHATKEY and the VRL_TOOLTIP object).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::forms {

struct KeyEntry {
  int code = 0;
  std::string label;   // after "#", up to the first "|" ("" without one)
  std::string action;  // after the first "|" ("" without one)
};

class KeyList {
 public:
  static constexpr char kSeparator = '\xA7';  // "§"

  KeyList() = default;
  // Entries as they stand; an empty text gives no entries. A code is read
  // like Val(): leading blanks, a sign, digits; anything else reads as 0.
  static KeyList parse(std::string_view text);
  // The text of a list: a text beginning with "=" is compiled and evaluated
  // (its text value, "" when it yields no text); any other text as it is.
  // Errors of the expression are raised through rt.
  static std::string resolveText(Runtime& rt, std::string_view text);
  static KeyList resolve(Runtime& rt, std::string_view text) { return parse(resolveText(rt, text)); }

  const std::vector<KeyEntry>& entries() const& { return entries_; }
  // On a temporary list the entries are moved out, so that
  // `for (auto& e : KeyList::parse(t).entries())` is safe.
  std::vector<KeyEntry> entries() && { return std::move(entries_); }
  bool empty() const { return entries_.empty(); }
  // The first entry with this code, or nullptr.
  const KeyEntry* find(int code) const;
  // KEYDESCR: the label of the first entry with this code, or the standard
  // description when its label is empty; "" when the code is not listed.
  std::string describe(int code) const;

 private:
  std::vector<KeyEntry> entries_;
};

// Registers KEYLABEL, KEYDESCRDEFAULT, KEYLABELS, KEYDESCR, WHATKEY and
// VRL_TOOLTIP with its class.
void registerKeyFunctions(Runtime& rt);

}  // namespace kob::forms
