// Reading an order's key and condition texts for the fields they depend on
// and for keys made of fields alone.
#include "platform/dbf/table_key_recipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/core/codepage.h"
#include "platform/core/value.h"
#include "platform/core/date.h"
#include "platform/core/text.h"

namespace kob::dbf {
namespace {

// Functions whose result depends on their arguments alone.
constexpr std::array<std::string_view, 21> kPlainFunctions = {
    "UPPER", "LOWER", "DTOS",  "STR",    "MONTH", "YEAR", "DAY",   "SUBSTR", "LEFT", "RIGHT", "IIF",
    "IF",    "EMPTY", "TRIM",  "RTRIM",  "LTRIM", "ALLTRIM", "PADR", "PADL", "LEN",  "VAL"};

// Words written between dots, which readFields steps over as operators or constants instead of
// treating them as field names.
constexpr std::array<std::string_view, 7> kDottedWords = {"AND", "OR", "NOT", "T", "F", "Y", "N"};

// These tests cover ASCII only; any other byte never starts or continues a name.
bool nameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool nameChar(char c) { return nameStart(c) || (c >= '0' && c <= '9'); }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only spaces and tabs count as blanks; a newline does not.
size_t skipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

bool contains(const auto& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Adds the fields `text` reads to `fields`; false when it reads anything
// else (a variable, another area, a function not known to be plain) or
// holds anything this reading does not follow.
bool readFields(const DbfLayout& layout, std::string_view text, std::vector<int>& fields) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Quoted text is skipped whole. An unterminated quote makes the whole text unreadable.
    if (c == '"' || c == '\'') {
      size_t end = text.find(c, i + 1);
      if (end == std::string_view::npos) return false;
      i = end + 1;
    } else if (c == '.') {
      size_t j = i + 1;
      while (j < text.size() && letter(text[j])) ++j;
      // Letters between two dots count only when they form a word in kDottedWords. For example,
      // ".AND." is skipped as one word, while ".5" falls through to the decimal point.
      if (j > i + 1 && j < text.size() && text[j] == '.' &&
          contains(kDottedWords, upperAscii(text.substr(i + 1, j - i - 1)))) {
        i = j + 1;
      } else {
        ++i;  // a decimal point
      }
    } else if (c >= '0' && c <= '9') {
      // Digits are skipped one at a time, so in "1E5" the part "E5" is then read as a name.
      ++i;
    } else if (nameStart(c)) {
      size_t j = i;
      while (j < text.size() && nameChar(text[j])) ++j;
      std::string name = upperAscii(text.substr(i, j - i));
      size_t next = skipBlanks(text, j);
      // A name followed by '(' is a call. Only a plain function, or DELETED() with nothing inside,
      // lets the reading go on.
      if (next < text.size() && text[next] == '(') {
        // DELETED() reads the deletion flag, which every write compares itself.
        const bool flag = name == "DELETED" && skipBlanks(text, next + 1) < text.size() &&
                          text[skipBlanks(text, next + 1)] == ')';
        if (!flag && !contains(kPlainFunctions, name)) return false;
      } else if (next + 1 < text.size() && text[next] == '-' && text[next + 1] == '>') {
        return false;  // an alias
      } else {
        // Any other name must be a field of the layout; each field's index is added only once.
        int f = layout.fieldIndex(name);
        if (f < 0) return false;
        if (std::find(fields.begin(), fields.end(), f) == fields.end()) fields.push_back(f);
      }
      i = j;
    } else if (std::strchr(" \t+-*/%()!=<>$#,^", c)) {
      ++i;
    } else {
      return false;
    }
  }
  // Reaching the end means everything was understood. An empty text reads no fields and still
  // succeeds.
  return true;
}

// The parts of a key made of character fields and DTOS() of date fields
// joined by "+"; false for any other key.
bool readParts(const DbfLayout& layout, std::string_view text, std::vector<KeyRecipe::Part>& parts) {
  // For example, "LAST+DTOS(BORN)" gives two parts when LAST is a 'C' field and BORN a 'D' field.
  // "UPPER(LAST)" fails, because DTOS is the only call allowed.
  size_t i = 0;
  while (true) {
    i = skipBlanks(text, i);
    size_t j = i;
    while (j < text.size() && nameChar(text[j])) ++j;
    // Each part must begin with a name, so an empty text or a trailing '+' fails here.
    if (j == i || !nameStart(text[i])) return false;
    std::string name = upperAscii(text.substr(i, j - i));
    i = skipBlanks(text, j);
    KeyRecipe::Part part;
    if (i < text.size() && text[i] == '(') {
      if (name != "DTOS") return false;
      i = skipBlanks(text, i + 1);
      j = i;
      while (j < text.size() && nameChar(text[j])) ++j;
      if (j == i || !nameStart(text[i])) return false;
      part.field = layout.fieldIndex(text.substr(i, j - i));
      part.dtos = true;
      i = skipBlanks(text, j);
      if (i >= text.size() || text[i] != ')') return false;
      i = skipBlanks(text, i + 1);
      // The argument of DTOS must be a date field; this is checked after the closing parenthesis
      // has been consumed.
      if (part.field < 0 || layout.fields()[static_cast<size_t>(part.field)].type != 'D') return false;
    } else {
      part.field = layout.fieldIndex(name);
      if (part.field < 0 || layout.fields()[static_cast<size_t>(part.field)].type != 'C') return false;
    }
    parts.push_back(part);
    if (i == text.size()) return true;
    if (text[i] != '+') return false;
    ++i;
  }
}

// Reads a condition into a test on the record's bytes: a recursive descent
// over .OR., .AND., negation and the terms the recipe knows; any other text
// leaves the condition to be evaluated.
class ConditionReader {
 public:
  using Test = KeyRecipe::Test;
  ConditionReader(const DbfLayout& layout, std::string_view text) : layout_(layout), text_(text) {}

  bool read(Test& out) {
    if (!disjunction(out)) return false;
    // Leftover text, such as an unmatched ')', makes the whole read fail.
    return skipBlanks(text_, at_) == text_.size();
  }

 private:
  bool word(std::string_view w) {
    const size_t i = skipBlanks(text_, at_);
    // Matches at the next non-blank position, ignoring case; the character after the word is not
    // examined.
    if (text_.size() - i < w.size() || upperAscii(text_.substr(i, w.size())) != w) return false;
    at_ = i + w.size();
    return true;
  }
  bool symbol(char c) {
    const size_t i = skipBlanks(text_, at_);
    if (i >= text_.size() || text_[i] != c) return false;
    at_ = i + 1;
    return true;
  }
  // Parses one part, then keeps parsing parts while the joint follows, collecting them into one
  // node of the given kind. A lone part is returned unwrapped, so "A=="x" .OR. B=="y"" gives an Or
  // node with two terms.
  bool joined(Test& out, Test::Kind kind, std::string_view joint, bool (ConditionReader::*part)(Test&)) {
    Test first;
    if (!(this->*part)(first)) return false;
    if (!word(joint)) {
      out = std::move(first);
      return true;
    }
    out = Test{kind, false, -1, {}, {}};
    out.terms.push_back(std::move(first));
    do {
      Test next;
      if (!(this->*part)(next)) return false;
      out.terms.push_back(std::move(next));
    } while (word(joint));
    return true;
  }
  bool disjunction(Test& out) { return joined(out, Test::Kind::Or, ".OR.", &ConditionReader::conjunction); }
  bool conjunction(Test& out) { return joined(out, Test::Kind::And, ".AND.", &ConditionReader::negation); }
  bool negation(Test& out) {
    // Negation nests, so "!!DELETED()" gives a Not of a Not of a Deleted test.
    if (word(".NOT.") || symbol('!')) {
      Test inner;
      if (!negation(inner)) return false;
      out = Test{Test::Kind::Not, false, -1, {}, {}};
      out.terms.push_back(std::move(inner));
      return true;
    }
    return term(out);
  }
  // A name of the layout's fields, or -1.
  int fieldName() {
    const size_t i = skipBlanks(text_, at_);
    size_t j = i;
    while (j < text_.size() && nameChar(text_[j])) ++j;
    if (j == i || !nameStart(text_[i])) return -1;
    const int f = layout_.fieldIndex(text_.substr(i, j - i));
    // The position advances only when the name is a field, which leaves an unknown name unread.
    if (f >= 0) at_ = j;
    return f;
  }
  // A quoted text of printable ASCII.
  bool quoted(std::string& out) {
    const size_t i = skipBlanks(text_, at_);
    if (i >= text_.size() || (text_[i] != '"' && text_[i] != '\'')) return false;
    const size_t end = text_.find(text_[i], i + 1);
    if (end == std::string_view::npos) return false;
    out = std::string(text_.substr(i + 1, end - i - 1));
    // Bytes above 0x7E are rejected whether char is signed or unsigned, and so are control bytes.
    for (char c : out)
      if (c < 0x20 || c > 0x7E) return false;
    at_ = end + 1;
    return true;
  }
  bool term(Test& out) {
    out = Test{};
    // A parenthesised condition starts again at the disjunction and requires its closing ')'.
    if (symbol('(')) return disjunction(out) && symbol(')');
    if (word(".T.") || word(".F.")) {
      // The letter sits two characters before the position after ".T." or ".F.".
      out.value = upperAscii(text_.substr(at_ - 2, 1)) == "T";
      return true;
    }
    if (word("DELETED")) {
      out.kind = Test::Kind::Deleted;
      return symbol('(') && symbol(')');
    }
    if (word("EMPTY")) {
      out.kind = Test::Kind::Empty;
      if (!symbol('(')) return false;
      out.field = fieldName();
      // A memo field is refused. Other field types are tested at run time through the layout's
      // decoder.
      return out.field >= 0 && layout_.fields()[static_cast<size_t>(out.field)].type != 'M' && symbol(')');
    }
    out.field = fieldName();
    // Equality and containment are read only for a character field on the left with a quoted text
    // on the right, as in CODE == "A1"; a single '=' is not read.
    if (out.field < 0 || layout_.fields()[static_cast<size_t>(out.field)].type != 'C') return false;
    if (word("==")) out.kind = Test::Kind::Equal;
    else if (symbol('$')) out.kind = Test::Kind::Within;
    else return false;
    return quoted(out.text);
  }

  const DbfLayout& layout_;
  std::string_view text_;
  size_t at_ = 0;
};

// Evaluates the test tree directly on the raw record bytes, comparing fields as stored, trailing
// blanks included.
bool holdsOn(const KeyRecipe::Test& t, const DbfLayout& layout, const std::string& record) {
  using Kind = KeyRecipe::Test::Kind;
  auto raw = [&] {
    const FieldDef& d = layout.fields()[static_cast<size_t>(t.field)];
    return std::string_view(record.data() + d.offset, static_cast<size_t>(d.length));
  };
  switch (t.kind) {
    case Kind::And:
      return std::all_of(t.terms.begin(), t.terms.end(), [&](const auto& x) { return holdsOn(x, layout, record); });
    case Kind::Or:
      return std::any_of(t.terms.begin(), t.terms.end(), [&](const auto& x) { return holdsOn(x, layout, record); });
    case Kind::Not: return !holdsOn(t.terms.front(), layout, record);
    case Kind::Constant: return t.value;
    // The record's first byte holds the deletion mark, and '*' means deleted.
    case Kind::Deleted: return record[0] == '*';
    case Kind::Empty: return layout.decode(record, t.field).isEmpty();
    // Compares bytes exactly, so a 10-byte field holding "A1" and eight blanks does not equal
    // "A1".
    case Kind::Equal: return raw() == t.text;
    // True when the whole raw field, blanks included, appears inside the text; an empty field
    // never matches.
    case Kind::Within: return !raw().empty() && std::string_view(t.text).find(raw()) != std::string_view::npos;
  }
  return false;
}

}  // namespace

bool KeyRecipe::holds(const DbfLayout& layout, const std::string& record) const {
  return holdsOn(condition, layout, record);
}

std::shared_ptr<const KeyRecipe> makeKeyRecipe(const DbfLayout& layout, std::string_view key,
                                               std::string_view forCond) {
  auto r = std::make_shared<KeyRecipe>();
  // Fields count as known only when both the key and the condition read fully; otherwise the
  // partial list is cleared.
  r->fieldsKnown = readFields(layout, key, r->fields) && readFields(layout, forCond, r->fields);
  if (!r->fieldsKnown) r->fields.clear();
  if (!readParts(layout, key, r->parts)) r->parts.clear();
  if (!forCond.empty()) r->conditionKnown = ConditionReader(layout, forCond).read(r->condition);
  if (!r->conditionKnown) r->condition = KeyRecipe::Test{};
  return r;
}

// Compares the listed fields' bytes between two records; with an empty list it reports no
// difference.
bool KeyRecipe::fieldsDiffer(const DbfLayout& layout, const std::string& a, const std::string& b) const {
  for (int f : fields) {
    const FieldDef& d = layout.fields()[static_cast<size_t>(f)];
    if (std::memcmp(a.data() + d.offset, b.data() + d.offset, static_cast<size_t>(d.length)) != 0) return true;
  }
  return false;
}

void KeyRecipe::key(const DbfLayout& layout, const std::string& record, uint16_t keyLength, std::string& out) const {
  out.clear();
  for (const Part& p : parts) {
    const FieldDef& d = layout.fields()[static_cast<size_t>(p.field)];
    std::string_view raw(record.data() + d.offset, static_cast<size_t>(d.length));
    if (p.dtos)
      out += Date::fromDtos(raw).dtos();
    else
      out.append(raw);
    // Stops adding parts once the key is long enough, and the resize below trims any excess.
    if (out.size() >= keyLength) break;
  }
  if (out.size() > keyLength) out.resize(keyLength);
  // Trailing blanks weigh as the padding does: only the text before them is
  // mapped. Long keys are mostly blanks: they are measured eight at a time.
  size_t text = out.size();
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  // Checks eight bytes at a time from the end while all are blanks, then continues byte by byte.
  // For a 20-byte key "AB" plus 18 blanks: two words go, leaving 4 bytes, then two blanks go,
  // leaving 2.
  for (uint64_t word = 0; text >= sizeof word; text -= sizeof word) {
    std::memcpy(&word, out.data() + text - sizeof word, sizeof word);
    if (word != kBlanks) break;
  }
  while (text > 0 && out[text - 1] == ' ') --text;
  for (size_t i = 0; i < text; ++i) out[i] = static_cast<char>(collation::weight(static_cast<unsigned char>(out[i])));
  const char blank = static_cast<char>(collation::weight(' '));
  // The trailing blanks take the weight of a blank, and the key is padded with that weight up to
  // keyLength.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(text), out.end(), blank);
  out.append(keyLength - out.size(), blank);
}

}  // namespace kob::dbf
