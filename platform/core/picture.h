// Picture: the display and input rules written as "@functions template", as
// Transform() formats values and as the field editor edits them.
//
// Text form: an optional function part, "@" followed by letters up to the first
// blank ("@ZE", "@K!", "@S40"), then, after that one blank, the template. A text
// that does not begin with "@" is all template.
//   Functions: ! upper case; K clear the field when the first key is a character;
//   Z blank when zero (or empty date); E European numbers ("," for decimals, "."
//   for thousands) and dd/mm/yy dates; B numbers flush left; R template literals
//   are inserted into the value instead of replacing its characters; S<n> scroll
//   in a window of n columns; C " CR" after positive numbers; X " DB" after
//   negative numbers (no minus sign); ( negative numbers in parentheses (no minus
//   sign); D dates in the SET DATE format; A letters only.
//   Template: 9 # digit; A letter; N letter or digit; X any character; ! any
//   character, upper-cased; L logical T/F; Y logical Y/N; for numbers also $ and
//   * (digit positions whose leading blanks show as "$" or "*"), "," (thousands
//   separator, shown only between digits) and "." (decimal point). Every other
//   character (a lower-case letter too) is a literal.
//
// Letters are those of Windows-1252 (à, È, Š, ...); see kob::charclass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/settings.h"
#include "platform/core/value.h"

namespace kob {

namespace charclass {
// Case and letter classes of Windows-1252 bytes (accented letters included).
char toUpper(char c);
char toLower(char c);
bool isLetter(char c);
bool isUpper(char c);
bool isLower(char c);
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace charclass

class Picture {
 public:
  struct Functions {
    bool upper = false;            // @!
    bool clearOnFirstKey = false;  // @K
    bool blankWhenZero = false;    // @Z
    bool european = false;         // @E
    bool leftJustify = false;      // @B
    bool insertLiterals = false;   // @R
    bool credit = false;           // @C
    bool debit = false;            // @X
    bool parentheses = false;      // @(
    bool dateFormat = false;       // @D
    bool lettersOnly = false;      // @A
    int scrollWidth = 0;           // @S<n>; 0 when absent
  };

  // What one template position is.
  enum class Slot : uint8_t {
    Literal,   // shown as written, never typed over
    Digit,     // 9 #
    Letter,    // A
    AlphaNum,  // N
    Any,       // X
    Upper,     // !
    Logical,   // L
    YesNo,     // Y
    Dollar,    // $ (numbers; for texts a literal)
    Star,      // * (numbers; for texts a literal)
    Comma,     // , (numbers: thousands separator; for texts a literal)
    Point,     // . (numbers: decimal point; for texts a literal)
  };

  Picture() = default;
  static Picture parse(std::string_view text);

  const Functions& functions() const { return fn_; }
  const std::string& mask() const { return mask_; }  // the template part
  bool hasMask() const { return !mask_.empty(); }
  size_t size() const { return mask_.size(); }

  // The slot at a template position, read for a value of `type` (",", ".", "$"
  // and "*" mean something only for numbers). Past the end: Any.
  Slot slot(size_t pos, ValueType type) const;
  // True when the position takes a typed character (not a literal, separator or point).
  bool editable(size_t pos, ValueType type) const;
  // The character stored when `c` is typed at `pos` for a value of `type`
  // (upper-cased under "!" or @!, "T"/"F" for L, "Y"/"N" for Y), or nothing when
  // the position refuses it. Past the end of the template (or with no template)
  // any character is taken, upper-cased under @!.
  std::optional<char> accept(size_t pos, char c, ValueType type) const;

  // Numeric templates: the digit positions before and after the decimal point,
  // and the point's position (-1 when there is none).
  int integerDigits() const;
  int decimalDigits() const;
  int pointPosition() const;
  // The same picture with the thousands separators taken out of the template
  // (how the editor edits a number that it shows with separators).
  Picture withoutSeparators() const;

  // The value through the picture, as Transform() gives it. Numbers round half
  // away from zero; one wider than its template gives asterisks over the whole
  // template width. Nil and values of other kinds give "".
  std::string format(const Value& v, const Settings& settings) const;

 private:
  std::string formatNumber(double v, int width, int decimals) const;
  std::string formatNumberMask(double v) const;
  bool placeInteger(std::string& out, std::string_view digits, bool sign) const;
  void placeDecimals(std::string& out, std::string_view digits) const;
  void swapMarks(std::string& out) const;
  std::string formatText(std::string_view text, ValueType type) const;
  std::string formatDate(Date d, const Settings& settings) const;
  std::string formatLogical(bool b) const;
  std::string numberSigns(std::string out, int sign) const;

  Functions fn_;
  std::string mask_;
};

}  // namespace kob
