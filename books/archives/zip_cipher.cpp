// The traditional zip cipher over zlib's CRC-32 table.
#include "books/archives/zip_cipher.h"

#include <zlib.h>

namespace kob::archives {

namespace {

// One byte of a CRC-32 update through zlib's table, without the start and end inversion of a full
// CRC. The key schedule needs it in this form.
uint32_t crcStep(uint32_t crc, unsigned char b) { return get_crc_table()[(crc ^ b) & 0xFF] ^ (crc >> 8); }

}  // namespace

// The keys start at the values the zip format fixes, and each password byte then advances them
// exactly as a plain byte would.
ZipCipher::ZipCipher(std::string_view password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
  for (char c : password) update(static_cast<unsigned char>(c));
}

unsigned char ZipCipher::streamByte() const {
  // The keystream byte depends only on the low 16 bits of the third key. It is const: only
  // update() advances the stream.
  const uint32_t t = (keys_[2] & 0xFFFFu) | 2u;
  return static_cast<unsigned char>(((t * (t ^ 1u)) >> 8) & 0xFF);
}

void ZipCipher::update(unsigned char plain) {
  keys_[0] = crcStep(keys_[0], plain);
  keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1u;
  keys_[2] = crcStep(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
}

void ZipCipher::encrypt(unsigned char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char plain = data[i];
    data[i] = static_cast<unsigned char>(plain ^ streamByte());
    // The keys are advanced with the plain byte, taken before it is XORed.
    update(plain);
  }
}

void ZipCipher::decrypt(unsigned char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    data[i] = static_cast<unsigned char>(data[i] ^ streamByte());
    // The keys are advanced with the decrypted byte, so decrypt stays in step with encrypt's key
    // sequence.
    update(data[i]);
  }
}

}  // namespace kob::archives
