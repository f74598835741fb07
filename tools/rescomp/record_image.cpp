// RecordImage: little-endian byte building and label bookkeeping.
#include "tools/rescomp/record_image.h"

namespace kob::rescomp {

// Low byte first: 0x1234 is written as 0x34, 0x12.
void RecordImage::putU16(uint16_t v) {
  putByte(static_cast<uint8_t>(v & 0xFF));
  putByte(static_cast<uint8_t>(v >> 8));
}

void RecordImage::putU32(uint32_t v) {
  for (int i = 0; i < 4; ++i) putByte(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// The size is cast to 16 bits without a check here, so callers must keep texts at most 65535
// bytes.
void RecordImage::putString(std::string_view s) {
  putU16(static_cast<uint16_t>(s.size()));
  putBytes(s);
}

// `at + 1` must already lie inside bytes_, because operator[] does no bounds check.
void RecordImage::patchU16(size_t at, uint16_t v) {
  bytes_[at] = static_cast<char>(v & 0xFF);
  bytes_[at + 1] = static_cast<char>(v >> 8);
}

bool RecordImage::addLabel(const std::string& name) {
  return labels_.emplace(name, bytes_.size()).second;
}

// Records where the field starts and writes four zero bytes that the container writer later
// overwrites with the label's offset.
void RecordImage::putLabelOffset(const std::string& label, int line) {
  fixups_.push_back({bytes_.size(), label, line});
  putU32(0);
}

}  // namespace kob::rescomp
