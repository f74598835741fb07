// NSO orders made by hand: a Standard Business Document around a UBL 2.1
// Order of the company 01234567890 from the office UFABCD, with the usual
// prefixes, with default namespaces, or with other prefixes.
#pragma once

#include <string>
#include <utility>

#include "books/einvoice/nso_order.h"

namespace kob::exchange::test {

// An order of the company 01234567890 from the office UFABCD, with the usual
// prefixes.
inline std::string prefixedOrder(const std::string& seller = "IT01234567890", const std::string& buyerId = "IT01879020517") {
  // The seller endpoint and the buyer's VAT id are parameters, so tests can build an order from
  // another seller, a seller without the IT prefix, or an empty CompanyID; everything else is
  // fixed, including the 1220.00 total.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<sh:StandardBusinessDocument xmlns:sh=\"http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader\">"
         "<sh:StandardBusinessDocumentHeader><sh:HeaderVersion>1.0</sh:HeaderVersion></sh:StandardBusinessDocumentHeader>"
         "<Order xmlns=\"" + einvoice::kUblOrderNs + "\" xmlns:cac=\"" + einvoice::kUblCacNs + "\" xmlns:cbc=\"" +
         einvoice::kUblCbcNs + "\">"
         "<cbc:CustomizationID>urn:fdc:peppol.eu:poacc:trns:order:3</cbc:CustomizationID>"
         "<cbc:ID>ORD-77</cbc:ID><cbc:IssueDate>2026-03-02</cbc:IssueDate><cbc:Note>FORNITURA CARTA</cbc:Note>"
         "<cac:OriginatorDocumentReference><cbc:ID>Z1234567890</cbc:ID></cac:OriginatorDocumentReference>"
         "<cac:BuyerCustomerParty><cac:Party><cbc:EndpointID schemeID=\"0201\">UFABCD</cbc:EndpointID>"
         "<cac:PartyTaxScheme><cbc:CompanyID>" + buyerId + "</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
         "</cac:TaxScheme></cac:PartyTaxScheme></cac:Party></cac:BuyerCustomerParty>"
         "<cac:SellerSupplierParty><cac:Party><cbc:EndpointID schemeID=\"0211\">" + seller + "</cbc:EndpointID>"
         "</cac:Party></cac:SellerSupplierParty>"
         "<cac:AccountingCustomerParty><cac:Party><cbc:EndpointID schemeID=\"0201\">UFABCD</cbc:EndpointID>"
         "<cac:PartyName><cbc:Name>Comune di Prova</cbc:Name></cac:PartyName><cac:PostalAddress>"
         "<cbc:StreetName>Piazza Municipio 1</cbc:StreetName><cbc:CityName>Roma</cbc:CityName>"
         "<cbc:PostalZone>00100</cbc:PostalZone><cbc:CountrySubentity>RM</cbc:CountrySubentity>"
         "<cac:Country><cbc:IdentificationCode>IT</cbc:IdentificationCode></cac:Country></cac:PostalAddress>"
         "</cac:Party></cac:AccountingCustomerParty>"
         "<cac:AnticipatedMonetaryTotal><cbc:TaxInclusiveAmount currencyID=\"EUR\">1220.00</cbc:TaxInclusiveAmount>"
         "</cac:AnticipatedMonetaryTotal></Order></sh:StandardBusinessDocument>";
}

// The same order with default namespaces on every component, and with
// prefixes other than the usual ones.
inline std::string defaultNamespaces(std::string xml) {
  // Rewrites the text one character at a time, so that no element uses a prefix any more and each
  // one carries its own default namespace.
  const std::string& cac = einvoice::kUblCacNs;
  const std::string& cbc = einvoice::kUblCbcNs;
  std::string out;
  for (size_t i = 0; i < xml.size();) {
    // An opening tag with cac: or cbc: loses its prefix and declares the matching namespace
    // itself, e.g. `<cbc:ID>` becomes `<ID xmlns="` plus the cbc namespace plus `">`.
    if (xml.compare(i, 5, "<cac:") == 0 || xml.compare(i, 5, "<cbc:") == 0) {
      const bool aggregate = xml.compare(i, 5, "<cac:") == 0;
      // The tag name ends at the first blank or '>'; copying resumes there, so attributes such as
      // schemeID="0201" and the closing '>' pass through unchanged.
      const size_t end = xml.find_first_of(" >", i);
      out += "<" + xml.substr(i + 5, end - i - 5) + " xmlns=\"" + (aggregate ? cac : cbc) + "\"";
      i = end;
    } else if (xml.compare(i, 6, "</cac:") == 0 || xml.compare(i, 6, "</cbc:") == 0) {
      out += "</";
      i += 6;
    } else {
      out += xml[i++];
    }
  }
  return out;
}

// Renames the prefixes cac and cbc to a and b, both in element names and in their xmlns
// declarations, so `<cbc:ID>` becomes `<b:ID>`.
inline std::string otherPrefixes(std::string xml) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"cac:", "a:"}, {"cbc:", "b:"},
                                 {"xmlns:cac=", "xmlns:a="}, {"xmlns:cbc=", "xmlns:b="}}) {
    // Each search starts again from the beginning of the text; the loop still ends because no
    // replacement contains its own pattern.
    for (size_t at; (at = xml.find(from)) != std::string::npos;) xml.replace(at, from.size(), to);
  }
  return xml;
}

}  // namespace kob::exchange::test
