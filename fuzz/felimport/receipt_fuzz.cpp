// Fuzzes the reading of the exchange system's receipts and metadata files:
// the bytes are read back through the bounded reader every received file goes
// through, then any bytes give a metadata record or nothing, never a fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "books/einvoice/xml_document.h"
#include "books/felimport/metadata_file.h"
#include "platform/files/bounded_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  static files::FileSystem fs;
  std::error_code ec;
  if (!fs.writeAll("mem:ricevute/IT01234567890_00042_RC_001.xml",
                   std::string_view(reinterpret_cast<const char*>(data), size), ec))
    std::abort();
  const files::BoundedRead read =
      files::readBounded(fs, "mem:ricevute/IT01234567890_00042_RC_001.xml", einvoice::XmlDocument::kMaxFileBytes);
  if (!read.ok() || read.bytes->size() != size) std::abort();
  const std::string_view text(*read.bytes);
  (void)felimport::MetadataFile::parse(text);
  (void)felimport::MetadataFile::comparisonName(std::string(text.substr(0, 80)));
  einvoice::XmlDocument doc;
  std::string problem;
  if (doc.parse(text, problem)) (void)doc.first("IdentificativoSdI");
  return 0;
}
