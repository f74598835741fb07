// Fuzzes the metadata file beside a received invoice as the import reads it:
// the bytes lie in the folder beside an invoice, are read through the
// bounded reader and parsed, and the folder is searched for the metadata file
// of the invoice; whatever the bytes, the reading gives what parsing them
// directly gives, and nothing faults.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "books/einvoice/xml_document.h"
#include "books/felimport/metadata_file.h"
#include "platform/files/filesystem.h"

namespace {

bool same(const std::optional<kob::felimport::Metadata>& a, const std::optional<kob::felimport::Metadata>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->form == b->form && a->sdiId == b->sdiId && a->fileName == b->fileName && a->accepted == b->accepted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kob;
  static Runtime rt;
  const std::string folder = "mem:ricevute/";
  const std::string invoice = folder + "IT01234567890_FPR03.xml", meta = folder + "IT01234567890_FPR03_MT_001.xml";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  if (!fs.writeAll(invoice, "<a/>", ec) || !fs.writeAll(meta, bytes, ec)) std::abort();
  std::string problem;
  const std::optional<std::string> read = einvoice::XmlDocument::readFile(rt, meta, problem);
  if (!read || *read != bytes) std::abort();
  if (!same(felimport::MetadataFile::parse(*read), felimport::MetadataFile::parse(bytes))) std::abort();
  const std::string found = felimport::MetadataFile::find(rt, invoice);
  if (!found.empty() && found != meta) std::abort();
  (void)felimport::MetadataIndex(rt, folder).find("IT01234567890_FPR03.xml");
  return 0;
}
