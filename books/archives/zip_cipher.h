// The zip format's traditional password encryption (the one every zip tool
// reads with a password): three keys updated with each plain byte. An
// encrypted entry begins with a 12-byte header whose last byte is the high
// byte of the entry's CRC-32, which tells a wrong password at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kob::archives {

class ZipCipher {
 public:
  static constexpr size_t kHeaderSize = 12;

  explicit ZipCipher(std::string_view password);
  void encrypt(unsigned char* data, size_t n);
  void decrypt(unsigned char* data, size_t n);

 private:
  unsigned char streamByte() const;
  void update(unsigned char plain);
  uint32_t keys_[3];
};

}  // namespace kob::archives
