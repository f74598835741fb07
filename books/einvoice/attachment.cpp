// The first attachment of an e-invoice written to a file.
#include "books/einvoice/attachment.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include "books/einvoice/einvoice_names.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/work_folders.h"
#include "books/einvoice/xml_paths.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/os/desktop.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::einvoice {
namespace {

std::optional<std::string> decodeAttachment(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
  // Whitespace is dropped first, and the remaining length must be a multiple of 4 before
  // EVP_DecodeBlock is called.
  if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
  std::string out(clean.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as output bytes, so one or two trailing '=' are subtracted. For
  // example, "QQ==" gives n = 3, minus 2, which leaves 1 byte.
  size_t pad = (clean.back() == '=') + (clean[clean.size() - 2] == '=');
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

// What the attachment is, said before it is opened.
std::string described(const XmlDocument& doc, const std::string& path, size_t size) {
  xml::Node format = doc.first("FormatoAttachment", doc.first("Allegati"));
  std::string kind = format ? trimmed(decodeText(elementText(format))) : std::string();
  const std::string name = FileNames::baseName(path);
  // When FormatoAttachment is missing or blank, the kind falls back to the upper-cased extension
  // of the name; "fattura.pdf" gives "PDF".
  if (kind.empty() && name.rfind('.') != std::string::npos) kind = upperAscii(name.substr(name.rfind('.') + 1));
  return "Allegato della fattura elettronica\n\nNome: " + name + "\nTipo: " + (kind.empty() ? "non indicato" : kind) +
         "\nDimensione: " + std::to_string(size) + " byte\n\nAprire l'allegato con il programma del sistema?";
}

Value fnXmlEstraiAllegato(Runtime& rt, Args& a) {
  XmlDocument* doc = XmlDocument::of(a[0]);
  if (!doc || !doc->first("Allegati")) {
    forms::msgInfo(rt, kNoAttachments, "ATTENZIONE");
    return Value::logical(false);
  }
  std::string problem;
  size_t size = 0;
  const std::string path = Attachment::extract(rt, *doc, problem, &size);
  if (path.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return Value::logical(false);
  }
  // Answering No returns false like a failure but shows nothing, and the written file stays in the
  // folder.
  if (!forms::msgYesNo(rt, described(*doc, path, size), "ALLEGATO")) return Value::logical(false);
  std::string why;
  if (!rt.service<os::Desktop>().open(rt.service<files::FileSystem>().onDisk(path), why)) {
    forms::msgStop(rt, "Impossibile aprire l'allegato\n" + path + "\n" + why, "ERRORE");
    return Value::logical(false);
  }
  return Value::logical(true);
}

}  // namespace

std::optional<std::string> Attachment::fileName(const XmlDocument& doc) {
  xml::Node all = doc.first("Allegati");
  if (!all) return std::nullopt;
  std::string name = FileNames::baseName(decodeText(elementText(doc.first("NomeAttachment", all))));
  for (char& c : name)
    if (c == ' ') c = '_';
  if (name.empty()) name = "allegato";
  xml::Node format = doc.first("FormatoAttachment", all);
  // The format adds an extension, lower-cased, only when the name has no dot: "fattura" with
  // format PDF gives "fattura.pdf".
  if (format && name.find('.') == std::string::npos) {
    std::string ext = FileNames::baseName(trimmed(decodeText(elementText(format))));
    if (!ext.empty()) name += "." + lowerAscii(ext);
  }
  return name;
}

std::string Attachment::extract(Runtime& rt, const XmlDocument& doc, std::string& problem, size_t* size) {
  std::optional<std::string> name = fileName(doc);
  xml::Node all = doc.first("Allegati");
  xml::Node data = all ? doc.first("Attachment", all) : xml::Node();
  std::optional<std::string> bytes = data ? decodeAttachment(elementText(data)) : std::nullopt;
  // A missing Allegati, a missing Attachment element and text that does not decode all get the
  // same message.
  if (!name || !bytes) {
    problem = "L'allegato della fattura elettronica non \xE8 leggibile.";
    return "";
  }
  const std::string folder = WorkFolders(rt).ensure("allegati/", problem);
  // On failure, ensure leaves its reason in problem.
  if (folder.empty()) return "";
  const std::string path = folder + *name;
  std::error_code ec;
  if (!rt.service<files::FileSystem>().writeAll(path, *bytes, ec)) {
    problem = "Impossibile scrivere l'allegato " + path + ": " + ec.message();
    return "";
  }
  ::chmod(rt.service<files::FileSystem>().onDisk(path).c_str(), 0644);
  if (size) *size = bytes->size();
  return path;
}

void registerAttachmentFunctions(Runtime& rt) { rt.functions().add(names::kXmlEstraiAllegato, fnXmlEstraiAllegato); }

}  // namespace kob::einvoice
