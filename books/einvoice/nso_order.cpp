// Orders of the national order system, read by namespace and local name.
#include "books/einvoice/nso_order.h"

#include "books/einvoice/xml_paths.h"
#include "platform/core/text.h"

namespace kob::einvoice {
namespace {

// Only direct children are searched. Both the local name and the namespace in scope must match, so
// an element with the same name in another namespace is passed over.
xml::Node childNamed(xml::Node parent, const std::string& ns, std::string_view local) {
  for (xml::Node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == xml::kElement && NsoOrder::localName(c) == local && NsoOrder::namespaceOf(c) == ns) return c;
  return {};
}

// Depth-first in document order: the first Order element in the UBL order namespace wins, however
// deep it sits inside the wrapping document.
xml::Node findOrder(xml::Node n) {
  for (xml::Node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != xml::kElement) continue;
    if (NsoOrder::localName(c) == "Order" && NsoOrder::namespaceOf(c) == kUblOrderNs) return c;
    if (xml::Node found = findOrder(c)) return found;
  }
  return {};
}

}  // namespace

std::string_view NsoOrder::localName(xml::Node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks for "xmlns", or "xmlns:<prefix>" when the name has a prefix, on the element and then its
// ancestors, nearest first. It stops at the first node that is not an element and gives "" when
// nothing declares the namespace.
std::string NsoOrder::namespaceOf(xml::Node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  const std::string attr = colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  for (xml::Node n = element; n && n.type() == xml::kElement; n = n.parent())
    if (xml::Attribute a = n.attribute(attr.c_str())) return a.value();
  return "";
}

xml::Node NsoOrder::order() const { return findOrder(doc_.node()); }

// A step's prefix only chooses between the cac and cbc namespaces, and the text after the first
// ":" is the local name. A step with no ":" is taken whole as a cbc name. A missing step makes
// `at` null, which ends the loop and gives "".
std::string NsoOrder::text(std::string_view path) const {
  xml::Node at = order();
  for (size_t start = 0; at && start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view step = path.substr(start, end - start);
    const bool aggregate = step.starts_with("cac:");
    const std::string_view local = step.substr(step.find(':') + 1);
    at = childNamed(at, aggregate ? kUblCacNs : kUblCbcNs, local);
    start = end + 1;
  }
  return at ? trimmed(decodeText(at.text().get())) : "";
}

}  // namespace kob::einvoice
