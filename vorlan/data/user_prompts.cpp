// Questions and progress windows of the table layer, through the registered
// message functions.
#include "vorlan/data/user_prompts.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/window.h"

namespace kob::data {
namespace {

// The cell where the percentage goes: the start of the centred line
// "    % completata" (found in the window; else where it is laid out).
std::pair<int, int> percentPlace(const Screen& screen, const forms::WindowGeometry& g) {
  const std::u32string mark = U"% completata";
  for (int row = g.top; row <= g.bottom; ++row)
    for (int col = g.left; col + static_cast<int>(mark.size()) - 1 <= g.right; ++col) {
      size_t i = 0;
      while (i < mark.size() && screen.glyphAt(row, col + static_cast<int>(i)) == mark[i]) ++i;
      if (i == mark.size()) return {row, col - 4};
    }
  return {g.top + 7, g.left + g.cols / 2 - 8};
}

}  // namespace

int askRetryCancel(Runtime& rt, std::string_view text) {
  std::optional<Value> v = callIfRegistered(rt, "VRL_MSGRETRYCANCEL", {Value::text(std::string(text))});
  return v && v->isNumber() && static_cast<int>(v->asNumber()) == kRetry ? kRetry : kCancel;
}

bool askNoYes(Runtime& rt, std::string_view text) {
  std::optional<Value> v = callIfRegistered(rt, "VRL_MSGNOYES", {Value::text(std::string(text))});
  return v && v->isLogical() && v->asLogical();
}

void tellStop(Runtime& rt, std::string_view text) {
  callIfRegistered(rt, "VRL_MSGSTOP", {Value::text(std::string(text))});
}

ProgressWindow::ProgressWindow(Runtime& rt, std::string text) : rt_(rt) {
  std::optional<Value> v = callIfRegistered(rt, "MESSAGE", {Value::text(std::move(text))});
  if (v) window_ = *v;
}

ProgressWindow::~ProgressWindow() {
  if (auto* w = dynamic_cast<forms::Window*>(window_.isObject() ? window_.asObject() : nullptr))
    w->close(rt_);
}

void ProgressWindow::update(uint32_t done, uint32_t total) {
  auto* w = dynamic_cast<forms::Window*>(window_.isObject() ? window_.asObject() : nullptr);
  if (!w || total == 0) return;
  uint32_t step = total < 10000 ? 1 : total / 10000;
  if (done % step != 0 && done != total) return;
  char pct[8];
  std::snprintf(pct, sizeof pct, "%3u", static_cast<unsigned>(static_cast<uint64_t>(done) * 100 / total));
  Screen& screen = rt_.service<Console>().screen();
  auto [row, col] = percentPlace(screen, w->geometry());
  screen.write(row, col, pct, rt_.service<forms::ColourSlots>().slot(10));
}

}  // namespace kob::data
