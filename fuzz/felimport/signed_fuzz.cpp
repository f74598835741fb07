// Fuzzes the unwrapping of signed files: any bytes (DER, BER, base64 or
// none of them) verify, fail or are not an envelope; content comes out only
// of an envelope whose signature verifies.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "books/einvoice/signed_envelope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::einvoice;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Signature s = SignedEnvelope::verify(bytes);
  if (!s.signedContent() && !s.content.empty()) std::abort();
  if (SignedEnvelope::content(bytes).has_value() != s.signedContent()) std::abort();
  (void)SignedEnvelope::invoiceXml(bytes);
  return 0;
}
