// Signed envelopes read with libcrypto's CMS reader.
#include "books/einvoice/signed_envelope.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>

#include <filesystem>
#include <memory>

#include "books/einvoice/base64.h"
#include "books/einvoice/file_names.h"
#include "books/einvoice/xml_document.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::einvoice {
namespace {

using Cms = std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// Input above 64 MiB, like empty input, is never parsed and counts as no envelope.
constexpr size_t kMaxEnvelope = 64u * 1024u * 1024u;

// Parses DER and accepts only signed-data CMS. The error queue is cleared, so a failed parse
// leaves no errors behind for later libcrypto calls.
Cms readCms(std::string_view der) {
  Cms none(nullptr, CMS_ContentInfo_free);
  if (der.empty() || der.size() > kMaxEnvelope) return none;
  Bio in(BIO_new_mem_buf(der.data(), static_cast<int>(der.size())), BIO_free);
  if (!in) return none;
  Cms cms(d2i_CMS_bio(in.get(), nullptr), CMS_ContentInfo_free);
  ERR_clear_error();
  if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) return none;
  return cms;
}

// One entry of a certificate's name as UTF-8, whatever string type holds it.
std::string entryText(X509_NAME_ENTRY* entry) {
  // ASN1_STRING_to_UTF8 allocates the buffer and returns its length, or a negative number on
  // failure. The buffer is freed in every case.
  unsigned char* utf8 = nullptr;
  const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
  std::string text = n > 0 && utf8 ? std::string(reinterpret_cast<const char*>(utf8), static_cast<size_t>(n)) : "";
  OPENSSL_free(utf8);
  return text;
}

// The subject of the first signer's certificate: its common name, else the
// whole subject, as the program shows it.
std::string signerOf(CMS_ContentInfo* cms) {
  // CMS_get0_signers returns a new stack, freed below, and only its first certificate is used.
  // Without a common name, the subject is printed in RFC 2253 form with bytes above 0x7F left
  // unescaped, so UTF-8 passes through. The name then goes through FileNames::shown.
  STACK_OF(X509)* signers = CMS_get0_signers(cms);
  std::string name;
  if (signers && sk_X509_num(signers) > 0) {
    X509_NAME* subject = X509_get_subject_name(sk_X509_value(signers, 0));
    const int at = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (at >= 0) {
      name = entryText(X509_NAME_get_entry(subject, at));
    } else if (Bio out{BIO_new(BIO_s_mem()), BIO_free}) {
      X509_NAME_print_ex(out.get(), subject, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
      char* data = nullptr;
      const long n = BIO_get_mem_data(out.get(), &data);
      if (data && n > 0) name.assign(data, static_cast<size_t>(n));
    }
  }
  sk_X509_free(signers);
  return FileNames::shown(name);
}

// Whether the signer's certificate leads to one of the certificates of the
// setting FELCERTIFICATI (a file, or a folder of certificate files), for
// the purpose of a signature. Nothing else is trusted: not the system's
// store, not a certificate good for some other purpose.
bool trusted(CMS_ContentInfo* cms, const std::string& trustFile) {
  // An empty setting means no signature ever reaches Verified. The setting is loaded as a
  // certificate folder when it is a directory, otherwise as one file. The store then requires the
  // S/MIME signing purpose and email trust. This second CMS_verify checks the chain and writes the
  // content to a null sink, since verifyDer already has it.
  if (trustFile.empty()) return false;
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), X509_STORE_free);
  if (!store) return false;
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(trustFile, ec);
  const int loaded = folder ? X509_STORE_load_locations(store.get(), nullptr, trustFile.c_str())
                            : X509_STORE_load_locations(store.get(), trustFile.c_str(), nullptr);
  if (loaded != 1 || !X509_STORE_set_purpose(store.get(), X509_PURPOSE_SMIME_SIGN) ||
      !X509_STORE_set_trust(store.get(), X509_TRUST_EMAIL)) {
    ERR_clear_error();
    return false;
  }
  Bio sink(BIO_new(BIO_s_null()), BIO_free);
  const bool ok = CMS_verify(cms, nullptr, store.get(), nullptr, sink.get(), CMS_BINARY) == 1;
  ERR_clear_error();
  return ok;
}

// `s` keeps its initial state when the bytes are no signed CMS. It becomes Invalid when there is
// no embedded content or the signature fails, then Untrusted or Verified. The first CMS_verify
// skips the certificate chain and only checks the signature and collects the content. signerOf
// runs after it because the signer certificates are known only after a successful verify.
Signature verifyDer(std::string_view der, const std::string& trustFile) {
  Signature s;
  Cms cms = readCms(der);
  if (!cms) return s;
  s.state = Signature::State::Invalid;
  ASN1_OCTET_STRING** content = CMS_get0_content(cms.get());
  if (!content || !*content) return s;
  Bio out(BIO_new(BIO_s_mem()), BIO_free);
  if (!out) return s;
  const int ok = CMS_verify(cms.get(), nullptr, nullptr, nullptr, out.get(), CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY);
  ERR_clear_error();
  if (ok != 1) return s;
  char* data = nullptr;
  const long n = BIO_get_mem_data(out.get(), &data);
  // BIO_get_mem_data gives the buffer and its length, and the content is copied before the BIO is
  // freed.
  s.content.assign(data ? data : "", n > 0 ? static_cast<size_t>(n) : 0);
  s.signer = signerOf(cms.get());
  s.state = trusted(cms.get(), trustFile) ? Signature::State::Verified : Signature::State::Untrusted;
  return s;
}

// The document in canonical XML (C14N 1.0, comments left out); nothing when
// it is not a document the program reads.
std::optional<std::string> canonical(std::string_view xml) {
  // The program's own parser must accept the text first. libxml2 then parses it without network
  // access or error output and dumps C14N 1.0 without comments, so two spellings of the same
  // document compare equal.
  XmlDocument check;
  std::string problem;
  if (!check.parse(xml, problem)) return std::nullopt;
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                                                  XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!doc) return std::nullopt;
  xmlChar* out = nullptr;
  const int n = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &out);
  if (n < 0 || !out) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(out), static_cast<size_t>(n));
  xmlFree(out);
  return text;
}

// Lower-cases both texts in full. The positions fit the original only because ASCII lowering keeps
// the length.
size_t findNoCase(std::string_view hay, std::string_view needle, size_t from = 0) {
  const std::string h = lowerAscii(hay), n = lowerAscii(needle);
  return h.find(n, from);
}

// The invoice from the opening of its root to the closing tag of the root.
std::optional<std::string> cutInvoice(std::string_view text) {
  // Starts at the XML declaration, found ignoring case, or else at the "<" before the first
  // mention of the root name. It ends after the last "FatturaElettronica>", which also matches a
  // prefixed closing tag. The simplified invoice's name is tried only when the ordinary one is
  // absent. Bytes before and after, such as the envelope's, are dropped.
  size_t start = findNoCase(text, "<?xml");
  if (start == std::string_view::npos) {
    const size_t name = findNoCase(text, "FatturaElettronica");
    if (name == std::string_view::npos) return std::nullopt;
    start = text.rfind('<', name);
    if (start == std::string_view::npos) return std::nullopt;
  }
  std::string_view rest = text.substr(start);
  size_t end = rest.rfind("FatturaElettronica>");
  size_t tail = std::string_view("FatturaElettronica>").size();
  if (end == std::string_view::npos) {
    end = rest.rfind("FatturaElettronicaSemplificata>");
    tail = std::string_view("FatturaElettronicaSemplificata>").size();
  }
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, end + tail));
}

// A non-text argument is treated as empty bytes, which yields no invoice and shows the message.
Value fnP7mToXml(Runtime& rt, Args& a) {
  const std::string data = a[0].isText() ? a[0].textCopy() : std::string();
  std::optional<std::string> xml = SignedEnvelope::invoiceXml(data);
  if (!xml) {
    forms::msgStop(rt, kNoXmlInEnvelope, "ERRORE");
    return Value::text("");
  }
  return Value::text(*xml);
}

}  // namespace

// Reads the bytes as DER first, and only when they are no envelope as base64 text, so both binary
// and base64 .p7m files are accepted. Text that decodes from base64 but is no envelope gives the
// second attempt's state.
Signature SignedEnvelope::verify(std::string_view bytes, const std::string& trustFile) {
  Signature s = verifyDer(bytes, trustFile);
  if (s.state != Signature::State::NotEnvelope) return s;
  if (std::optional<std::string> raw = Base64::decode(bytes)) return verifyDer(*raw, trustFile);
  return s;
}

// Reads FELCERTIFICATI from the other settings. A missing or non-text setting gives "", which
// verification takes as no certificates.
std::string SignedEnvelope::trustFile(Runtime& rt) {
  const auto& others = rt.settings().others;
  auto it = others.find("FELCERTIFICATI");
  return it != others.end() && it->second.isText() ? trimmed(it->second.textCopy()) : std::string();
}

// Returns the user's answer to a No/Yes question. The file name goes through shown, which converts
// it from UTF-8, while the signer only goes through oneLine, since signerOf already converted it.
bool SignedEnvelope::acceptUntrusted(Runtime& rt, const std::string& name, const std::string& signer) {
  // The signer is shown as the certificate gives it, on its own line and in
  // quotes, so that nothing it holds reads as the program's own words.
  const std::string shown = FileNames::oneLine(signer);
  return forms::msgNoYes(rt,
                         "Il file " + FileNames::shown(name) + " \xE8 firmato da\n\"" +
                             (shown.empty() ? std::string("(firmatario ignoto)") : shown) + "\"" +
                             "\nma il certificato del firmatario non \xE8 riconosciuto come attendibile.\n\n"
                             "Acquisire comunque la fattura (firma non verificata)?",
                         "ATTENZIONE: FIRMA NON VERIFICATA");
}

// Moves the content out of the Signature rather than copying it; it returns nothing when
// signedContent() is false.
std::optional<std::string> SignedEnvelope::content(std::string_view bytes) {
  Signature s = verify(bytes);
  if (!s.signedContent()) return std::nullopt;
  return std::move(s.content);
}

// Signed content is cut to the invoice. An envelope whose signature fails gives nothing instead of
// falling back. Anything else, such as plain XML, is cut from the bytes themselves.
std::optional<std::string> SignedEnvelope::invoiceXml(std::string_view bytes) {
  const Signature s = verify(bytes);
  if (s.signedContent()) return cutInvoice(s.content);
  if (s.state == Signature::State::Invalid) return std::nullopt;
  return cutInvoice(bytes);
}

// True when the signed file's invoice equals the stored XML's invoice, byte for byte or else after
// both are put in canonical form. It is false when either side has no invoice or isSigned rejects
// the signed bytes.
bool SignedEnvelope::holdsInvoice(std::string_view signedBytes, std::string_view storedXml) {
  std::optional<std::string> inside = invoiceXml(signedBytes);
  if (!inside || !isSigned(signedBytes)) return false;
  std::optional<std::string> stored = cutInvoice(storedXml);
  if (!stored) return false;
  if (*inside == *stored) return true;
  std::optional<std::string> a = canonical(*inside), b = canonical(*stored);
  return a && b && *a == *b;
}

// Gives lower-case hex, two characters per digest byte with the high nibble first, so 64
// characters for SHA-256, or "" when the digest fails.
std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr) != 1) return "";
  static const char* const hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 0xF]);
  }
  return out;
}

// P7MTOXML is the one script name this file adds to the runtime.
void registerSignedEnvelopeFunctions(Runtime& rt) { rt.functions().add("P7MTOXML", fnP7mToXml); }

}  // namespace kob::einvoice
