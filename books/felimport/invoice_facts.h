// InvoiceFacts: what the import reads out of a received invoice (ordinary
// FatturaElettronica or simplified FatturaElettronicaSemplificata): its
// bodies, the parties' identifiers and names, and per body the date, the
// number, the document type and the total (ImportoTotaleDocumento; when the
// file leaves it out, the taxable amounts and taxes of its VAT summary, or
// the amounts of a simplified invoice). Texts come back decoded into the
// program's code page and trimmed; a missing element gives "" (or 0).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "platform/core/date.h"
#include "platform/xml/xml_tree.h"

namespace kob::felimport {

// A text of the program's code page in upper case, accented letters
// included ("München" -> "MÜNCHEN").
std::string upperText(std::string_view text);

class InvoiceFacts {
 public:
  explicit InvoiceFacts(const einvoice::XmlDocument& doc) : doc_(doc) {}

  std::vector<xml::Node> bodies() const;
  bool simplified() const;
  std::string buyerVat() const;
  std::string buyerFiscalCode() const;
  // Denominazione, or Nome + " " + Cognome; upper case.
  std::string supplierName() const;
  std::string supplierVat() const;
  xml::Node supplier() const;

  Date date(xml::Node body) const;
  std::string number(xml::Node body) const;
  std::string type(xml::Node body) const;
  double total(xml::Node body) const;

  // Text at a path below `from` (the whole document when empty).
  std::string text(const char* path, xml::Node from = {}) const;
  double number(const char* path, xml::Node from) const;

 private:
  const einvoice::XmlDocument& doc_;
};

}  // namespace kob::felimport
