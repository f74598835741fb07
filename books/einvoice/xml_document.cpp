// Reading outside XML safely and walking it by element names.
#include "books/einvoice/xml_document.h"

#include "platform/core/text.h"

namespace kob::einvoice {
namespace {

bool declaresDocumentType(std::string_view text) {
  std::string upper = upperAscii(text);
  return upper.find("<!DOCTYPE") != std::string::npos || upper.find("<!ENTITY") != std::string::npos;
}

}  // namespace

bool XmlDocument::parse(std::string_view text, std::string& problem) {
  doc_.reset();
  if (text.size() > kMaxBytes) {
    problem = "Il file XML \xE8 troppo grande per essere letto.";
    return false;
  }
  if (declaresDocumentType(text)) {
    problem = "Il file XML contiene una dichiarazione di tipo documento (DTD), non ammessa.";
    return false;
  }
  const unsigned flags = pugi::parse_default & ~pugi::parse_doctype & ~pugi::parse_pi;
  pugi::xml_parse_result r = doc_.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!r || !doc_.document_element()) {
    doc_.reset();
    problem = std::string("Il file XML non \xE8 leggibile: ") + (r ? "nessun elemento" : r.description()) +
              " (posizione " + std::to_string(r.offset) + ").";
    return false;
  }
  return true;
}

pugi::xml_node nextInside(pugi::xml_node n, pugi::xml_node base) {
  if (n.first_child()) return n.first_child();
  while (n && n != base) {
    if (n.next_sibling()) return n.next_sibling();
    n = n.parent();
  }
  return {};
}

pugi::xml_node XmlDocument::first(std::string_view name, pugi::xml_node from) const {
  pugi::xml_node base = from ? from : pugi::xml_node(doc_);
  for (pugi::xml_node n = nextInside(base, base); n; n = nextInside(n, base))
    if (n.type() == pugi::node_element && name == n.name()) return n;
  return {};
}

XmlDocument* XmlDocument::of(const Value& v) {
  Object* o = v.asObject();
  return o && o->className() == "XMLDOCUMENT" ? static_cast<XmlDocument*>(o) : nullptr;
}

pugi::xml_node XmlIterator::find(std::string_view name) {
  if (current_ && !moved_ && name == current_.name()) return current_;
  pugi::xml_node start = current_ ? current_ : base_;
  for (pugi::xml_node n = nextInside(start, base_); n; n = nextInside(n, base_)) {
    if (n.type() == pugi::node_element && name == n.name()) {
      current_ = n;
      moved_ = false;
      return n;
    }
  }
  return {};
}

XmlIterator* XmlIterator::of(const Value& v) {
  Object* o = v.asObject();
  return o && o->className() == "XMLITERATOR" ? static_cast<XmlIterator*>(o) : nullptr;
}

std::string elementText(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return c.value();
  pugi::xml_node child = element.first_child();
  if (child && child.type() == pugi::node_element)
    for (pugi::xml_node c = child.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return c.value();
  return "";
}

}  // namespace kob::einvoice
