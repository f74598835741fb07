// The envelope written and the reply read, through pugixml (no DTD).
#include "books/intermediary/service_messages.h"

#include "books/einvoice/xml_document.h"
#include "books/intermediary/plain_request.h"
#include "platform/xml/xml_tree.h"

namespace kob::intermediary {

// A linear search that returns the first field of that name. An absent field and an empty one both
// give "", so use has() to tell them apart.
std::string ReplyItem::get(std::string_view name) const {
  for (const auto& [n, t] : fields)
    if (n == name) return t;
  return "";
}

bool ReplyItem::has(std::string_view name) const {
  for (const auto& f : fields)
    if (f.first == name) return true;
  return false;
}

namespace {

// The text without the blanks, tabs and line ends of a pretty-printed reply.
std::string clean(std::string_view s) {
  // Only the ends are trimmed and inner blanks are kept: "  OK \n" becomes "OK".
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1));
}

// Returns the first element with exactly this name in document order below `from`, or a null node
// when there is none.
xml::Node firstNamed(xml::Node from, const char* name) {
  return from.find_node(
      [name](xml::Node n) { return n.type() == xml::kElement && std::string_view(n.name()) == name; });
}

// Collects every leaf element at any depth under the message, meaning elements with no element
// children. Elements that only contain other elements are not recorded.
ReplyItem itemOf(xml::Node message) {
  ReplyItem item;
  for (xml::Node n = message.first_child(); n;) {
    const bool leaf = !n.find_child([](xml::Node c) { return c.type() == xml::kElement; });
    if (n.type() == xml::kElement && leaf)
      item.fields.emplace_back(n.name(), clean(n.text().get()));
    // Depth first, staying inside the message.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != message && !n.next_sibling()) n = n.parent();
    if (!n || n == message) break;
    n = n.next_sibling();
  }
  return item;
}

}  // namespace

ServiceReply ServiceReply::parse(std::string_view text) {
  ServiceReply r;
  // The program's reader of outside XML: no document type, no entity of
  // its own, a size cap.
  einvoice::XmlDocument xml;
  std::string problem;
  // Text that is not XML keeps the default verdict, Malformed, and the parser's problem is
  // dropped.
  if (!xml.parse(text, problem)) return r;
  const xml::Node doc = xml.node();
  const xml::Node esito = firstNamed(doc, "ESITO");
  if (!esito) return r;
  const std::string value = clean(esito.text().get());
  if (value == "OK") {
    r.verdict = Verdict::Ok;
    // MESSAGGIO elements are gathered from anywhere in the document, and only when ESITO is "OK".
    for (const xml::XPathNode& m : doc.select_nodes("//MESSAGGIO")) r.items.push_back(itemOf(m.node()));
  } else if (value == "NOMESSAGE") {
    r.verdict = Verdict::NoMessage;
  } else if (value == "ERRORE") {
    r.verdict = Verdict::Error;
    // A missing DESCRIZIONE gives an empty description, and ServiceChannel::reply then shows a
    // generic error text.
    r.description = clean(firstNamed(doc, "DESCRIZIONE").text().get());
  } else {
    r.verdict = Verdict::Other;
  }
  return r;
}

// The user and the operation are escaped where they appear as text. The operation is also used raw
// as an element name, so it must be a valid XML name such as "TX-FATEL". The encoded text is
// inserted as it is and ends in "\n", so the closing tag starts its own line.
std::string ServiceEnvelope::write(std::string_view operation, std::string_view user, std::string_view encoded) {
  const std::string op(operation);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<HSREQ xmlns:x=\"urn:gif:pdc:hsreq\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xsi:schemaLocation=\"urn:gif:pdc:hsreq ./xsd/hsreq.xsd\">\n"
         "<USER>" + escapedXml(user) + "</USER>\n"
         "<RICHIESTA>" + escapedXml(op) + "</RICHIESTA>\n"
         "<" + op + ">\n" + std::string(encoded) + "</" + op + ">\n"
         "</HSREQ>\n";
}

}  // namespace kob::intermediary
