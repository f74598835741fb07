// Packing and unpacking of the user record's fixed positions.
#include "vorlan/users/user_record.h"

#include "platform/core/text.h"

namespace kob::users {

// DESCR is padded to 30 so every slice exists even for a short field; the rights word is low byte
// first, e.g. bytes 0x01 then 0x80 give 0x8001, which holds rights 1 and 16.
UserRecord UserRecord::parse(std::string_view descr, std::string_view filler) {
  const std::string d = padRight(descr, 30);
  UserRecord r;
  r.name = d.substr(0, 20);
  r.rights = static_cast<uint16_t>(static_cast<unsigned char>(d[20]) | (static_cast<unsigned char>(d[21]) << 8));
  r.seal = d.substr(22, 8);
  // Padding FILLER to 35 gives status() and helpShown() their positions 0 and 33 even when the
  // stored text is shorter.
  r.filler = padRight(filler, 35);
  return r;
}

std::string UserRecord::descr() const {
  std::string d = padRight(name, 20);
  // The low byte goes first, in the same order that parse reads it back.
  d += static_cast<char>(rights & 0xFF);
  d += static_cast<char>(rights >> 8);
  d += padRight(seal, 8);
  return d;
}

std::string UserRecord::trimmedName() const {
  size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

bool UserRecord::holds(int right) const {
  if (right < 1 || right > 16) return false;
  // Right n is bit 16-n, so right 1 is 0x8000 and right 16 is 0x0001; anything outside 1..16 is
  // never held.
  return (rights >> (16 - right)) & 1u;
}

void UserRecord::setRight(int right, bool on) {
  // A right outside 1..16 leaves the word unchanged.
  if (right < 1 || right > 16) return;
  const uint16_t bit = static_cast<uint16_t>(1u << (16 - right));
  rights = on ? static_cast<uint16_t>(rights | bit) : static_cast<uint16_t>(rights & ~bit);
}

}  // namespace kob::users
