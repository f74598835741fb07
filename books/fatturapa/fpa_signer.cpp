// Signing through the configured command, the PIN on standard input.
#include "books/fatturapa/fpa_signer.h"

#include <sstream>

#include "books/einvoice/fel_register.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_document.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/bounded_read.h"
#include "platform/os/process.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::fatturapa {

namespace {

// Searching resumes after the inserted text, so a replacement that contains the mark is not
// replaced again. Example: "{file}.x" with "a.txt" gives "a.txt.x".
std::string replaced(std::string word, std::string_view mark, const std::string& by) {
  for (size_t at = word.find(mark); at != std::string::npos; at = word.find(mark, at + by.size()))
    word.replace(at, mark.size(), by);
  return word;
}

// Everything before the last '/', or "." for a bare file name, so "inv.xml" is signed in the
// current folder.
std::string folderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

}  // namespace

// Splits the setting on whitespace, then substitutes in each word. A path with blanks therefore
// stays one argument. Example: "signer -in {file} -out {dir}" with "/d/a.xml" gives signer, -in,
// /d/a.xml, -out, /d.
std::vector<std::string> FpaSigner::command(std::string_view setting, const std::string& file,
                                            const std::string& dir) {
  std::vector<std::string> argv;
  std::istringstream words{std::string(setting)};
  for (std::string w; words >> w;) argv.push_back(replaced(replaced(w, "{file}", file), "{dir}", dir));
  return argv;
}

std::optional<std::string> FpaSigner::sign(Runtime& rt, const std::string& file, std::string_view pin,
                                           std::string& problem) {
  const auto it = rt.settings().others.find(kSetting);
  // A setting that is missing or not text counts as blank.
  const std::string setting = it != rt.settings().others.end() && it->second.isText() ? it->second.textCopy() : "";
  if (trimmed(setting).empty()) {
    problem = "Comando di firma non configurato (impostazione FIRMACMD)";
    return std::nullopt;
  }
  const std::string dir = folderOf(file);
  files::FileSystem& fs = rt.service<files::FileSystem>();
  const std::string signedPath = file + ".p7m";
  std::error_code ec;
  // Any .p7m left by an earlier signing is erased first, so it cannot be read back as this
  // command's output.
  if (!fs.eraseIfPresent(signedPath, ec)) {
    problem = "Impossibile sostituire il file firmato " + signedPath + ": " + ec.message();
    return std::nullopt;
  }
  std::string error;
  if (!os::runProgramWithInput(command(setting, file, dir), pin, dir, error)) {
    problem = "Firma del file non riuscita:\n" + error;
    return std::nullopt;
  }
  // The read is capped at the XML size limit. The bytes must look like a signed envelope before
  // they are returned.
  files::BoundedRead read = files::readBounded(fs, signedPath, einvoice::XmlDocument::kMaxFileBytes);
  if (!read.ok()) {
    problem = "Archiviazione file firmato non riuscita:\n" + read.reason;
    return std::nullopt;
  }
  if (!einvoice::SignedEnvelope::isSigned(*read.bytes)) {
    problem = "Archiviazione file firmato non riuscita";
    return std::nullopt;
  }
  return std::move(read.bytes);
}

common::Outcome FpaSigner::store(Runtime& rt, const std::string& file, const std::string& signedBytes) {
  const std::string name = upperAscii(einvoice::FileNames::baseName(file));
  // The register record is found by the upper-case base name and type "V". FILEXML then gets the
  // compressed signed bytes, and NOMEFILE the name with ".P7M".
  if (!einvoice::FelRegister::seekNameAndType(rt, name, "V", false))
    return common::Outcome::refused("Archiviazione file firmato non riuscita");
  dbf::WorkArea& fel = *rt.service<dbf::WorkAreas>().find("fel");
  data::Document doc;
  doc.replace("fel", fel.recno(),
              {{"FILEXML", Value::text(einvoice::StoredMemo::compress(signedBytes))},
               {"NOMEFILE", Value::text(name + ".P7M")}});
  common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  // A write that fails without a message gets a generic one.
  if (!out.ok() && out.message.empty()) out.message = "Archiviazione file firmato non riuscita";
  return out;
}

void registerFpaSigner(Runtime& rt) {
  rt.functions().add("FELSIGN", [](Runtime& rt, Args& a) {
    // Arguments that are missing or not text become empty. An empty PIN still goes to the
    // command's input.
    const std::string file = a.size() > 0 && a[0].isText() ? a[0].textCopy() : std::string();
    const std::string pin = a.size() > 1 && a[1].isText() ? a[1].textCopy() : std::string();
    std::string problem;
    std::optional<std::string> bytes = FpaSigner::sign(rt, file, pin, problem);
    if (!bytes) {
      forms::msgExclamation(rt, problem);
      return Value::logical(false);
    }
    const common::Outcome stored = FpaSigner::store(rt, file, *bytes);
    // A signing problem is always shown; a store outcome's message only when untold() holds.
    if (stored.untold()) forms::msgExclamation(rt, stored.message);
    return Value::logical(stored.ok());
  });
}

}  // namespace kob::fatturapa
