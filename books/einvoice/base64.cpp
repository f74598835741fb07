// Base64 encoding through libcrypto's EVP block function; decoding by hand,
// strictly: padding only at the end of the text, closing a group of two or
// three characters, so no text can make the decoder count below zero.
#include "books/einvoice/base64.h"

#include <openssl/evp.h>

#include <cstdint>

namespace kob::einvoice {

namespace {

// The value of a character of the alphabet, -1 for any other.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string inLines(const std::string& flat) {
  std::string out;
  out.reserve(flat.size() + flat.size() / 64 + 1);
  for (size_t at = 0; at < flat.size(); at += 64) out.append(flat, at, 64).push_back('\n');
  return out;
}

}  // namespace

std::string Base64::encode(std::string_view bytes, Layout layout) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return layout == Layout::lines64 ? inLines(out) : out;
}

std::optional<std::string> Base64::decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t quantum = 0;  // the bits of the group being read
  size_t inGroup = 0, padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    if (c == '=') {
      // Padding only closes a group of which two or three characters came.
      if (inGroup + padding < 2) return std::nullopt;
      if (++padding + inGroup > 4) return std::nullopt;
      continue;
    }
    const int v = sextet(c);
    if (v < 0 || padding > 0) return std::nullopt;  // outside the alphabet, or after the padding
    quantum = (quantum << 6) | static_cast<uint32_t>(v);
    if (++inGroup == 4) {
      out.push_back(static_cast<char>(quantum >> 16));
      out.push_back(static_cast<char>(quantum >> 8));
      out.push_back(static_cast<char>(quantum));
      quantum = 0;
      inGroup = 0;
    }
  }
  if (inGroup == 0 && padding == 0) return out;
  // A last group of two or three characters, padded to four.
  if (inGroup < 2 || inGroup + padding != 4) return std::nullopt;
  quantum <<= 6 * (4 - inGroup);
  out.push_back(static_cast<char>(quantum >> 16));
  if (inGroup == 3) out.push_back(static_cast<char>(quantum >> 8));
  return out;
}

}  // namespace kob::einvoice
