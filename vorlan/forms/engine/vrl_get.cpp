// VrlGet: picture prefixes, value assignment, drawing and hit test of a
// form field.
#include "vorlan/forms/engine/vrl_get.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/picture.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/field_mask.h"
#include "platform/widgets/text_model.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/window.h"

namespace kob::forms {

namespace {

// Reads the leading decimal digits of `s`; with no digit at the front (an empty view or a leading
// blank) `n` stays 0. For example, "05" gives 5 and " 5" gives 0.
int digits(std::string_view s) {
  int n = 0;
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

}  // namespace

// An optional 'h' must come first, then at most one of 'p', '*' or 'm'. A memo picture ends at its
// prefix: the two characters after 'm' are the rows and the next three the columns, so "m10040"
// gives 10 rows by 40 columns and an empty mask.
PictureParts splitPicture(std::string_view picture) {
  PictureParts out;
  if (!picture.empty() && picture.front() == 'h') {
    out.hidden = true;
    picture.remove_prefix(1);
  }
  if (!picture.empty()) {
    switch (picture.front()) {
      case 'p':
        out.password = true;
        picture.remove_prefix(1);
        break;
      case '*':
        out.autoEnd = true;
        picture.remove_prefix(1);
        break;
      case 'm':
        out.memo = true;
        out.memoRows = digits(picture.substr(1, 2));
        out.memoCols = digits(picture.substr(3, 3));
        return out;
      default:
        break;
    }
  }
  out.mask = std::string(picture);
  return out;
}

// In an '@' mask the function part, up to and including the first blank, is kept as written, and
// only the template after it loses its commas: "@E 999,999.99" becomes "@E 999999.99". An '@' mask
// with no blank is returned whole. A mask without '@' loses every comma.
std::string maskWithoutSeparators(std::string_view mask) {
  size_t tmpl = 0;
  if (!mask.empty() && mask.front() == '@') {
    const size_t blank = mask.find(' ');
    tmpl = blank == std::string_view::npos ? mask.size() : blank + 1;
  }
  std::string out(mask.substr(0, tmpl));
  for (char c : mask.substr(tmpl))
    if (c != ',') out += c;
  return out;
}

VrlGet::VrlGet(Runtime& rt, int item, int row, int col, widgets::ValueAccessor access, FieldTexts texts,
               const PictureParts& picture)
    : FieldEditor(rt, row, col, std::move(access), picture.mask),
      item_(item),
      texts_(std::move(texts)),
      hidden_(picture.hidden),
      memo_(picture.memo),
      memoRows_(picture.memoRows),
      memoCols_(picture.memoCols) {
  setName(texts_.source);
  setPassword(picture.password);
  setAutoEnd(picture.autoEnd);
  // Only a mask with a comma keeps `numPict_`, so beginNumericEdit and endNumericEdit do nothing
  // for any other field.
  if (picture.mask.find(',') != std::string::npos) numPict_ = picture.mask;
}

namespace {

// The date a text is written as, when it is one whole date in the date
// format (blanks: the empty date).
std::optional<Value> dateOfText(const Runtime& rt, std::string_view text) {
  // Trailing blanks are dropped before parsing. The text must format back to exactly what was
  // typed, so text the mask would only partly read, or would coerce to another date, is refused. A
  // non-blank text that parses to the empty date is refused too.
  const size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return Value::date(Date());
  const widgets::FieldMask mask({}, Value::date(Date()), rt.settings());
  const std::string_view typed = text.substr(0, last + 1);
  const Value v = mask.valueOf(typed);
  if (!v.isDate() || v.asDate().empty() || mask.bufferOf(v) != typed) return std::nullopt;
  return v;
}

// Only a text is quoted, with trailing blanks cut; an all-blank text shows as "". Other kinds get
// a generic phrase.
std::string shownValue(const Value& v) {
  if (v.isText()) {
    std::string s = v.textCopy();
    s.erase(s.find_last_not_of(' ') + 1);
    return "\"" + s + "\"";
  }
  if (v.isNumber()) return "Un numero";
  if (v.isLogical()) return "Un valore logico";
  return "Il valore";
}

}  // namespace

// A field holds a date when its value is a date, or when it is empty and its picture has the date
// function. Other fields, and any date value, go straight to store. For a date field, empty
// becomes the empty date and text goes through dateOfText; a number or logical is refused. On
// refusal the field keeps its value and put returns false.
bool VrlGet::put(const Value& v) {
  const Value now = value();
  const bool holdsDate =
      now.isDate() || (now.isNil() && Picture::parse(picture()).functions().dateFormat);
  if (!holdsDate || v.isDate()) {
    store(v);
    return true;
  }
  std::optional<Value> date = v.isNil() ? std::optional<Value>(Value::date(Date()))
                              : v.isText() ? dateOfText(runtime(), v.asText())
                                           : std::nullopt;
  if (date) {
    store(*date);
    return true;
  }
  msgStop(runtime(),
          (prompt_.empty() ? std::string("Il campo") : "Il campo \"" + prompt_ + "\"") +
              " contiene solo una data:\n" + shownValue(v) + " non \xE8 una data e non \xE8 stato inserito.",
          "ERRORE");
  return false;
}

// The refusal result is dropped here; callers that must know use put.
void VrlGet::setValue(const Value& v) { put(v); }

// Only these five kinds reach the editor; any other type is silently left out and the field keeps
// its value.
void VrlGet::store(const Value& v) {
  switch (v.type()) {
    case ValueType::Nil:
    case ValueType::Logical:
    case ValueType::Number:
    case ValueType::Date:
    case ValueType::Text:
      FieldEditor::setValue(v);
      break;
    default:
      break;
  }
}

// Always returns exactly `rows` lines. Lines past the end of the wrapped text are blank, and every
// line is padded or cut to `cols` (a negative width counts as 0). For example, rows 3 with text
// that wraps to one line gives that line and two blank lines.
std::vector<std::string> VrlGet::memoLines(std::string_view text, int cols, int rows) {
  const widgets::TextModel model(text, cols);
  std::vector<std::string> out;
  for (int i = 0; i < rows; ++i) {
    std::string line = i < model.lineCount() ? model.line(i) : std::string();
    line.resize(static_cast<size_t>(std::max(0, cols)), ' ');
    out.push_back(std::move(line));
  }
  return out;
}

// A memo field whose value is not text draws an empty box of memoRows_ blank lines.
void VrlGet::display(Screen& screen) const {
  if (hidden_) return;
  if (!memo_) {
    FieldEditor::display(screen);
    return;
  }
  const Value v = value();
  const auto lines = memoLines(v.isText() ? v.asText() : std::string_view(), memoCols_, memoRows_);
  for (int i = 0; i < memoRows_; ++i) screen.write(row() + i, col(), lines[static_cast<size_t>(i)], normalColor());
}

// Same drawing as display, but in `attr`; a non-memo field writes its masked text on its single
// row.
void VrlGet::displayIn(Screen& screen, uint8_t attr) const {
  if (hidden_) return;
  if (memo_) {
    const Value v = value();
    const auto lines = memoLines(v.isText() ? v.asText() : std::string_view(), memoCols_, memoRows_);
    for (int i = 0; i < memoRows_; ++i) screen.write(row() + i, col(), lines[static_cast<size_t>(i)], attr);
    return;
  }
  screen.write(row(), col(), shownText(), attr);
}

// The memo box covers rows row() to row()+memoRows_-1 and columns col() to col()+memoCols_-1.
bool VrlGet::hit(int r, int c) const {
  if (hidden_) return false;
  if (memo_) return r >= row() && r < row() + memoRows_ && c >= col() && c < col() + memoCols_;
  return FieldEditor::hit(r, c);
}

int VrlGet::hitTest(int r, int c) const { return hit(r, c) ? hit::kClient : 0; }

// The width is blanked while the separated mask is still set, because the separator-free mask is
// narrower and would leave the old tail on screen. For example, "999,999" is 7 wide and "999999"
// is 6.
void VrlGet::beginNumericEdit(Screen& screen) {
  if (numPict_.empty()) return;
  screen.write(row(), col(), std::string(static_cast<size_t>(displayWidth()), ' '), focusColor());
  setPicture(maskWithoutSeparators(numPict_));
}

void VrlGet::endNumericEdit() {
  if (!numPict_.empty()) setPicture(numPict_);
}

}  // namespace kob::forms
