// The colour slots and their default bytes.
#include "vorlan/forms/colour_slots.h"

namespace kob::forms {

// Slot n is held at index n - 1 of this table.
std::array<uint8_t, ColourSlots::kCount> ColourSlots::defaults() {
  return {0x16, 0x70, 0x0F, 0x78, 0x70, 0x74, 0x13, 0x4F, 0x9F, 0xE0, 0xF1, 0x1F, 0xF4, 0x4F, 0xF1,
          0xF1, 0x30, 0x3F, 0xF0, 0xF0, 0x70, 0xE0, 0x0E, 0xB0, 0xA0, 0x0A, 0xA1, 0x1A, 0xA0, 0xA0};
}

ColourSlots::ColourSlots() : slots_(defaults()) {}

uint8_t ColourSlots::slot(int n) const {
  // Numbers out of range, including 0 and negatives, give the standard colour instead of reading
  // outside the array.
  return n >= 1 && n <= kCount ? slots_[static_cast<size_t>(n - 1)] : standard_;
}

void ColourSlots::setSlot(int n, uint8_t attr) {
  if (n >= 1 && n <= kCount) slots_[static_cast<size_t>(n - 1)] = attr;
}

std::string ColourSlots::bytes() const {
  std::string out;
  for (uint8_t b : slots_) out.push_back(static_cast<char>(b));
  return out;
}

void ColourSlots::setBytes(std::string_view bytes) {
  // The copy runs up to the shorter length: a 10-byte text sets slots 1..10, and any bytes past
  // the 30th are ignored.
  for (size_t i = 0; i < bytes.size() && i < slots_.size(); ++i) slots_[i] = static_cast<uint8_t>(bytes[i]);
}

}  // namespace kob::forms
