// FieldMask: default templates, and values turned into edit buffers and back.
#include "platform/widgets/field_mask.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/number.h"

namespace kob::widgets {

namespace {

// A value that is not a number, date or logical is edited as text.
ValueType kindOf(const Value& v) {
  switch (v.type()) {
    case ValueType::Number:
    case ValueType::Date:
    case ValueType::Logical:
      return v.type();
    default:
      return ValueType::Text;
  }
}

// Pads with blanks or cuts to `size`. A negative size gives an empty string.
std::string fit(std::string s, int size) {
  s.resize(static_cast<size_t>(std::max(0, size)), ' ');
  return s;
}

// Width 0 with 2 decimals gives w=13, that is ten "9"s, ".", "99". Width 0 with no decimals gives
// ten "9"s. Width 3 with 2 decimals is raised to 4, giving "9.99".
std::string numberTemplate(const Value& v) {
  const int d = std::max(0, v.decimals());
  int w = v.width() > 0 ? v.width() : (d > 0 ? 11 + d : 10);
  if (d > 0 && w < d + 2) w = d + 2;
  if (d == 0) return std::string(static_cast<size_t>(w), '9');
  return std::string(static_cast<size_t>(w - d - 1), '9') + "." + std::string(static_cast<size_t>(d), '9');
}

// The function letters that matter while a value is typed.
std::string editFunctions(const Picture::Functions& f) {
  // Rebuilds an "@" block from the flags only. For example, upper-case plus scroll width 20 gives
  // "@!S20". Other function letters are not carried into the edit picture.
  std::string s;
  if (f.upper) s += '!';
  if (f.clearOnFirstKey) s += 'K';
  if (f.european) s += 'E';
  if (f.insertLiterals) s += 'R';
  if (f.lettersOnly) s += 'A';
  if (f.scrollWidth > 0) s += "S" + std::to_string(f.scrollWidth);
  return s.empty() ? s : "@" + s;
}

std::string join(const std::string& functions, const std::string& tmpl) {
  if (functions.empty()) return tmpl;
  return tmpl.empty() ? functions : functions + " " + tmpl;
}

}  // namespace

// The shown picture keeps the given functions block exactly as written, up to its first blank. A
// date template replaces each of "dmyDMY" in DATEFORMAT with "9", so "dd/mm/yyyy" becomes
// "99/99/9999". A text with no template stays empty, so its size comes from the sample alone.
FieldMask::FieldMask(std::string_view picture, const Value& sample, const Settings& settings)
    : settings_(&settings), type_(kindOf(sample)) {
  const Picture given = Picture::parse(picture);
  std::string functions;
  if (!picture.empty() && picture[0] == '@') functions = std::string(picture.substr(0, picture.find(' ')));
  std::string tmpl = given.mask();
  if (tmpl.empty()) {
    switch (type_) {
      case ValueType::Number:
        tmpl = numberTemplate(sample);
        break;
      case ValueType::Date:
        for (char c : settings.dateFormat) tmpl += std::string("dmyDMY").find(c) != std::string::npos ? '9' : c;
        break;
      case ValueType::Logical:
        tmpl = "L";
        break;
      default:
        break;
    }
  }
  shown_ = Picture::parse(join(functions, tmpl));
  edit_ = Picture::parse(join(editFunctions(given.functions()), tmpl));
  size_ = static_cast<int>(tmpl.size());
  // Without @R a text buffer is at least as long as the value, so a longer value is not cut. With
  // @R the template length rules.
  if (type_ == ValueType::Text && !given.functions().insertLiterals)
    size_ = std::max(size_, static_cast<int>(sample.asText().size()));
  if (type_ == ValueType::Number) {
    point_ = edit_.pointPosition();
    width_ = size_;
    decimals_ = edit_.decimalDigits();
  }
}

bool FieldMask::editable(int pos) const {
  if (pos < 0 || pos >= size_) return false;
  return edit_.editable(static_cast<size_t>(pos), type_);
}

bool FieldMask::isSeparator(int pos) const {
  return isNumber() && pos >= 0 && pos < size_ &&
         edit_.slot(static_cast<size_t>(pos), type_) == Picture::Slot::Comma;
}

// In a number, "-" and a blank are taken at any editable position before the picture's own rules
// are asked.
std::optional<char> FieldMask::accept(int pos, char c) const {
  if (!editable(pos)) return std::nullopt;
  if (isNumber() && (c == '-' || c == ' ')) return c;
  return edit_.accept(static_cast<size_t>(pos), c, type_);
}

std::string FieldMask::dateFormat() const { return settings_->dateFormat; }

// A non-number in a number field gives a blank buffer. Take template "99-99" and value "1234":
// with @R the value flows into editable positions only, giving "12-34". Without @R position i
// takes the value's character i unless it is a literal, giving "12-4 ". Literals are never
// upper-cased.
std::string FieldMask::bufferOf(const Value& v) const {
  const std::string& m = tmpl();
  switch (type_) {
    case ValueType::Number:
      return fit(v.isNumber() ? edit_.format(v, *settings_) : std::string(), size_);
    case ValueType::Date:
      return fit(v.asDate().format(dateFormat()), size_);
    case ValueType::Logical:
      return fit(edit_.format(Value::logical(v.asLogical()), *settings_), size_);
    default:
      break;
  }
  const std::string_view s = v.asText();
  std::string out(static_cast<size_t>(size_), ' ');
  size_t next = 0;
  for (int i = 0; i < size_; ++i) {
    const auto u = static_cast<size_t>(i);
    const bool literal = u < m.size() && !editable(i);
    if (functions().insertLiterals) {
      if (literal) out[u] = m[u];
      else if (next < s.size()) out[u] = s[next++];
    } else {
      out[u] = literal ? m[u] : (u < s.size() ? s[u] : ' ');
    }
    if (!literal && (functions().upper || (u < m.size() && m[u] == '!'))) out[u] = charclass::toUpper(out[u]);
  }
  return out;
}

Value FieldMask::valueOf(std::string_view buf) const {
  switch (type_) {
    // A "-" or "(" anywhere makes the number negative. The point position always reads as ".",
    // whatever it holds. Blanks after the point count as "0", and every other character is
    // dropped. With point_=3, " 12.5 " reads as "12.50", that is 12.5.
    case ValueType::Number: {
      bool negative = false;
      std::string digits;
      for (int i = 0; i < static_cast<int>(buf.size()); ++i) {
        const char c = buf[static_cast<size_t>(i)];
        if (c == '-' || c == '(') negative = true;
        if (i == point_) digits += '.';
        else if (charclass::isDigit(c)) digits += c;
        else if (c == ' ' && point_ >= 0 && i > point_) digits += '0';
      }
      double n = parseNumber(digits);
      if (negative) n = -n;
      return Value::number(n, width_, decimals_);
    }
    case ValueType::Date:
      return Value::date(Date::parse(buf, dateFormat(), settings_->epoch));
    case ValueType::Logical: {
      // Only the first non-blank character counts. "T", "Y" or "S" in either case is true, and a
      // blank buffer is false.
      auto at = buf.find_first_not_of(' ');
      const char c = at == std::string_view::npos ? 'F' : charclass::toUpper(buf[at]);
      return Value::logical(c == 'T' || c == 'Y' || c == 'S');
    }
    default:
      break;
  }
  // Without @R the literals stay in the text value; with @R only editable positions are kept.
  if (!functions().insertLiterals) return Value::text(buf);
  std::string out;
  for (int i = 0; i < static_cast<int>(buf.size()); ++i)
    if (editable(i)) out += buf[static_cast<size_t>(i)];
  return Value::text(out);
}

std::string FieldMask::display(const Value& v) const {
  if (type_ == ValueType::Text) return bufferOf(v);
  std::string s = shown_.format(v, *settings_);
  if (static_cast<int>(s.size()) < size_) s.resize(static_cast<size_t>(size_), ' ');
  return s;
}

bool FieldMask::badDate(std::string_view buf) const {
  if (type_ != ValueType::Date) return false;
  // A buffer with no digit counts as blank, not as a bad date.
  if (std::none_of(buf.begin(), buf.end(), [](char c) { return charclass::isDigit(c); })) return false;
  return Date::parse(buf, dateFormat(), settings_->epoch).empty();
}

}  // namespace kob::widgets
