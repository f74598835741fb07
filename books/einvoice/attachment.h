// XMLESTRAIALLEGATO(oDoc): the first attachment of an e-invoice written to the
// company's "allegati/" working folder and, once the user has been told what
// it is (name, kind, size) and agrees, opened with the desktop's program
// (the desktop opener, an argument vector, never a shell).
// The name is the document's NomeAttachment reduced to its base name (no
// folder, no "..", blanks turned into "_"), with FormatoAttachment as its
// extension when it has none; the file is written without execute
// permission.
#pragma once

#include <optional>
#include <string>

#include "books/einvoice/xml_document.h"
#include "platform/lang/runtime.h"

namespace kob::einvoice {

inline constexpr const char* kNoAttachments = "La fattura elettronica\nnon contiene allegati";

class Attachment {
 public:
  // The file name the first attachment gets; nothing when there is none.
  static std::optional<std::string> fileName(const XmlDocument& doc);
  // Writes the first attachment; its path (and its size in `size`), or ""
  // with `problem` in Italian.
  static std::string extract(Runtime& rt, const XmlDocument& doc, std::string& problem, size_t* size = nullptr);
};

void registerAttachmentFunctions(Runtime& rt);

}  // namespace kob::einvoice
