// Fuzzes the unwrapping of signed files, read back first through the bounded
// reader every received file goes through: any bytes (DER, BER, base64 or
// none of them) verify, fail or are not an envelope; content comes out only
// of an envelope whose signature verifies.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/xml_document.h"
#include "platform/files/bounded_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::einvoice;
  namespace files = kob::files;
  static files::FileSystem fs;
  std::error_code ec;
  if (!fs.writeAll("mem:IT01234567890_00042.xml.p7m", std::string_view(reinterpret_cast<const char*>(data), size), ec))
    std::abort();
  const files::BoundedRead read = files::readBounded(fs, "mem:IT01234567890_00042.xml.p7m", XmlDocument::kMaxFileBytes);
  if (!read.ok() || read.bytes->size() != size) std::abort();
  const std::string_view bytes(*read.bytes);
  const Signature s = SignedEnvelope::verify(bytes);
  if (!s.signedContent() && !s.content.empty()) std::abort();
  if (SignedEnvelope::content(bytes).has_value() != s.signedContent()) std::abort();
  (void)SignedEnvelope::invoiceXml(bytes);
  return 0;
}
