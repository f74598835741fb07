// AES-256-CBC through libcrypto, written as base64 lines.
#include "books/intermediary/request_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>

#include "books/einvoice/base64.h"

namespace kob::intermediary {

namespace {

// Hexadecimal digits into `out`; false when the text is not exactly that.
template <size_t N>
bool fromHex(std::string_view hex, std::array<unsigned char, N>& out) {
  // The text must hold exactly two digits per byte, so the key needs 64 and the iv 32. Either case
  // is taken ("1F" gives 31), and any other character fails the whole text.
  if (hex.size() != 2 * N) return false;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < N; ++i) {
    const int hi = digit(hex[2 * i]), lo = digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

// Holds the decoded key and iv and wipes both on every return from encrypt, including the early
// ones.
struct Wiped {
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, 16> iv{};
  ~Wiped() {
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(iv.data(), iv.size());
  }
};

}  // namespace

std::optional<std::string> RequestCipher::encrypt(std::string_view plain, std::string_view keyHex,
                                                  std::string_view ivHex, std::string& problem) {
  Wiped k;
  if (!fromHex(keyHex, k.key) || !fromHex(ivHex, k.iv)) {
    problem = "Chiave o vettore di inizializzazione del servizio fatture non validi\n(impostazioni del canale SDI)";
    return std::nullopt;
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // CBC padding adds at most one 16-byte block, so the plain size plus 32 leaves room. The string
  // is then cut to the bytes actually written.
  std::string out(plain.size() + 32, '\0');
  int n = 0, last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  // A failure at any step, the context allocation included, gives the problem text and no result;
  // the unique_ptr frees the context either way.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k.key.data(), k.iv.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), dst, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), dst + n, &last) != 1) {
    problem = "Errore della libreria crittografica in fase di codifica\nmessaggio di richiesta al servizio fatture";
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(n + last));
  // The cipher bytes go out as base64 in the lines64 layout.
  return einvoice::Base64::encode(out, einvoice::Base64::Layout::lines64);
}


}  // namespace kob::intermediary
