// The text file viewer: paging by lines of the file, sideways scrolling,
// stripes, and the screen and palette it borrows.
#include "vorlan/forms/textview.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/core/codepage.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/util/line_file.h"

namespace kob::forms {
namespace {

constexpr int kPaletteEntry = 7;
constexpr Rgb kLightGrey{224, 224, 224};

// Puts back what the viewer borrows: screen, palette entry and cursor.
class ScreenLease {
 public:
  explicit ScreenLease(Screen& s)
      : s_(s), saved_(s.saveAll()), colour_(s.palette().get(kPaletteEntry)), shape_(s.cursorShape()) {
    s_.setPaletteColour(kPaletteEntry, kLightGrey);
    s_.setCursorShape(CursorShape::kHidden);
    s_.clear();
  }
  ~ScreenLease() {
    Screen::Batch batch(s_);
    s_.setPaletteColour(kPaletteEntry, colour_);
    s_.restore(saved_);
    s_.setCursorShape(shape_);
  }
  ScreenLease(const ScreenLease&) = delete;
  ScreenLease& operator=(const ScreenLease&) = delete;

 private:
  Screen& s_;
  SavedBox saved_;
  Rgb colour_;
  CursorShape shape_;
};

// The start of the line after the one that starts at `pos` (any line end:
// CR LF, LF or CR, as lines are read); `pos` itself at the end of the file.
uint64_t nextLine(files::File& file, uint64_t pos) {
  std::error_code ec;
  uint64_t p = pos;
  util::LineFile(file, p).readLine(ec);
  return ec ? pos : p;
}

// Where the line before `end` (exclusive) starts: the byte after the last
// CR or LF before it, or 0.
uint64_t lineStartBefore(files::File& file, uint64_t end) {
  constexpr uint64_t kChunk = 4096;
  char buf[kChunk];
  while (end > 0) {
    const uint64_t from = end > kChunk ? end - kChunk : 0;
    std::error_code ec;
    const size_t got = file.readAt(from, buf, static_cast<size_t>(end - from), ec);
    if (ec || got != end - from) return 0;
    for (size_t i = got; i > 0; --i)
      if (buf[i - 1] == '\n' || buf[i - 1] == '\r') return from + i;
    end = from;
  }
  return 0;
}

// The start of the line before the one that starts at `pos`.
uint64_t previousLine(files::File& file, uint64_t pos) {
  if (pos == 0) return 0;
  char last[2] = {0, 0};
  std::error_code ec;
  const uint64_t from = pos >= 2 ? pos - 2 : 0;
  // Nothing read leaves `last` empty: the line then starts as if at `pos`.
  if (file.readAt(from, last + (pos >= 2 ? 0 : 1), static_cast<size_t>(pos - from), ec) == 0) last[1] = 0;
  uint64_t end = pos;  // drop the line end of the previous line
  if (last[1] == '\n') end -= (last[0] == '\r' && pos >= 2) ? 2 : 1;
  else if (last[1] == '\r') end -= 1;
  return lineStartBefore(file, end);
}

}  // namespace

TextViewer::TextViewer(Runtime& rt, files::File& file) : rt_(rt), file_(file) {}

uint64_t TextViewer::back(uint64_t from, int lines) {
  uint64_t pos = from;
  for (int i = 0; i < lines && pos > 0; ++i) pos = previousLine(file_, pos);
  return pos;
}

bool TextViewer::moveVertically(int code) {
  std::error_code ec;
  const int rows = rt_.service<Console>().screen().rows();
  switch (code) {
    case key::kUp:
    case key::kWheelForward:
      if (top_ > 0) top_ = back(top_, 1);
      return true;
    case key::kDown:
    case key::kWheelBackward:
      if (!endShown_) top_ = nextLine(file_, top_);
      return true;
    case key::kPgUp:
      if (top_ > 0) top_ = back(top_, rows);
      return true;
    case key::kPgDn:
      if (!endShown_) top_ = pageEnd_;
      return true;
    case key::kCtrlPgUp: top_ = 0; return true;
    case key::kCtrlPgDn:
      if (!endShown_) top_ = back(file_.size(ec), rows - 1);
      return true;
    default: return false;
  }
}

bool TextViewer::moveSideways(int code) {
  const int width = rt_.service<Console>().screen().cols();
  const int lastStart = std::max(longestShown() - width + 1, 1);  // the longest line ends at the edge
  const bool wider = longestShown() - (col_ - 1) > width;
  switch (code) {
    case key::kCtrlLeft: col_ = std::max(col_ - 5, 1); return true;
    case key::kLeft: col_ = std::max(col_ - 1, 1); return true;
    case key::kCtrlRight:
      if (wider) col_ = std::min(col_ + 5, lastStart);
      return true;
    case key::kRight:
      if (wider) col_ = std::min(col_ + 1, lastStart);
      return true;
    case key::kHome: col_ = 1; return true;
    case key::kEnd: col_ = lastStart; return true;
    case key::kSpace: striped_ = !striped_; return true;
    default: return false;
  }
}

int TextViewer::longestShown() const {
  size_t n = 0;
  for (const std::string& l : lines_) n = std::max(n, l.size());
  return static_cast<int>(n);
}

// A line written in UTF-8 (as the program writes its text reports) is shown
// in the code page; any other line is shown byte for byte.
std::string TextViewer::shownText(const std::string& line) {
  bool plain = true;
  for (char c : line) plain = plain && static_cast<unsigned char>(c) < 0x80;
  if (plain) return line;
  std::string decoded = cp1252::fromUtf8(line);
  return cp1252::toUtf8(decoded) == line ? decoded : line;
}

void TextViewer::load() {
  std::error_code ec;
  uint64_t pos = top_;
  util::LineFile lf(file_, pos);
  lines_.clear();
  lf.loadLines(lines_, static_cast<size_t>(rt_.service<Console>().screen().rows()), ec);
  for (std::string& line : lines_) line = shownText(line);
  pageEnd_ = pos;
  endShown_ = ec || lf.atEnd(ec);
}

void TextViewer::paint() const {
  Screen& s = rt_.service<Console>().screen();
  const ColourSlots& slots = rt_.service<ColourSlots>();
  const size_t from = static_cast<size_t>(col_ - 1);
  Screen::Batch batch(s);
  for (int row = 0; row < s.rows(); ++row) {
    const uint8_t attr = striped_ && row % 2 == 0 ? slots.slot(20) : slots.slot(21);
    std::string text;
    if (static_cast<size_t>(row) < lines_.size() && lines_[static_cast<size_t>(row)].size() > from)
      text = lines_[static_cast<size_t>(row)].substr(from, static_cast<size_t>(s.cols()));
    text.resize(static_cast<size_t>(s.cols()), ' ');
    s.write(row, 0, text, attr);
  }
}

bool TextViewer::apply(const KeyEvent& ev) {
  if (ev.code == key::kEsc || ev.code == key::kRightDown) return false;
  if (!moveSideways(ev.code)) {
    moveVertically(ev.code);
    load();
  }
  paint();
  return true;
}

void TextViewer::run() {
  Console& con = rt_.service<Console>();
  apply(KeyEvent{key::kPgDn});
  for (;;) {
    KeyEvent ev = con.inkey(-1);
    if (ev.code != key::kNone && !apply(ev)) return;
  }
}

bool fileBrowse(Runtime& rt, std::string_view name) {
  std::error_code ec;
  files::File file = rt.service<files::FileSystem>().open(name, files::kRead, ec);
  if (ec || !file.isOpen()) {
    msgStop(rt, "Impossibile aprire il file " + std::string(name), "ERRORE in apertura");
    return false;
  }
  {
    ScreenLease lease(rt.service<Console>().screen());
    TextViewer(rt, file).run();
  }
  return true;
}

}  // namespace kob::forms
