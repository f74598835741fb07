// Facts of a received invoice.
#include "books/felimport/invoice_facts.h"

#include "books/einvoice/xml_paths.h"
#include "books/invoices/received_invoice.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::felimport {

// Maps the text byte by byte, so the result has the same length as the input. Bytes outside the
// ranges tested, digits and punctuation included, stay unchanged.
std::string upperText(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) ch = static_cast<char>(c - 0x20);
    else if (c == 0x9A || c == 0x9C || c == 0x9E) ch = static_cast<char>(c - 0x10);
    else if (c == 0xFF) ch = static_cast<char>(0x9F);
  }
  return out;
}

std::string InvoiceFacts::text(const char* path, xml::Node from) const {
  // A missing element is treated like an empty one, and the result is trimmed either way.
  return trimmed(einvoice::textAt(doc_, path, from).value_or(""));
}

double InvoiceFacts::number(const char* path, xml::Node from) const {
  const std::string t = text(path, from);
  // An empty or missing text gives 0 without being parsed.
  return t.empty() ? 0.0 : parseNumber(t);
}

std::vector<xml::Node> InvoiceFacts::bodies() const { return invoices::ReceivedInvoice::bodies(doc_); }

bool InvoiceFacts::simplified() const { return invoices::ReceivedInvoice::simplified(doc_); }

std::string InvoiceFacts::buyerVat() const {
  // Simplified invoices keep the buyer's identifiers under IdentificativiFiscali, ordinary ones
  // under DatiAnagrafici.
  return simplified() ? text("CessionarioCommittente/IdentificativiFiscali/IdFiscaleIVA/IdCodice")
                      : text("CessionarioCommittente/DatiAnagrafici/IdFiscaleIVA/IdCodice");
}

std::string InvoiceFacts::buyerFiscalCode() const {
  return simplified() ? text("CessionarioCommittente/IdentificativiFiscali/CodiceFiscale")
                      : text("CessionarioCommittente/DatiAnagrafici/CodiceFiscale");
}

xml::Node InvoiceFacts::supplier() const { return doc_.first("CedentePrestatore"); }

std::string InvoiceFacts::supplierName() const {
  xml::Node s = supplier();
  // A simplified invoice keeps the name fields directly under the supplier.
  std::string name = simplified() ? text("Denominazione", s) : text("DatiAnagrafici/Anagrafica/Denominazione", s);
  if (name.empty()) {
    const char* base = simplified() ? "" : "DatiAnagrafici/Anagrafica/";
    const std::string first = text((std::string(base) + "Nome").c_str(), s);
    const std::string last = text((std::string(base) + "Cognome").c_str(), s);
    // Trimming the joined name leaves no stray space when only one of Nome and Cognome is present;
    // when both are missing, the name is "".
    name = trimmed(first + " " + last);
  }
  return upperText(name);
}

std::string InvoiceFacts::supplierVat() const {
  xml::Node s = supplier();
  // Looks for the VAT number first under DatiAnagrafici (the ordinary layout), then directly under
  // the supplier.
  std::string vat = text("DatiAnagrafici/IdFiscaleIVA/IdCodice", s);
  return vat.empty() ? text("IdFiscaleIVA/IdCodice", s) : vat;
}

Date InvoiceFacts::date(xml::Node body) const {
  // A missing or unparsable date gives an empty Date.
  return einvoice::xsDate(text("DatiGenerali/DatiGeneraliDocumento/Data", body)).value_or(Date());
}

std::string InvoiceFacts::number(xml::Node body) const {
  return text("DatiGenerali/DatiGeneraliDocumento/Numero", body);
}

std::string InvoiceFacts::type(xml::Node body) const {
  return text("DatiGenerali/DatiGeneraliDocumento/TipoDocumento", body);
}

double InvoiceFacts::total(xml::Node body) const {
  // A stated total wins whenever its text is present, even when it is zero.
  if (!text("DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento", body).empty())
    return number("DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento", body);
  double sum = 0;
  xml::Node goods = doc_.first("DatiBeniServizi", body);
  for (xml::Node n = goods.first_child(); n; n = n.next_sibling())
    if (std::string_view(n.name()) == "DatiRiepilogo")
      sum += number("ImponibileImporto", n) + number("Imposta", n);
  if (simplified())
    for (xml::Node n = body.first_child(); n; n = n.next_sibling())
      if (std::string_view(n.name()) == "DatiBeniServizi") sum += number("Importo", n);
  return roundHalfAway(sum, 2);
}

}  // namespace kob::felimport
