// The keyboard queue: events waiting to be read, in order. The program puts
// keys and whole texts into it (a look-up types the chosen code and Enter);
// back ends append what the user does. Waiting for an event with a time-out
// is the console's job (Console::inkey), which fills this queue from its back
// end.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "platform/console/keys.h"

namespace kob {

class KeyQueue {
 public:
  void push(const KeyEvent& ev) { events_.push_back(ev); }
  void push(int code, uint8_t mods = 0) { events_.push_back(KeyEvent{code, mods}); }
  // Each byte of a Windows-1252 text as the key of that character code.
  void pushText(std::string_view cp1252);
  // The next event without removing it.
  std::optional<KeyEvent> peek() const;
  // Removes and returns the next event.
  std::optional<KeyEvent> poll();
  void clear() { events_.clear(); }
  bool empty() const { return events_.empty(); }
  size_t size() const { return events_.size(); }

 private:
  std::deque<KeyEvent> events_;
};

}  // namespace kob
