// Fuzzes the base64 decoder of signed files, receipts and service answers:
// any text decodes or is refused, never faults; what decodes is at most three
// bytes for four characters and encodes back to a text that decodes to the
// same bytes; and any bytes encoded, in one line or in lines, decode back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "books/einvoice/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kob::einvoice::Base64;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<std::string> bytes = Base64::decode(text)) {
    if (bytes->size() > size / 4 * 3) std::abort();
    if (Base64::decode(Base64::encode(*bytes)) != bytes) std::abort();
  }
  for (Base64::Layout layout : {Base64::Layout::oneLine, Base64::Layout::lines64})
    if (Base64::decode(Base64::encode(text, layout)) != std::string(text)) std::abort();
  return 0;
}
