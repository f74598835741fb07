// EditBuffer: typing, deleting and cursor moves over a masked buffer.
#include "platform/widgets/edit_buffer.h"

#include <algorithm>

#include "platform/core/number.h"
#include "platform/widgets/typed_number.h"

namespace kob::widgets {

EditBuffer::EditBuffer(const FieldMask& mask, const Value& value) : mask_(mask) { reset(value); }

void EditBuffer::reset(const Value& value) {
  entryOn_ = false;
  entry_.clear();
  buf_ = mask_.bufferOf(value);
  pos_ = firstEditable();
  changed_ = false;
  typedOut_ = false;
  // A number field always starts with the first typed key replacing its value.
  clearPending_ = mask_.functions().clearOnFirstKey || mask_.isNumber();
}

Value EditBuffer::value() const { return mask_.valueOf(buf_); }

bool EditBuffer::badDate() const { return mask_.badDate(buf_); }

bool EditBuffer::editable(int i) const { return mask_.editable(i); }

// Starting from -1 searches from 0; the result is -1 when nothing editable follows.
int EditBuffer::nextEditable(int from) const {
  for (int i = std::max(from + 1, 0); i < mask_.size(); ++i)
    if (editable(i)) return i;
  return -1;
}

int EditBuffer::prevEditable(int from) const {
  for (int i = std::min(from - 1, mask_.size() - 1); i >= 0; --i)
    if (editable(i)) return i;
  return -1;
}

int EditBuffer::firstEditable() const {
  const int i = nextEditable(-1);
  return i < 0 ? 0 : i;
}

int EditBuffer::lastEditable() const {
  const int i = prevEditable(mask_.size());
  return i < 0 ? 0 : i;
}

// The run is the set of positions that shift together on insert and delete: every editable
// position, except that in a number with a point only those on the same side as i. For example, a
// mask with two digits, a point and two digits, with i = 1, gives {0, 1}.
std::vector<int> EditBuffer::runOf(int i) const {
  std::vector<int> run;
  const int point = mask_.pointPos();
  for (int k = 0; k < mask_.size(); ++k) {
    if (!editable(k)) continue;
    if (mask_.isNumber() && point >= 0 && ((k < point) != (i < point))) continue;
    run.push_back(k);
  }
  return run;
}

// A number's thousands separator shows its mark only when the nearest editable position to its
// left holds a digit; otherwise it is blank.
void EditBuffer::markChanged() {
  changed_ = true;
  if (!mask_.isNumber()) return;
  // Thousands separators show only after a digit.
  for (int i = 0; i < mask_.size(); ++i) {
    if (!mask_.isSeparator(i)) continue;
    const int left = prevEditable(i);
    const bool digit = left >= 0 && buf_[static_cast<size_t>(left)] >= '0' && buf_[static_cast<size_t>(left)] <= '9';
    buf_[static_cast<size_t>(i)] = digit ? mask_.thousandsMark() : ' ';
  }
}

void EditBuffer::home() {
  stopEntry();
  pos_ = firstEditable();
}

// The cursor goes just after the last non-blank editable character, or onto it when no editable
// position follows. A blank field goes to the first editable position.
void EditBuffer::end() {
  stopEntry();
  int last = -1;
  for (int i = 0; i < mask_.size(); ++i)
    if (editable(i) && buf_[static_cast<size_t>(i)] != ' ') last = i;
  if (last < 0) {
    pos_ = firstEditable();
    return;
  }
  const int n = nextEditable(last);
  pos_ = n >= 0 ? n : last;
}

void EditBuffer::left() {
  stopEntry();
  const int p = prevEditable(pos_);
  if (p >= 0) pos_ = p;
}

void EditBuffer::right() {
  stopEntry();
  const int n = nextEditable(pos_);
  if (n >= 0) pos_ = n;
}

// Words are found in the raw buffer, literals included; moveTo then settles on an editable
// position.
void EditBuffer::wordRight() {
  stopEntry();
  int j = pos_;
  const int size = mask_.size();
  while (j < size && buf_[static_cast<size_t>(j)] != ' ') ++j;
  while (j < size && buf_[static_cast<size_t>(j)] == ' ') ++j;
  if (j >= size) j = lastEditable();
  moveTo(j);
}

void EditBuffer::wordLeft() {
  stopEntry();
  int j = pos_;
  while (j > 0 && buf_[static_cast<size_t>(j - 1)] == ' ') --j;
  while (j > 0 && buf_[static_cast<size_t>(j - 1)] != ' ') --j;
  moveTo(j);
}

// The position is clamped, then moved forward to an editable one, falling back to the last
// editable position when none follows.
void EditBuffer::moveTo(int pos) {
  stopEntry();
  pos = std::clamp(pos, 0, std::max(0, mask_.size() - 1));
  if (editable(pos)) {
    pos_ = pos;
    return;
  }
  const int n = nextEditable(pos);
  pos_ = n >= 0 ? n : lastEditable();
}

void EditBuffer::stopEntry() {
  clearPending_ = typedOut_ = false;
  entryOn_ = false;
}

// In a number, keys go to the typed entry while a clear is pending or an entry is running;
// otherwise '.' or ',' jumps to the decimals.
bool EditBuffer::type(unsigned char c, bool insert) {
  const char ch = static_cast<char>(c);
  if (mask_.isNumber() && (clearPending_ || entryOn_)) return typeEntry(ch);
  if (mask_.isNumber() && (ch == '.' || ch == ',')) {
    toDecimal();
    return true;
  }
  return typeAt(ch, insert);
}

bool EditBuffer::typeAt(char ch, bool insert) {
  if (typedOut_) return false;  // full: nothing more fits until the cursor moves
  auto shaped = mask_.accept(pos_, ch);
  if (!shaped) return false;
  // The key is checked before clearing, so a rejected key never wipes the field. It is checked
  // again because clear moves pos_.
  if (clearPending_) {
    clear();
    shaped = mask_.accept(pos_, ch);
    if (!shaped) return false;
  }
  // Inserting shifts the run right from pos_, dropping its last character.
  if (insert) {
    const std::vector<int> run = runOf(pos_);
    auto k = std::find(run.begin(), run.end(), pos_) - run.begin();
    for (auto j = static_cast<std::ptrdiff_t>(run.size()) - 1; j > k; --j)
      buf_[static_cast<size_t>(run[static_cast<size_t>(j)])] = buf_[static_cast<size_t>(run[static_cast<size_t>(j - 1)])];
  }
  buf_[static_cast<size_t>(pos_)] = *shaped;
  markChanged();
  const int n = nextEditable(pos_);
  // At the last editable position the cursor stays, and typedOut_ blocks further keys until a
  // move.
  if (n < 0) typedOut_ = true;
  else pos_ = n;
  return true;
}

int EditBuffer::integerPlaces() const {
  int n = 0;
  for (int i = 0; i < mask_.size() && (mask_.pointPos() < 0 || i < mask_.pointPos()); ++i) n += editable(i) ? 1 : 0;
  return n;
}

std::optional<TypedNumber> EditBuffer::readEntry(bool partial) const {
  std::optional<TypedNumber> n = readTypedNumber(entry_, mask_.decimals(), partial);
  // An entry whose integer digits plus sign exceed the integer places is rejected. For example,
  // "-123" against 3 places gives 4 > 3, so nullopt.
  if (n && static_cast<int>(n->integer.size()) + (n->negative ? 1 : 0) > integerPlaces()) return std::nullopt;
  return n;
}

bool EditBuffer::badNumber() const { return entryOn_ && !entry_.empty() && !readEntry(false); }

// The character is kept even when the result is false, meaning the entry so far cannot be read.
bool EditBuffer::typeEntry(char ch) {
  if (!entryOn_) {
    clear();
    entryOn_ = true;
  }
  entry_ += ch;
  replayEntry();
  return readEntry(true).has_value();
}

// The buffer is rebuilt from the whole entry after every key and every backspace, so both paths
// stay in step.
void EditBuffer::replayEntry() {
  clearPending_ = false;
  if (!hasNumberMark(entry_)) {
    // Digits and a sign fill the buffer from the left, as typed.
    for (int i = 0; i < mask_.size(); ++i)
      if (editable(i)) buf_[static_cast<size_t>(i)] = ' ';
    pos_ = firstEditable();
    typedOut_ = false;
    for (char c : entry_) typeAt(c, false);
    markChanged();
    return;
  }
  const std::optional<TypedNumber> n = readEntry(true);
  changed_ = true;
  if (!n) return;  // what is shown stays; leaving the field says why
  // A readable entry is shown through the mask's own formatting of its numeric value.
  buf_ = mask_.bufferOf(Value::number(parseNumber(n->plain()), mask_.width(), mask_.decimals()));
  markChanged();
  typedOut_ = false;
  const int point = mask_.pointPos();
  if (point < 0 || !n->decimalMark) {
    pos_ = point >= 0 ? point : lastEditable();
    return;
  }
  // The cursor after the decimals typed; a full decimal part after ","
  // is typed out as in any full field.
  int at = point;
  // This steps fraction.size() + 1 editable positions past the point, landing just after the last
  // decimal typed. For example, one decimal typed with the point at 3 takes two steps, to the
  // second decimal place.
  for (size_t k = 0; k <= n->fraction.size(); ++k) {
    const int next = nextEditable(at);
    if (next < 0) {
      pos_ = lastEditable();
      typedOut_ = entry_.find(',') != std::string::npos;
      return;
    }
    at = next;
  }
  pos_ = at;
}

void EditBuffer::toDecimal() {
  const int point = mask_.pointPos();
  if (point < 0) return;
  if (clearPending_) clear();
  clearPending_ = typedOut_ = false;
  // The integer part goes flush right against the point.
  buf_ = mask_.bufferOf(value());
  markChanged();
  const int n = nextEditable(point);
  if (n >= 0) pos_ = n;
}

// Later run positions move one left and the run's last position becomes blank.
void EditBuffer::shiftLeftAt(int i) {
  if (!editable(i)) return;
  const std::vector<int> run = runOf(i);
  auto k = static_cast<size_t>(std::find(run.begin(), run.end(), i) - run.begin());
  for (size_t j = k; j + 1 < run.size(); ++j)
    buf_[static_cast<size_t>(run[j])] = buf_[static_cast<size_t>(run[j + 1])];
  buf_[static_cast<size_t>(run.back())] = ' ';
}

void EditBuffer::backspace() {
  // During an entry, the last typed character is dropped and the rest replayed.
  if (entryOn_) {
    if (!entry_.empty()) entry_.pop_back();
    replayEntry();
    return;
  }
  clearPending_ = typedOut_ = false;
  const int p = prevEditable(pos_);
  if (p < 0) return;
  pos_ = p;
  shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteChar() {
  stopEntry();
  shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteWordRight() {
  stopEntry();
  int n = 0;
  int j = pos_;
  const int size = mask_.size();
  while (j < size && buf_[static_cast<size_t>(j)] != ' ') n += editable(j++) ? 1 : 0;
  while (j < size && buf_[static_cast<size_t>(j)] == ' ') n += editable(j++) ? 1 : 0;
  for (int k = 0; k < n; ++k) shiftLeftAt(pos_);
  markChanged();
}

// wordLeft also stops any entry before the count.
void EditBuffer::deleteWordLeft() {
  const int end = pos_;
  wordLeft();
  int n = 0;
  for (int i = pos_; i < end; ++i) n += editable(i) ? 1 : 0;
  for (int k = 0; k < n; ++k) shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteToEnd() {
  stopEntry();
  for (int i = pos_; i < mask_.size(); ++i)
    if (editable(i)) buf_[static_cast<size_t>(i)] = ' ';
  markChanged();
}

void EditBuffer::clear() {
  entryOn_ = false;
  entry_.clear();
  for (int i = 0; i < mask_.size(); ++i)
    if (editable(i)) buf_[static_cast<size_t>(i)] = ' ';
  pos_ = firstEditable();
  typedOut_ = false;
  // A number typed into the emptied field is read whole again.
  clearPending_ = mask_.isNumber();
  markChanged();
}

}  // namespace kob::widgets
