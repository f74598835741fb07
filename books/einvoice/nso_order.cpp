// Orders of the national order system, read by namespace and local name.
#include "books/einvoice/nso_order.h"

#include "books/einvoice/xml_paths.h"
#include "platform/core/text.h"

namespace kob::einvoice {
namespace {

pugi::xml_node childNamed(pugi::xml_node parent, const std::string& ns, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && NsoOrder::localName(c) == local && NsoOrder::namespaceOf(c) == ns) return c;
  return {};
}

pugi::xml_node findOrder(pugi::xml_node n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (NsoOrder::localName(c) == "Order" && NsoOrder::namespaceOf(c) == kUblOrderNs) return c;
    if (pugi::xml_node found = findOrder(c)) return found;
  }
  return {};
}

}  // namespace

std::string_view NsoOrder::localName(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string NsoOrder::namespaceOf(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  const std::string attr = colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent())
    if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
  return "";
}

pugi::xml_node NsoOrder::order() const { return findOrder(doc_.node()); }

std::string NsoOrder::text(std::string_view path) const {
  pugi::xml_node at = order();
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
