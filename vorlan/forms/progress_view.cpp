// The table layer's progress view as a message window.
#include "vorlan/forms/progress_view.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/console/console.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/progress_display.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/window.h"

namespace kob::forms {
namespace {

// The cell where the percentage goes: the start of the centred line
// "    % completata" (found in the window; else where it is laid out).
std::pair<int, int> percentPlace(const Screen& screen, const WindowGeometry& g) {
  // Every cell position in the window is tried until the glyphs match the mark; the percentage
  // starts four columns before the mark, so its three digits leave one blank before "%".
  const std::u32string mark = U"% completata";
  for (int row = g.top; row <= g.bottom; ++row)
    for (int col = g.left; col + static_cast<int>(mark.size()) - 1 <= g.right; ++col) {
      size_t i = 0;
      while (i < mark.size() && screen.glyphAt(row, col + static_cast<int>(i)) == mark[i]) ++i;
      if (i == mark.size()) return {row, col - 4};
    }
  // When no mark is found the place is laid out from the geometry: with left 10 and 40 columns,
  // column 22 on the eighth row of the window.
  return {g.top + 7, g.left + g.cols / 2 - 8};
}

class MessageProgressView : public data::ProgressView {
 public:
  MessageProgressView(Runtime& rt, Ref<Window> window) : rt_(rt), window_(std::move(window)) {}
  // The message window is closed when the view is destroyed.
  ~MessageProgressView() override { window_->close(rt_); }
  MessageProgressView(const MessageProgressView&) = delete;
  MessageProgressView& operator=(const MessageProgressView&) = delete;

  void showPercent(int percent) override {
    char text[8];
    // The percentage is right-aligned in three characters: 7 gives "  7" and 100 gives "100".
    std::snprintf(text, sizeof text, "%3d", percent);
    Screen& screen = rt_.service<Console>().screen();
    // The place is searched for again on each update.
    auto [row, col] = percentPlace(screen, window_->geometry());
    screen.write(row, col, text, rt_.service<ColourSlots>().slot(10));
  }

 private:
  Runtime& rt_;
  Ref<Window> window_;
};

}  // namespace

void installProgressView(Runtime& rt) {
  rt.service<data::ProgressDisplay>().setMaker(
      [](Runtime& r, std::string text) -> std::unique_ptr<data::ProgressView> {
        std::optional<Value> shown = callIfRegistered(r, "MESSAGE", {Value::text(std::move(text))});
        auto* window = shown && shown->isObject() ? dynamic_cast<Window*>(shown->asObject()) : nullptr;
        if (!window) return nullptr;
        return std::make_unique<MessageProgressView>(r, Ref<Window>(window));
      });
}

}  // namespace kob::forms
