// Records of little-endian integers and byte strings, written by appending to
// a string and read back piece by piece (the index journal, record intents).
// A reader fails (false) past the end, never reads beyond it.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace kob::dbf {

inline void putLeBytes(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

class LeReader {
 public:
  explicit LeReader(std::string_view bytes) : bytes_(bytes) {}
  bool integer(uint64_t& v, int bytes) {
    if (at_ + static_cast<size_t>(bytes) > bytes_.size()) return false;
    v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(i)]);
    at_ += static_cast<size_t>(bytes);
    return true;
  }
  bool text(std::string& out, size_t n) {
    if (n > bytes_.size() - at_) return false;
    out.assign(bytes_.substr(at_, n));
    at_ += n;
    return true;
  }
  // A byte string after its length of `lengthBytes` bytes.
  bool sized(std::string& out, int lengthBytes) {
    uint64_t n = 0;
    return integer(n, lengthBytes) && text(out, static_cast<size_t>(n));
  }
  size_t at() const { return at_; }
  void seek(size_t at) { at_ = std::min(at, bytes_.size()); }
  bool done() const { return at_ == bytes_.size(); }
  std::string_view bytes() const { return bytes_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace kob::dbf
