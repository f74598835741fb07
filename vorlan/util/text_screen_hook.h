// TextScreenHook: where the shared utilities write text on the screen. The
// layer that owns the screen installs a writer at start
// (rt.service<kob::util::TextScreenHook>().setWriter(...)); until then, as in
// batch runs without a screen, writing does nothing.
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/value.h"

namespace kob::util {

// The writer receives row, column, Windows-1252 text and the colour as the
// caller gave it (a colour text or number).
class TextScreenHook {
 public:
  using Writer = std::function<void(int row, int column, std::string_view text, const Value& colour)>;
  void setWriter(Writer w) { writer_ = std::move(w); }
  bool installed() const { return static_cast<bool>(writer_); }
  // Does nothing while no writer is installed (no screen, as in batch runs).
  void write(int row, int column, std::string_view text, const Value& colour) const {
    if (writer_) writer_(row, column, text, colour);
  }

 private:
  Writer writer_;
};

}  // namespace kob::util
