// SignedEnvelope: the invoice inside a signed file (.p7m, CMS/PKCS#7
// SignedData with the content attached). The envelope is taken apart by
// libcrypto's CMS reader, whatever its encoding: DER, BER with the content
// split into chunks, or either of them saved as base64 text. The signature
// is verified over the content (CMS_verify): an envelope whose signature
// does not verify is not signed and gives no content; one that verifies is
// "verified" when its signer's certificate leads, for the purpose of a
// signature, to a certificate of the file (or folder) named by the setting
// FELCERTIFICATI, and "untrusted" otherwise (the system's store is never
// used), for the caller to ask the user, naming the signer: its common name
// in the program's code page, on one line (FileNames::shown).
//
// A signature taken after the question is marked in the register entry's
// description (kUnverifiedSignature), and the register shows it.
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

struct Signature {
  enum class State { NotEnvelope, Invalid, Untrusted, Verified };
  State state = State::NotEnvelope;
  std::string signer;   // the signer certificate's subject (its common name when it has one), as shown
  std::string content;  // what was signed (Untrusted, Verified)
  bool signedContent() const { return state == State::Untrusted || state == State::Verified; }
};

class SignedEnvelope {
 public:
  // The envelope (binary or base64) verified; `trustFile` names the only
  // certificates (PEM file, or folder of hashed names) trusted.
  static Signature verify(std::string_view bytes, const std::string& trustFile = "");
  // The certificate file of the setting FELCERTIFICATI ("" when unset).
  static std::string trustFile(Runtime& rt);
  // Whether `signedBytes` hold, under a signature that verifies, the
  // invoice `storedXml`: the same bytes, or the same document once both are
  // written in canonical form.
  static bool holdsInvoice(std::string_view signedBytes, std::string_view storedXml);
  // The question for a signature that verifies under a certificate the
  // system does not trust, naming the file and the signer: true to take it.
  static bool acceptUntrusted(Runtime& rt, const std::string& name, const std::string& signer);
  // The content of a CMS envelope (binary or base64) whose signature
  // verifies; nothing when the bytes are not one or it does not verify.
  static std::optional<std::string> content(std::string_view bytes);
  static bool isSigned(std::string_view bytes) { return content(bytes).has_value(); }
  // The invoice XML of a signed or plain file; nothing when none is found
  // or the envelope's signature does not verify.
  static std::optional<std::string> invoiceXml(std::string_view bytes);
};

inline constexpr const char* kNoXmlInEnvelope = "Impossibile estrarre il file in formato XML\ndal file firmato.";
inline constexpr const char* kUnverifiedSignature = "Firma non verificata";

// The SHA-256 of `bytes` in hexadecimal, lower case (the hash the exchange
// system's metadata file carries for the file it delivered).
std::string sha256Hex(std::string_view bytes);

void registerSignedEnvelopeFunctions(Runtime& rt);

}  // namespace kob::einvoice
