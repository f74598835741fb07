// XMLESTRAIALLEGATO(oDoc): the first attachment of an e-invoice written to the
// company's "allegati/" working folder and handed to the attachment viewer.
// The name is the document's NomeAttachment reduced to its base name (no
// folder, no "..", blanks turned into "_"), with FormatoAttachment as its
// extension when it has none; the file is written without execute
// permission. It is opened only through the registered viewer (VIEWALLEGATO,
// which keeps the allow-list of types that may be opened); until that exists
// the user is told where the file was saved.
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
  // Writes the first attachment; its path, or "" with `problem` in Italian.
  static std::string extract(Runtime& rt, const XmlDocument& doc, std::string& problem);
};

void registerAttachmentFunctions(Runtime& rt);

}  // namespace kob::einvoice
