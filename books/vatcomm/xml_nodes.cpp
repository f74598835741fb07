// The XML readers of the settlement's forms and printed model.
#include "books/vatcomm/xml_nodes.h"

#include "books/einvoice/xml_document.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/lang/stdlib.h"

namespace kob::vatcomm {
namespace {

// Only element nodes match. A name with a prefix must equal the full name; one without a prefix
// matches the full name or the part after the first colon: "Mese" matches "iv:Mese", but "iv:Mese"
// never matches "x:Mese".
bool matches(const xml::Node& n, const std::string& name) {
  if (n.type() != xml::kElement) return false;
  const std::string full = n.name();
  if (full == name) return true;
  const size_t colon = full.find(':');
  return name.find(':') == std::string::npos && colon != std::string::npos && full.substr(colon + 1) == name;
}

// The first matching node in find_node's search below `from`; an empty node when none matches.
xml::Node firstBelow(xml::Node from, const std::string& name) {
  return from.find_node([&name](const xml::Node& n) { return matches(n, name); });
}

// The element of `name` from a document, an iterator or a text; `holder`
// keeps a document parsed from a text alive.
xml::Node find(const Value& from, const std::string& name, einvoice::XmlDocument& holder) {
  // An iterator is searched only below its base node, so only inside the part it points at.
  if (einvoice::XmlIterator* it = einvoice::XmlIterator::of(from)) return firstBelow(it->base(), name);
  if (einvoice::XmlDocument* doc = einvoice::XmlDocument::of(from)) return firstBelow(doc->node(), name);
  std::string problem;
  // A text that does not parse, or any other kind of value, gives an empty node; the parse message
  // in `problem` is dropped.
  if (from.isText() && holder.parse(from.textCopy(), problem)) return firstBelow(holder.node(), name);
  return {};
}

// Every comma becomes a point before parsing, so "1234,56" reads as 1234.56.
double amount(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return parseNumber(text);
}

}  // namespace

Value xmlNodeData(Runtime&, const Value& doc, const std::string& name, const Value& otherwise) {
  // `holder` lives for the whole call, so a node found in a parsed text stays valid while its text
  // is read.
  einvoice::XmlDocument holder;
  const xml::Node n = find(doc, name, holder);
  if (!n) return otherwise;
  const std::string text = einvoice::elementText(n);
  // The kind of the default picks the result: a numeric default gives a number, even from an empty
  // text; any other default gives the text.
  if (otherwise.isNumber()) return Value::number(amount(text));
  return Value::text(text);
}

std::string xmlNodeString(Runtime& rt, const Value& from, const std::string& name, bool numeric,
                          const std::string& picture) {
  einvoice::XmlDocument holder;
  const xml::Node n = find(from, name, holder);
  if (!n) return "";
  const std::string text = einvoice::elementText(n);
  if (!numeric) return text;
  // The amount is turned into cents and their count formatted as a whole number of 12 digits:
  // "12,5" gives 1250, which the picture then spaces out.
  const Cents cents = Cents::of(amount(text));
  return stdlib::transformText(rt, Value::number(static_cast<double>(cents.count()), 12, 0),
                       Picture::parse(picture.empty() ? "@Z 9999999 9 9" : picture));
}

}  // namespace kob::vatcomm
