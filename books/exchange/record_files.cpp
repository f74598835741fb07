// Writing the stored documents of register records to folders.
#include "books/exchange/record_files.h"

#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/work_folders.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"

namespace kob::exchange {

namespace {

// Case-insensitive test for ".p7m"; a name shorter than four characters never matches.
bool endsP7m(std::string_view name) { return name.size() >= 4 && upperAscii(name.substr(name.size() - 4)) == ".P7M"; }

}  // namespace

// "IT01_00042.xml.p7m" becomes "IT01_00042.xml"; a name without the ending comes back unchanged.
std::string RecordFiles::withoutP7m(std::string_view name) {
  return std::string(endsP7m(name) ? name.substr(0, name.size() - 4) : name);
}

// The ending is added only when it is absent in any case: "a.xml.p7m" is returned as is, and
// "a.xml" becomes "a.xml.P7M".
std::string RecordFiles::withP7m(std::string_view name) {
  return endsP7m(name) ? std::string(name) : std::string(name) + ".P7M";
}

std::string RecordFiles::storedName() const { return einvoice::FileNames::baseName(fel_.text("NOMEFILE")); }

std::optional<std::string> RecordFiles::write(const std::string& folder, std::string name, bool upper,
                                              std::string_view bytes, std::string& problem) {
  // The name is reduced again here, so any folder part a caller passes is dropped. The folder is
  // joined by plain concatenation, so it has to end with a separator.
  name = einvoice::FileNames::baseName(name);
  if (name.empty()) {
    problem = "Nome del file della fattura elettronica non presente in archivio";
    return std::nullopt;
  }
  if (upper) name = upperAscii(name);
  const std::string path = folder + name;
  std::error_code ec;
  // On failure `problem` names the full path and gives the Italian text of the error code.
  if (!rt_.service<files::FileSystem>().writeAll(path, bytes, ec)) {
    problem = "Impossibile scrivere il file " + path + ": " + files::italianMessage(ec);
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> RecordFiles::signedFile(const std::string& folder, bool upper, std::string& problem) {
  const std::optional<std::string> stored = einvoice::FelRegister::storedFile(fel_);
  // Refused when there is no stored file or it is not a signed envelope; the envelope bytes are
  // written exactly as stored.
  if (!stored || !einvoice::SignedEnvelope::isSigned(*stored)) {
    problem = kNoSignedStored;
    return std::nullopt;
  }
  return write(folder, withP7m(storedName()), upper, *stored, problem);
}

std::optional<std::string> RecordFiles::xmlFile(const std::string& folder, bool upper, std::string& problem) {
  // The XML is fetched through the runtime, not read from fel_; an empty result counts as
  // unreadable.
  const std::string xml = einvoice::FelRegister::invoiceXml(rt_);
  if (xml.empty()) {
    problem = "Fattura elettronica non leggibile";
    return std::nullopt;
  }
  return write(folder, withoutP7m(storedName()), upper, xml, problem);
}

std::optional<std::string> RecordFiles::asStored(const std::string& folder, bool upper, std::string& problem) {
  const std::optional<std::string> stored = einvoice::FelRegister::storedFile(fel_);
  // A signed record makes signedFile() read the stored file again.
  if (stored && einvoice::SignedEnvelope::isSigned(*stored)) return signedFile(folder, upper, problem);
  return xmlFile(folder, upper, problem);
}

}  // namespace kob::exchange
