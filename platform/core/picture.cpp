// Pictures: parsing "@functions template", the input rules of each template
// position, and Transform()'s formatting of numbers, texts, dates and logicals.
#include "platform/core/picture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/number.h"

namespace kob {

namespace charclass {

namespace {
// The cast lets the byte comparisons below reach 0x80 to 0xFF.
unsigned char u8(char c) { return static_cast<unsigned char>(c); }
}  // namespace

// a–z and 0xE0–0xFE (0xF7 excepted) sit exactly 32 above their capitals; the four cases below have
// capitals elsewhere in 0x80–0x9F. Bytes with no mapping come back unchanged.
char toUpper(char c) {
  unsigned char u = u8(c);
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return static_cast<char>(u - 32);
  switch (u) {
    case 0x9A:
      return static_cast<char>(0x8A);  // š
    case 0x9C:
      return static_cast<char>(0x8C);  // œ
    case 0x9E:
      return static_cast<char>(0x8E);  // ž
    case 0xFF:
      return static_cast<char>(0x9F);  // ÿ
    default:
      return c;
  }
}

// Exact mirror of toUpper, so the two round-trip on every letter that has both cases.
char toLower(char c) {
  unsigned char u = u8(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char>(u + 32);
  switch (u) {
    case 0x8A:
      return static_cast<char>(0x9A);
    case 0x8C:
      return static_cast<char>(0x9C);
    case 0x8E:
      return static_cast<char>(0x9E);
    case 0x9F:
      return static_cast<char>(0xFF);
    default:
      return c;
  }
}

// Upper-case exactly when lowering changes the byte, so digits and punctuation are neither upper
// nor lower.
bool isUpper(char c) { return toLower(c) != c; }

bool isLower(char c) {
  unsigned char u = u8(c);
  // ß, ª, º, µ and ƒ are letters with no upper-case form in the code page.
  return toUpper(c) != c || u == 0xDF || u == 0xAA || u == 0xBA || u == 0xB5 || u == 0x83;
}

bool isLetter(char c) { return isUpper(c) || isLower(c); }

}  // namespace charclass

using charclass::isDigit;
using charclass::isLetter;
using charclass::toUpper;

// Without a leading '@' the whole text is the template. Function letters run to the first blank
// and are read case-insensitively. Example "@E 999,999.99" sets european and the template
// "999,999.99"; "@!" alone leaves no template.
Picture Picture::parse(std::string_view text) {
  Picture p;
  if (text.empty() || text[0] != '@') {
    p.mask_ = std::string(text);
    return p;
  }
  size_t i = 1;
  for (; i < text.size() && text[i] != ' '; ++i) {
    switch (toUpper(text[i])) {
      case '!':
        p.fn_.upper = true;
        break;
      case 'K':
        p.fn_.clearOnFirstKey = true;
        break;
      case 'Z':
        p.fn_.blankWhenZero = true;
        break;
      case 'E':
        p.fn_.european = true;
        break;
      case 'B':
        p.fn_.leftJustify = true;
        break;
      case 'R':
        p.fn_.insertLiterals = true;
        break;
      case 'C':
        p.fn_.credit = true;
        break;
      case 'X':
        p.fn_.debit = true;
        break;
      case '(':
        p.fn_.parentheses = true;
        break;
      case 'D':
        p.fn_.dateFormat = true;
        break;
      case 'A':
        p.fn_.lettersOnly = true;
        break;
      case 'S': {
        int n = 0;
        while (i + 1 < text.size() && isDigit(text[i + 1])) n = std::min(n * 10 + (text[++i] - '0'), 9999);
        p.fn_.scrollWidth = n;
        break;
      }
      default:
        break;  // unknown function letters are ignored
    }
  }
  // Exactly one blank is skipped; any further blanks become literals at the start of the template.
  if (i < text.size()) p.mask_ = std::string(text.substr(i + 1));
  return p;
}

// Positions past the template accept anything. '9' and '#' are digits for every type; for numbers
// only the first '.' is the point, and later ones are literals.
Picture::Slot Picture::slot(size_t pos, ValueType type) const {
  if (pos >= mask_.size()) return Slot::Any;
  char c = mask_[pos];
  if (c == '9' || c == '#') return Slot::Digit;
  if (type == ValueType::Number) {
    switch (c) {
      case '$':
        return Slot::Dollar;
      case '*':
        return Slot::Star;
      case ',':
        return Slot::Comma;
      case '.':
        return static_cast<int>(pos) == pointPosition() ? Slot::Point : Slot::Literal;
      default:
        return Slot::Literal;
    }
  }
  switch (c) {  // template letters are upper case; a lower-case letter is a literal
    case 'A':
      return Slot::Letter;
    case 'N':
      return Slot::AlphaNum;
    case 'X':
      return Slot::Any;
    case '!':
      return Slot::Upper;
    case 'L':
      return Slot::Logical;
    case 'Y':
      return Slot::YesNo;
    default:
      return Slot::Literal;
  }
}

// Literals, commas and the point are put in place by formatting, never typed.
bool Picture::editable(size_t pos, ValueType type) const {
  Slot s = slot(pos, type);
  return s != Slot::Literal && s != Slot::Comma && s != Slot::Point;
}

namespace {

bool numberChar(char c) { return isDigit(c) || c == '-' || c == '+' || c == ' ' || c == '.'; }

// Both letter pairs are accepted in either slot kind and turned into that slot's letters: 'y' in
// an L slot gives 'T'.
std::optional<char> logicalChar(char c, bool yesNo) {
  switch (toUpper(c)) {
    case 'T':
    case 'Y':
      return yesNo ? 'Y' : 'T';
    case 'F':
    case 'N':
      return yesNo ? 'N' : 'F';
    default:
      return std::nullopt;
  }
}

}  // namespace

// Returns the character to store (possibly upper-cased) or nothing to reject it. Past the template
// the type decides; inside, a sign or blank in a digit slot is taken only for numbers or at '#'.
std::optional<char> Picture::accept(size_t pos, char c, ValueType type) const {
  if (pos >= mask_.size()) {
    if (type == ValueType::Number) return numberChar(c) ? std::optional<char>(c) : std::nullopt;
    if (type == ValueType::Date) return isDigit(c) ? std::optional<char>(c) : std::nullopt;
    if (type == ValueType::Logical) return logicalChar(c, false);
    if (fn_.lettersOnly && !isLetter(c)) return std::nullopt;
    return fn_.upper ? toUpper(c) : c;
  }
  // @! upper-cases the Letter, AlphaNum and Any slots; a '!' slot upper-cases even without it.
  auto cased = [&](char ch) -> std::optional<char> { return fn_.upper ? toUpper(ch) : ch; };
  bool hash = mask_[pos] == '#';
  switch (slot(pos, type)) {
    case Slot::Digit:
    case Slot::Dollar:
    case Slot::Star:
      if (isDigit(c)) return c;
      if (type == ValueType::Number && (c == '-' || c == '+' || c == ' ')) return c;
      if (hash && (c == '-' || c == '+' || c == ' ')) return c;
      return std::nullopt;
    case Slot::Letter:
      return isLetter(c) ? cased(c) : std::nullopt;
    case Slot::AlphaNum:
      return isLetter(c) || isDigit(c) ? cased(c) : std::nullopt;
    case Slot::Any:
      if (fn_.lettersOnly && !isLetter(c)) return std::nullopt;
      return cased(c);
    case Slot::Upper:
      return toUpper(c);
    case Slot::Logical:
      return logicalChar(c, false);
    case Slot::YesNo:
      return logicalChar(c, true);
    default:
      return std::nullopt;
  }
}

// Also decides, through slot, which '.' is the decimal point.
int Picture::pointPosition() const {
  auto p = mask_.find('.');
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Counts 9, #, $ and * before the point; commas and literals are excluded. Example "$$,$$9.99"
// gives 5 here and 2 from decimalDigits.
int Picture::integerDigits() const {
  size_t end = pointPosition() < 0 ? mask_.size() : static_cast<size_t>(pointPosition());
  int n = 0;
  for (size_t i = 0; i < end; ++i) {
    Slot s = slot(i, ValueType::Number);
    n += s == Slot::Digit || s == Slot::Dollar || s == Slot::Star;
  }
  return n;
}

int Picture::decimalDigits() const {
  if (pointPosition() < 0) return 0;
  int n = 0;
  for (size_t i = static_cast<size_t>(pointPosition()) + 1; i < mask_.size(); ++i) {
    Slot s = slot(i, ValueType::Number);
    n += s == Slot::Digit || s == Slot::Dollar || s == Slot::Star;
  }
  return n;
}

Picture Picture::withoutSeparators() const {
  Picture p = *this;
  p.mask_.erase(std::remove(p.mask_.begin(), p.mask_.end(), ','), p.mask_.end());
  return p;
}

std::string Picture::format(const Value& v, const Settings& settings) const {
  switch (v.type()) {
    case ValueType::Number: {
      if (hasMask()) return formatNumberMask(v.asNumber());
      int d = v.decimals();
      // Without a width the number gets 10 places, plus the decimals and the point: 13 for two
      // decimals.
      int w = v.width() > 0 ? v.width() : 10 + (d > 0 ? d + 1 : 0);
      return formatNumber(v.asNumber(), w, d);
    }
    case ValueType::Text:
      return formatText(v.asText(), ValueType::Text);
    case ValueType::Date:
      return formatDate(v.asDate(), settings);
    case ValueType::Logical:
      return formatLogical(v.asLogical());
    default:
      return {};
  }
}

// Parentheses, CR and DB around a formatted number of the given sign (-1, 0,
// 1), then left justification.
std::string Picture::numberSigns(std::string out, int sign) const {
  // The '(' takes the blank before the first non-blank so the width holds when there is room;
  // otherwise the text grows by one. Example "  12.50" becomes " (12.50)". CR marks positive
  // values and DB negative ones; left justification moves leading blanks to the end, keeping the
  // length.
  const bool negative = sign < 0;
  if (negative && fn_.parentheses) {
    size_t first = out.find_first_not_of(' ');
    if (first != std::string::npos && first > 0)
      out[first - 1] = '(';
    else
      out.insert(out.begin(), '(');
    out += ')';
  }
  if (negative && fn_.debit) out += " DB";
  if (sign > 0 && fn_.credit) out += " CR";
  if (fn_.leftJustify) {
    size_t first = out.find_first_not_of(' ');
    if (first != std::string::npos && first > 0) out = out.substr(first) + std::string(first, ' ');
  }
  return out;
}

std::string Picture::formatNumber(double v, int width, int decimals) const {
  // Rounding first makes @Z test the shown value: 0.004 with two decimals is blank.
  double r = roundHalfAway(v, decimals);
  if (fn_.blankWhenZero && r == 0) return std::string(static_cast<size_t>(width), ' ');
  bool negative = r < 0;
  // With @( or @X the magnitude is written without '-' and numberSigns shows the sign.
  bool signless = negative && (fn_.parentheses || fn_.debit);
  std::string out = formatFixed(signless ? -r : r, width, decimals);
  if (fn_.european) std::replace(out.begin(), out.end(), '.', ',');
  // An overflow of asterisks gets no parentheses or marks.
  if (out.find('*') != std::string::npos) return out;
  return numberSigns(out, (r > 0) - (r < 0));
}

std::string Picture::formatNumberMask(double v) const {
  const int decimals = decimalDigits();
  const double r = roundHalfAway(v, decimals);
  const std::string overflow(mask_.size(), '*');
  if (fn_.blankWhenZero && r == 0) return std::string(mask_.size(), ' ');
  const bool negative = r < 0;
  // |r| with exactly as many decimals as the template has positions after the point, and no width,
  // so only the template limits the size.
  auto digits = formatFixedChecked(std::fabs(r), 0, decimals);
  if (!digits) return overflow;
  size_t dot = digits->find('.');
  std::string intPart = digits->substr(0, dot);
  std::string decPart = dot == std::string::npos ? std::string() : digits->substr(dot + 1);
  // A template with no integer positions drops the leading "0", so ".99" shows 0.5 as ".50"
  // instead of overflowing.
  if (integerDigits() == 0 && intPart == "0") intPart.clear();

  std::string out = mask_;
  // The minus goes into the template only when @( or @X do not show the sign.
  bool sign = negative && !fn_.parentheses && !fn_.debit;
  if (!placeInteger(out, intPart, sign)) return overflow;
  placeDecimals(out, decPart);
  if (fn_.european) swapMarks(out);
  return numberSigns(out, (r > 0) - (r < 0));
}

// Fills the digit positions before the point from the right, thousands
// separators only between digits, the minus sign just before the first digit.
bool Picture::placeInteger(std::string& out, std::string_view digits, bool sign) const {
  // Comma positions left of the digits take '*' when the template has any '*', else '$' when it
  // has any '$', else a blank. Walking right to left, "9,999" with "12" and a minus gives "  -12".
  const char filler = mask_.find('*') != std::string::npos ? '*' : mask_.find('$') != std::string::npos ? '$' : ' ';
  size_t left = digits.size();
  bool signPlaced = !sign;
  const size_t end = pointPosition() < 0 ? mask_.size() : static_cast<size_t>(pointPosition());
  for (size_t pos = end; pos-- > 0;) {
    Slot s = slot(pos, ValueType::Number);
    bool digitSlot = s == Slot::Digit || s == Slot::Dollar || s == Slot::Star;
    if (!digitSlot && s != Slot::Comma) continue;  // literals stay
    if (left > 0 && digitSlot)
      out[pos] = digits[--left];
    else if (left > 0)
      out[pos] = ',';
    else if (!signPlaced)
      out[pos] = '-', signPlaced = true;
    else
      out[pos] = s == Slot::Star ? '*' : s == Slot::Dollar ? '$' : s == Slot::Comma ? filler : ' ';
  }
  // Digits left over, or no free position for the minus, mean overflow and asterisks.
  return left == 0 && signPlaced;
}

// Fills the digit positions after the point from the left, zeros past the digits.
void Picture::placeDecimals(std::string& out, std::string_view digits) const {
  if (pointPosition() < 0) return;
  size_t d = 0;
  for (size_t pos = static_cast<size_t>(pointPosition()) + 1; pos < mask_.size(); ++pos) {
    Slot s = slot(pos, ValueType::Number);
    if (s == Slot::Digit || s == Slot::Dollar || s == Slot::Star) out[pos] = d < digits.size() ? digits[d++] : '0';
  }
}

// European marks: the separator and the point shown as "." and ",".
void Picture::swapMarks(std::string& out) const {
  // Only comma and point positions that actually hold a mark are swapped, so "1,234.50" becomes
  // "1.234,50" and a comma position holding filler stays.
  for (size_t pos = 0; pos < out.size(); ++pos) {
    Slot s = slot(pos, ValueType::Number);
    if ((s == Slot::Comma || s == Slot::Point) && (out[pos] == ',' || out[pos] == '.'))
      out[pos] = out[pos] == ',' ? '.' : ',';
  }
}

std::string Picture::formatText(std::string_view text, ValueType type) const {
  if (!hasMask()) {
    std::string out(text);
    if (fn_.upper) std::transform(out.begin(), out.end(), out.begin(), toUpper);
    return out;
  }
  std::string out;
  out.reserve(mask_.size());
  size_t next = 0;
  for (size_t pos = 0; pos < mask_.size(); ++pos) {
    Slot s = slot(pos, type);
    if (s == Slot::Literal) {
      out += mask_[pos];
      continue;
    }
    // With @R the slots take text characters in turn, so literals are inserted between them:
    // "(999) 999" with "123456" gives "(123) 456"; otherwise each slot takes the character at its
    // own position. Text shorter than the template pads with blanks.
    size_t from = fn_.insertLiterals ? next++ : pos;
    char c = from < text.size() ? text[from] : ' ';
    out += (s == Slot::Upper || fn_.upper) ? toUpper(c) : c;
  }
  return out;
}

std::string Picture::formatDate(Date d, const Settings& settings) const {
  if (fn_.blankWhenZero && d.empty()) {
    // The blank width is the template's, else the DATEFORMAT setting's.
    size_t w = hasMask() ? mask_.size() : settings.dateFormat.size();
    return std::string(w, ' ');
  }
  std::string fmt = settings.dateFormat;
  // @E forces day-first order and keeps whether the setting shows a four-digit year.
  if (fn_.european) {
    bool century = fmt.find("yyyy") != std::string::npos || fmt.find("YYYY") != std::string::npos;
    fmt = century ? "dd/mm/yyyy" : "dd/mm/yy";
  }
  std::string text = d.format(fmt);
  // With a template, the formatted date is laid through it as text, keeping its literals.
  return hasMask() ? formatText(text, ValueType::Date) : text;
}

// Only the first non-literal position gets the letter (Y/N at a Y position, T/F elsewhere); later
// ones are blank.
std::string Picture::formatLogical(bool b) const {
  if (!hasMask()) return b ? "T" : "F";
  std::string out;
  bool placed = false;
  for (size_t pos = 0; pos < mask_.size(); ++pos) {
    Slot s = slot(pos, ValueType::Logical);
    if (s == Slot::Literal)
      out += mask_[pos];
    else if (placed)
      out += ' ';
    else
      out += s == Slot::YesNo ? (b ? 'Y' : 'N') : (b ? 'T' : 'F'), placed = true;
  }
  return out;
}

}  // namespace kob
