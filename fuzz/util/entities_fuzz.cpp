// Fuzzes the entity coding: decoding any bytes never crashes, and every
// Windows-1252 text comes back unchanged from its HTML and its XML form.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/codepage.h"
#include "vorlan/util/entities.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string decoded = util::xmlDecode(text);
  require(decoded.size() <= cp1252::fromUtf8(text).size());
  require(util::xmlDecode(util::htmlEncode(text)) == text);
  require(util::xmlDecode(cp1252::toUtf8(util::xmlEncode(text))) == text);
  return 0;
}
