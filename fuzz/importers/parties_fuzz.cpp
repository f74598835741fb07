// Fuzzes the readers of the party files of the other programs: every line
// is read or refused with a reason, never a fault, and nothing read holds a
// control byte.
#include <cstdint>
#include <cstdlib>

#include "books/importers/bremutal_address_book.h"
#include "books/importers/holpen_records.h"
#include "books/importers/passcx_address_book.h"
#include "fuzz/importers/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob::importers;
  const SourceFile f = fuzz::sourceOf(data, size, ReadMode::ToEnd);
  for (const SourceLine& l : f.lines) {
    const passcx::AddressLine p = passcx::readAddressLine(l.text);
    for (const auto& [name, value] : p.partyFields)
      if (value.isText() && !foreignByte(value.textCopy()).empty()) std::abort();
    const bremutal::AddressLine b = bremutal::readAddressLine(l.text);
    if (!foreignByte(b.name).empty() || !foreignByte(b.vatNumber).empty()) std::abort();
    std::string problem;
    if (!holpenParty(l.text, problem) && problem.empty()) std::abort();
  }
  return 0;
}
