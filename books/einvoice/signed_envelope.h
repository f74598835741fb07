// SignedEnvelope: the invoice inside a signed file (.p7m, CMS/PKCS#7
// SignedData with the content attached). The envelope is taken apart by
// libcrypto's CMS reader, whatever its encoding: DER, BER with the content
// split into chunks, or either of them saved as base64 text. No signature
// is verified here; "signed" means "libcrypto reads it as CMS".
//
// P7MTOXML(cData): the FatturaPA XML carried by the envelope, cut after the
// closing tag of its root; a plain (unsigned) invoice, with or without an
// XML declaration, is returned as it stands from the start of its root;
// otherwise "" after "Impossibile estrarre il file in formato XML\ndal file
// firmato.".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::einvoice {

class SignedEnvelope {
 public:
  // The content of a CMS envelope (binary or base64); nothing when the bytes
  // are not one.
  static std::optional<std::string> content(std::string_view bytes);
  static bool isSigned(std::string_view bytes) { return content(bytes).has_value(); }
  // The invoice XML of a signed or plain file; nothing when none is found.
  static std::optional<std::string> invoiceXml(std::string_view bytes);
};

inline constexpr const char* kNoXmlInEnvelope = "Impossibile estrarre il file in formato XML\ndal file firmato.";

void registerSignedEnvelopeFunctions(Runtime& rt);

}  // namespace kob::einvoice
