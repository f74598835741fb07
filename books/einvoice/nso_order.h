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

#include "books/einvoice/xml_document.h"
#include "platform/xml/xml_tree.h"

namespace kob::einvoice {

// The namespaces of an order and of its common components: the fixed
// identifiers of the UBL 2 schemas, under their one common prefix.
inline constexpr std::string_view kUblSchemaNs = "urn:oasis:names:specification:ubl:schema:xsd:";
inline const std::string kUblOrderNs = std::string(kUblSchemaNs) + "Order-2";
inline const std::string kUblCacNs = std::string(kUblSchemaNs) + "CommonAggregateComponents-2";
inline const std::string kUblCbcNs = std::string(kUblSchemaNs) + "CommonBasicComponents-2";

class NsoOrder {
 public:
  explicit NsoOrder(const XmlDocument& doc) : doc_(doc) {}

  // The Order element (in the UBL order namespace, anywhere in the document).
  xml::Node order() const;
  std::string text(std::string_view path) const;

  // The namespace an element's name belongs to, from the declarations in
  // scope.
  static std::string namespaceOf(xml::Node element);
  static std::string_view localName(xml::Node element);

 private:
  const XmlDocument& doc_;
};

}  // namespace kob::einvoice
