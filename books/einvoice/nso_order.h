// NsoOrder: what the program reads of an order of the national order system
// (a Standard Business Document wrapping a UBL 2.1 Order). Elements are
// matched by namespace and local name, whatever prefixes the file chose
// (the usual "cac:"/"cbc:", others, or default namespaces). A path is a list
// of steps below the Order element, each "cac:Name" or "cbc:Name" naming the
// UBL aggregate or basic components namespace; each step is a child of the
// element reached so far. Texts come back decoded and trimmed, "" when an
// element is missing.
//
//   NsoOrder o(doc);
//   o.text("cac:SellerSupplierParty/cac:Party/cbc:EndpointID");
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "books/einvoice/xml_document.h"

namespace kob::einvoice {

inline constexpr const char* kUblOrderNs = "urn:oasis:names:specification:ubl:schema:xsd:Order-2";
inline constexpr const char* kUblCacNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
inline constexpr const char* kUblCbcNs = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

class NsoOrder {
 public:
  explicit NsoOrder(const XmlDocument& doc) : doc_(doc) {}

  // The Order element (in the UBL order namespace, anywhere in the document).
  pugi::xml_node order() const;
  std::string text(std::string_view path) const;

  // The namespace an element's name belongs to, from the declarations in
  // scope.
  static std::string namespaceOf(pugi::xml_node element);
  static std::string_view localName(pugi::xml_node element);

 private:
  const XmlDocument& doc_;
};

}  // namespace kob::einvoice
