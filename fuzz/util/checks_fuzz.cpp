// Fuzzes the identifier and e-mail checks, base-36 numbers and amounts in
// words: no input crashes them and each answer agrees with its definition.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/base36.h"
#include "vorlan/util/amount_words.h"
#include "vorlan/util/email_check.h"
#include "vorlan/util/identifiers.h"

namespace {

// Aborts on a false condition, which the fuzzer records as a crash for this input.
void require(bool ok) {
  if (!ok) std::abort();
}

// Removes only leading and trailing spaces, not tabs, and upper-cases ASCII letters, so "  it60x "
// becomes "IT60X"; an all-space input gives an empty string.
std::string upperTrimmed(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::string out(s.substr(first, s.find_last_not_of(' ') - first + 1));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::util;
  using kob::toBase;
  using kob::fromBase;
  static const EmailCheck email;  // compiled once for the whole run
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // A valid fiscal code has at least 16 characters, and the sixteenth must equal the computed
  // check character.
  if (isValidFiscalCode(text)) require(text.size() >= 16 && fiscalCodeCheckChar(text) == text[15]);
  if (isValidVatNumber(text)) require(text.size() == 11);
  if (isValidItalianIban(text)) {
    std::string iban = upperTrimmed(text);
    // An Italian IBAN has 27 characters, and the IBAN check passes only when the remainder is 1.
    require(iban.size() == 27 && ibanRemainder(iban) == 1);
  }
  bool found = email.isEmail(text, false);
  if (found) require(text.find('@') != std::string_view::npos);

  // The first eight bytes are reused as a double, so NaN, infinities, negatives and huge values
  // all reach the number functions.
  if (size >= sizeof(double)) {
    double v;
    std::memcpy(&v, data, sizeof v);
    std::string words = euroWords(v);
    // Non-empty euro words end in a slash and two characters for the cents.
    if (!words.empty()) require(words.size() >= 4 && words[words.size() - 3] == '/');
    require(!numberWords(v).empty() == (std::isfinite(v) && v >= 0 && std::trunc(v) < 1e12));
    // data[0] % 35 lies in 0..34, so the base is 2..36; a first byte of 40 gives 40 % 35 = 5,
    // which is base 7.
    int base = 2 + static_cast<int>(data[0] % 35);
    // 9007199254740992 is 2^53. Below it a double holds every integer exactly, so the round trip
    // must return the floor.
    if (std::isfinite(v) && v >= 0 && v < 9007199254740992.0)
      require(fromBase(toBase(v, base), base) == std::floor(v));
  }
  // The results are discarded; these calls only have to survive any input.
  fromBase(text, 2 + static_cast<int>(size % 35));
  threeDigitWords(text);
  return 0;
}
