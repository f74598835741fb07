// Fuzzes the reading of an NSO order file: any bytes are taken or refused
// with a reason; an order taken has a plain buyer identifier and a total
// that fits the invoice's.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "books/exchange/nso_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* company : {"01234567890", ""}) {
    const exchange::NsoRead r = exchange::NsoImport::read(bytes, company, "ordine.xml");
    if (!r.ok()) {
      if (r.message.empty() || r.doc) std::abort();
      continue;
    }
    if (!r.doc || r.buyerId.empty() || r.buyerId.size() > 16) std::abort();
    for (char c : r.buyerId)
      if (!std::isalnum(static_cast<unsigned char>(c))) std::abort();
    if (r.total < Cents() || r.total.amount() >= 1e9) std::abort();
  }
  return 0;
}
