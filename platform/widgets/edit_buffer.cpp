// EditBuffer: typing, deleting and cursor moves over a masked buffer.
#include "platform/widgets/edit_buffer.h"

#include <algorithm>

namespace kob::widgets {

EditBuffer::EditBuffer(const FieldMask& mask, const Value& value) : mask_(mask) { reset(value); }

void EditBuffer::reset(const Value& value) {
  buf_ = mask_.bufferOf(value);
  pos_ = firstEditable();
  changed_ = false;
  typedOut_ = false;
  clearPending_ = mask_.functions().clearOnFirstKey || mask_.isNumber();
}

Value EditBuffer::value() const { return mask_.valueOf(buf_); }

bool EditBuffer::badDate() const { return mask_.badDate(buf_); }

bool EditBuffer::editable(int i) const { return mask_.editable(i); }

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
  clearPending_ = typedOut_ = false;
  pos_ = firstEditable();
}

void EditBuffer::end() {
  clearPending_ = typedOut_ = false;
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
  clearPending_ = typedOut_ = false;
  const int p = prevEditable(pos_);
  if (p >= 0) pos_ = p;
}

void EditBuffer::right() {
  clearPending_ = typedOut_ = false;
  const int n = nextEditable(pos_);
  if (n >= 0) pos_ = n;
}

void EditBuffer::wordRight() {
  clearPending_ = typedOut_ = false;
  int j = pos_;
  const int size = mask_.size();
  while (j < size && buf_[static_cast<size_t>(j)] != ' ') ++j;
  while (j < size && buf_[static_cast<size_t>(j)] == ' ') ++j;
  if (j >= size) j = lastEditable();
  moveTo(j);
}

void EditBuffer::wordLeft() {
  clearPending_ = typedOut_ = false;
  int j = pos_;
  while (j > 0 && buf_[static_cast<size_t>(j - 1)] == ' ') --j;
  while (j > 0 && buf_[static_cast<size_t>(j - 1)] != ' ') --j;
  moveTo(j);
}

void EditBuffer::moveTo(int pos) {
  clearPending_ = typedOut_ = false;
  pos = std::clamp(pos, 0, std::max(0, mask_.size() - 1));
  if (editable(pos)) {
    pos_ = pos;
    return;
  }
  const int n = nextEditable(pos);
  pos_ = n >= 0 ? n : lastEditable();
}

bool EditBuffer::type(unsigned char c, bool insert) {
  if (typedOut_) return false;  // full: nothing more fits until the cursor moves
  const char ch = static_cast<char>(c);
  auto shaped = mask_.accept(pos_, ch);
  if (!shaped) return false;
  if (clearPending_) {
    clear();
    shaped = mask_.accept(pos_, ch);
    if (!shaped) return false;
  }
  if (insert) {
    const std::vector<int> run = runOf(pos_);
    auto k = std::find(run.begin(), run.end(), pos_) - run.begin();
    for (auto j = static_cast<std::ptrdiff_t>(run.size()) - 1; j > k; --j)
      buf_[static_cast<size_t>(run[static_cast<size_t>(j)])] = buf_[static_cast<size_t>(run[static_cast<size_t>(j - 1)])];
  }
  buf_[static_cast<size_t>(pos_)] = *shaped;
  markChanged();
  const int n = nextEditable(pos_);
  if (n < 0) typedOut_ = true;
  else pos_ = n;
  return true;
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

void EditBuffer::shiftLeftAt(int i) {
  if (!editable(i)) return;
  const std::vector<int> run = runOf(i);
  auto k = static_cast<size_t>(std::find(run.begin(), run.end(), i) - run.begin());
  for (size_t j = k; j + 1 < run.size(); ++j)
    buf_[static_cast<size_t>(run[j])] = buf_[static_cast<size_t>(run[j + 1])];
  buf_[static_cast<size_t>(run.back())] = ' ';
}

void EditBuffer::backspace() {
  clearPending_ = typedOut_ = false;
  const int p = prevEditable(pos_);
  if (p < 0) return;
  pos_ = p;
  shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteChar() {
  clearPending_ = typedOut_ = false;
  shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteWordRight() {
  clearPending_ = typedOut_ = false;
  int n = 0;
  int j = pos_;
  const int size = mask_.size();
  while (j < size && buf_[static_cast<size_t>(j)] != ' ') n += editable(j++) ? 1 : 0;
  while (j < size && buf_[static_cast<size_t>(j)] == ' ') n += editable(j++) ? 1 : 0;
  for (int k = 0; k < n; ++k) shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteWordLeft() {
  const int end = pos_;
  wordLeft();
  int n = 0;
  for (int i = pos_; i < end; ++i) n += editable(i) ? 1 : 0;
  for (int k = 0; k < n; ++k) shiftLeftAt(pos_);
  markChanged();
}

void EditBuffer::deleteToEnd() {
  clearPending_ = typedOut_ = false;
  for (int i = pos_; i < mask_.size(); ++i)
    if (editable(i)) buf_[static_cast<size_t>(i)] = ' ';
  markChanged();
}

void EditBuffer::clear() {
  for (int i = 0; i < mask_.size(); ++i)
    if (editable(i)) buf_[static_cast<size_t>(i)] = ' ';
  pos_ = firstEditable();
  clearPending_ = typedOut_ = false;
  markChanged();
}

}  // namespace kob::widgets
