// FormRecord: a form record of the resource file (key "v" + form name) read
// into its elements, and the rules that give them meaning.
//
// Layout (integers little-endian; a string is an unsigned 16-bit length and
// that many Windows-1252 bytes; a macro string is a string whose leading "="
// makes the rest an expression evaluated when the form is read):
//   top byte, left byte, page help (macro), size and frame texts (macro),
//   colours (macro), form keys (macro), item count byte, then the items:
//   "S" row byte, column byte, text                    a label
//   "G" row byte, column byte, eight strings           an input field:
//       source, default, WHEN, picture, decode, VALID, keys, help
//   any other letter, without data                     skipped
//
// decode() reads the bytes as they stand (macro strings unevaluated), as the
// primitive readers do: past the end numbers read 0 and texts come shorter,
// so a cut record never fails. read() reads from an open file and then
// evaluates the macro strings and the "=" pictures (resolveMacros). A field
// key list beginning with "=" is left as written: it is evaluated each time
// the cursor enters the field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::forms {

// One item: a label ('S') or an input field ('G').
struct FormItem {
  char letter = 'S';
  int row = 0;
  int col = 0;
  std::string text;  // label
  // Field strings.
  std::string source, defaultValue, when, picture, decode, valid, keys, help;

  bool isField() const { return letter == 'G'; }
};

// A picture after its "=" step: hidden flag, kind and mask.
struct FormPicture {
  enum class Kind { Mask, Password, AutoEnd, Memo };
  bool hidden = false;    // "h": loaded and saved, never shown, entered or validated
  Kind kind = Kind::Mask; // "p" password, "*" ends itself when full, "m" memo box
  std::string mask;       // edit mask ("" for a memo)
  int memoRows = 0;       // "m": characters 2-3
  int memoCols = 0;       // "m": characters 4-6
  bool thousands = false; // a mask with "," (numeric with separators)

  static FormPicture parse(std::string_view picture);
};

// Size and frame texts of a form on a screen.
struct FormFrame {
  int cols = 0;
  int rows = 0;
  std::string header;  // lines separated by "|"
  std::string footer;
  int headerRows = 1;  // (bars + 3) with a header, one border row without
  int footerRows = 1;

  // `size`: width in characters 1-2, height in 3-4 (signed decimal); then
  // the header, optionally "§" and the footer. A negative width w gives
  // maxCol + w; a negative height h gives maxRow - top + h.
  static FormFrame parse(std::string_view size, int top, int maxRow, int maxCol);
};

// The three colours of a form: up to three decimal attributes separated by
// ","; an empty or 0 entry takes application slot 17, 18 or 19.
struct FormColours {
  uint8_t standard = 0;
  uint8_t unselected = 0;
  uint8_t enhanced = 0;

  static FormColours parse(std::string_view text, const ColourSlots& slots);
  // A field with keys: yellow on the unselected colour's background, and
  // when active the enhanced colour's foreground on yellow.
  uint8_t keyFieldUnselected() const;
  uint8_t keyFieldEnhanced() const;
};

class FormRecord {
 public:
  int top = 0;
  int left = 0;
  std::string pageHelp;
  std::string size;
  std::string colours;
  std::string keys;
  std::vector<FormItem> items;  // labels and fields, in display and tab order

  // Reads a record from `bytes` at `pos`, which ends just after it.
  static FormRecord decode(std::string_view bytes, size_t& pos);
  // The same from an open file at `pos`, which ends just after the record.
  static FormRecord decode(files::File& file, uint64_t& pos);
  // Reads a record from `file` at `pos` (which ends just after it) and
  // evaluates its macro strings; errors of the expressions are raised
  // through rt.
  static FormRecord read(Runtime& rt, files::File& file, uint64_t& pos);

  // Evaluates page help, size, colours and form keys that begin with "=",
  // and pictures that begin with "=", replacing each by its text value ("" for
  // a value that is not text).
  void resolveMacros(Runtime& rt);

  // Number of fields: field n (1-based) is element n of the form array.
  int fieldCount() const;
  // The n-th field (1-based), or nullptr.
  const FormItem* field(int n) const;
};

}  // namespace kob::forms
