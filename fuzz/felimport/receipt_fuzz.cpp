// Fuzzes the reading of the exchange system's receipts and metadata files:
// any bytes give a metadata record or nothing, never a fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "books/einvoice/xml_document.h"
#include "books/felimport/metadata_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)felimport::MetadataFile::parse(text);
  (void)felimport::MetadataFile::comparisonName(std::string(text.substr(0, 80)));
  einvoice::XmlDocument doc;
  std::string problem;
  if (doc.parse(text, problem)) (void)doc.first("IdentificativoSdI");
  return 0;
}
