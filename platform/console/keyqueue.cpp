// The keyboard queue.
#include "platform/console/keyqueue.h"

namespace kob {

// Each byte is widened through unsigned char, so bytes above 127 give codes 128..255, all with no
// modifiers.
void KeyQueue::pushText(std::string_view cp1252) {
  for (unsigned char c : cp1252) events_.push_back(KeyEvent{c, 0});
}

// A copy of the front event; nullopt when the queue is empty.
std::optional<KeyEvent> KeyQueue::peek() const {
  if (events_.empty()) return std::nullopt;
  return events_.front();
}

// Copies the front before popping it; nullopt on empty.
std::optional<KeyEvent> KeyQueue::poll() {
  if (events_.empty()) return std::nullopt;
  KeyEvent ev = events_.front();
  events_.pop_front();
  return ev;
}

}  // namespace kob
