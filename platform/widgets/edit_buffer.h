// EditBuffer: the text being typed into one field, shaped by its edit mask.
//
// The buffer has one character per template position. Editable positions
// take characters by their template letter: "9" digits (and a sign in a
// number), "#" digits, blanks and signs, "A" letters, "N" letters and digits,
// "X" anything, "!" anything upper-cased, "L" and "Y" logical letters; any
// other template character is a literal the cursor skips. With "@!" every
// character is upper-cased; with "@K" (and always in a number) the first
// character typed clears the buffer; in a number "." and "," move to the
// decimal position and the thousands separators of the mask are shown but
// never edited. Texts keep mask literals out of the value only with "@R".
//
// A number typed afresh (the first key cleared the buffer, then only
// characters and Backspace) is read as a whole from what was typed
// (typed_number.h): "1.234,56", "1234,56" and "1234.56" are all 1234.56, and
// the buffer shows that reading after each key once a mark was typed. What
// cannot be read whole (a letter, two decimal marks, too many digits or
// decimals) is badNumber(); the buffer is never a part of it taken as the
// value by a caller that checks. Any other key ends the reading as a whole:
// from there the number is edited place by place.
//
// Insert mode shifts the characters after the cursor right (within the
// integer or decimal part of a number), dropping the last; delete keys shift
// them left and blank the last. When the last editable position has been
// typed, typedOut() is true and further characters are refused until the
// cursor moves (the reader ends the field unless confirmation is on).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/widgets/field_mask.h"
#include "platform/widgets/typed_number.h"

namespace kob::widgets {

class EditBuffer {
 public:
  // Builds the buffer of `value` for editing under `mask`.
  EditBuffer(const FieldMask& mask, const Value& value);

  const FieldMask& mask() const { return mask_; }
  const std::string& text() const { return buf_; }
  int pos() const { return pos_; }
  bool changed() const { return changed_; }
  bool typedOut() const { return typedOut_; }
  // The value the buffer holds (texts keep their length; numbers carry the
  // mask's width and decimals; an invalid date gives the empty date, see
  // badDate()).
  Value value() const;
  // A date buffer that is neither blank nor a valid date.
  bool badDate() const;
  // A number typed afresh that cannot be read whole; entry() is what was
  // typed.
  bool badNumber() const;
  const std::string& entry() const { return entry_; }

  // Cursor. Positions are 0-based indexes into text(); moves skip literals.
  void home();
  void end();
  void left();
  void right();
  void wordLeft();
  void wordRight();
  // Cursor to the nearest editable position at or after `pos`.
  void moveTo(int pos);

  // Typing. Returns false when the character is refused at the cursor.
  bool type(unsigned char c, bool insert);
  void toDecimal();  // "." or "," in a number

  // Deleting.
  void backspace();
  void deleteChar();
  void deleteWordRight();
  void deleteWordLeft();
  void deleteToEnd();
  void clear();  // every editable position blank, cursor home

  // Back to `value`, unchanged.
  void reset(const Value& value);

 private:
  bool editable(int i) const;
  int firstEditable() const;
  int lastEditable() const;
  int nextEditable(int from) const;  // > from; -1 when none
  int prevEditable(int from) const;  // < from; -1 when none
  // The editable positions of the run that holds `i` (a number's integer or
  // decimal part; the whole buffer for other types).
  std::vector<int> runOf(int i) const;
  void shiftLeftAt(int i);
  void markChanged();
  // Ends the reading of a fresh number as a whole (a key other than typing).
  void stopEntry();
  bool typeAt(char c, bool insert);
  bool typeEntry(char c);
  // The buffer drawn again from the text typed afresh.
  void replayEntry();
  std::optional<TypedNumber> readEntry(bool partial) const;
  // The editable positions before the decimal point (all without one).
  int integerPlaces() const;

  FieldMask mask_;
  std::string buf_;
  int pos_ = 0;
  bool changed_ = false;
  bool typedOut_ = false;
  bool clearPending_ = false;
  bool entryOn_ = false;  // a number typed afresh, read as a whole
  std::string entry_;     // what was typed of it
};

}  // namespace kob::widgets
