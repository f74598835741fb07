// Signed envelopes read with libcrypto's CMS reader.
#include "books/einvoice/signed_envelope.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <memory>

#include "books/einvoice/base64.h"
#include "platform/core/text.h"
#include "vorlan/forms/msgbox.h"

namespace kob::einvoice {
namespace {

std::optional<std::string> cmsContent(std::string_view der) {
  if (der.empty() || der.size() > 64u * 1024u * 1024u) return std::nullopt;
  std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(der.data(), static_cast<int>(der.size())), BIO_free);
  if (!in) return std::nullopt;
  std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(d2i_CMS_bio(in.get(), nullptr),
                                                                        CMS_ContentInfo_free);
  ERR_clear_error();
  if (!cms) return std::nullopt;
  ASN1_OCTET_STRING** content = CMS_get0_content(cms.get());
  if (!content || !*content) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(*content)),
                     static_cast<size_t>(ASN1_STRING_length(*content)));
}

size_t findNoCase(std::string_view hay, std::string_view needle, size_t from = 0) {
  const std::string h = lowerAscii(hay), n = lowerAscii(needle);
  return h.find(n, from);
}

// The invoice from the opening of its root to the closing tag of the root.
std::optional<std::string> cutInvoice(std::string_view text) {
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

std::optional<std::string> SignedEnvelope::content(std::string_view bytes) {
  if (std::optional<std::string> c = cmsContent(bytes)) return c;
  if (std::optional<std::string> raw = Base64::decode(bytes)) return cmsContent(*raw);
  return std::nullopt;
}

std::optional<std::string> SignedEnvelope::invoiceXml(std::string_view bytes) {
  if (std::optional<std::string> inner = content(bytes)) return cutInvoice(*inner);
  return cutInvoice(bytes);
}

void registerSignedEnvelopeFunctions(Runtime& rt) { rt.functions().add("P7MTOXML", fnP7mToXml); }

}  // namespace kob::einvoice
