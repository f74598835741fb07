// Messages with a plain fallback box.
#include "app/message_box.h"

#include <algorithm>
#include <vector>

#include "platform/console/console.h"
#include "platform/lang/named_call.h"

namespace kob::app {
namespace {

// Splits at '\n' and at the Windows-1252 '§' byte and drops '\r', so CRLF text gives the same
// lines; the list starts with one empty line, so empty text gives one empty line and a trailing
// break adds an empty last line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\n' || c == '\xA7') out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

constexpr uint8_t kErrorAttr = 0x4F;
constexpr uint8_t kMessageAttr = 0xE0;

}  // namespace

void MessageBox::drawPlain(Runtime& rt, const std::string& text, const std::string& title, uint8_t attr) {
  Screen& s = rt.service<Console>().screen();
  std::vector<std::string> ls = lines(text);
  size_t width = title.size();
  for (const auto& l : ls) width = std::max(width, l.size());
  // The width is the longest of the title and the lines plus four columns, for the frame and a
  // blank on each side, since text starts at left + 2; the height is the lines plus two frame
  // rows; both are clipped to the screen. Two lines of at most 10 characters on an 80x25 screen
  // give a 14x4 box at top 10, left 33.
  int w = std::min(static_cast<int>(width) + 4, s.cols());
  int h = std::min(static_cast<int>(ls.size()) + 2, s.rows());
  int top = std::max(0, (s.rows() - h) / 2);
  int left = std::max(0, (s.cols() - w) / 2);
  Screen::Batch batch(s);
  s.drawBox(top, left, top + h - 1, left + w - 1, 1, attr);
  if (!title.empty()) s.write(top, left + (w - static_cast<int>(title.size())) / 2, title, attr);
  // When the height has been clipped, lines that would reach the bottom frame row or go below it
  // are not drawn.
  for (size_t i = 0; i < ls.size() && static_cast<int>(i) + 2 < h; ++i)
    s.write(top + 1 + static_cast<int>(i), left + 2, ls[i], attr);
}

void MessageBox::stop(Runtime& rt, const std::string& text, const std::string& title) {
  if (!callIfRegistered(rt, "VRL_MSGSTOP", {Value::text(text), Value::text(title)}))
    drawPlain(rt, text, title, kErrorAttr);
}

void MessageBox::info(Runtime& rt, const std::string& text, const std::string& title) {
  if (!callIfRegistered(rt, "VRL_MSGINFO", {Value::text(text), Value::text(title)}))
    drawPlain(rt, text, title, kMessageAttr);
}

// The result of a registered box is read with asLogical; otherwise the plain box is drawn and
// defaultYes is returned at once.
bool MessageBox::yesNo(Runtime& rt, const std::string& text, const std::string& title, bool defaultYes) {
  if (auto answer = callIfRegistered(rt, "VRL_MSGYESNO", {Value::text(text), Value::text(title)}))
    return answer->asLogical();
  drawPlain(rt, text, title, kMessageAttr);
  return defaultYes;
}

}  // namespace kob::app
