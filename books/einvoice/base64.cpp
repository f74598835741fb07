// Base64 encoding and decoding through libcrypto's EVP block functions.
#include "books/einvoice/base64.h"

#include <openssl/evp.h>

#include <cctype>

namespace kob::einvoice {

namespace {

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
  std::string flat;
  flat.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return std::nullopt;
    flat.push_back(c);
  }
  if (flat.size() % 4 != 0) return std::nullopt;
  if (flat.empty()) return std::string();
  std::string out(flat.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(flat.data()), static_cast<int>(flat.size()));
  if (n < 0) return std::nullopt;
  size_t size = static_cast<size_t>(n);
  for (size_t i = flat.size(); i > 0 && flat[i - 1] == '='; --i) --size;  // the padding decodes to zeros
  out.resize(size);
  return out;
}

}  // namespace kob::einvoice
