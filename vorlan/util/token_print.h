// Writing the pieces of a separated text one per screen row, as the program's
// windows show lists of lines. The screen is reached through a writer that the
// console layer installs in the Runtime's TextScreenHook service.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace kob::util {

// The pieces of `text` between `separator` bytes (the whole text when the
// separator is empty), each centred in `width` characters when a width is
// given (a longer piece is cut to the width).
std::vector<std::string> tokenRows(std::string_view text, std::string_view separator,
                                   std::optional<int> width);

// Where written text goes: row, column, Windows-1252 text, colour as given
// by the caller (a colour text or number).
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

// Writes the rows of tokenRows from `row` downwards at `column`.
void printTokenRows(const TextScreenHook& screen, int row, int column, std::string_view text,
                    std::string_view separator, const Value& colour, std::optional<int> width);

}  // namespace kob::util
