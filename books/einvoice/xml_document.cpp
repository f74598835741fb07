// Reading outside XML safely and walking it by element names.
#include "books/einvoice/xml_document.h"

#include <cerrno>
#include <regex>

#include "books/einvoice/xml_encoding.h"
#include "platform/core/text.h"
#include "platform/files/bounded_read.h"

namespace kob::einvoice {
namespace {

// "<!DOCTYPE" or "<!ENTITY" anywhere, in any case; the text is not copied.
bool declaresDocumentType(std::string_view text) {
  auto startsWith = [&](size_t at, std::string_view word) {
    return text.size() - at >= word.size() && equalsIgnoringAsciiCase(text.substr(at, word.size()), word);
  };
  for (size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 2))
    if (startsWith(at + 2, "DOCTYPE") || startsWith(at + 2, "ENTITY")) return true;
  return false;
}

// The reason of a parse failure in Italian.
std::string parseReason(const pugi::xml_parse_result& r) {
  switch (r.status) {
    case pugi::status_ok: return "nessun elemento";
    case pugi::status_out_of_memory: return "memoria insufficiente";
    case pugi::status_unrecognized_tag: return "marcatore non riconosciuto";
    case pugi::status_bad_pi: case pugi::status_bad_doctype: return "istruzione o dichiarazione non valida";
    case pugi::status_bad_comment: return "commento non valido";
    case pugi::status_bad_cdata: return "sezione CDATA non valida";
    case pugi::status_bad_pcdata: return "testo non valido";
    case pugi::status_bad_start_element: return "elemento di apertura non valido";
    case pugi::status_bad_attribute: return "attributo non valido";
    case pugi::status_bad_end_element: return "elemento di chiusura non valido";
    case pugi::status_end_element_mismatch: return "file troncato o elemento di chiusura non corrispondente";
    case pugi::status_no_document_element: return "nessun elemento";
    default: return "struttura XML non valida";
  }
}

}  // namespace

std::optional<Date> xsDate(std::string_view text) {
  static const std::regex form("([0-9]{4})-([0-9]{2})-([0-9]{2})(Z|[+-](0[0-9]|1[0-3]):[0-5][0-9]|[+-]14:00)?");
  const std::string s(text);
  std::smatch m;
  if (!std::regex_match(s, m, form)) return std::nullopt;
  const int y = std::stoi(m[1].str()), mo = std::stoi(m[2].str()), d = std::stoi(m[3].str());
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > Date::daysInMonth(y, mo)) return std::nullopt;
  return Date::fromYmd(y, mo, d);
}

std::optional<std::string> XmlDocument::readFile(Runtime& rt, const std::string& path, std::string& problem) {
  files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), path, kMaxFileBytes);
  if (!read.ok()) problem = read.reason;
  return std::move(read.bytes);
}

bool XmlDocument::parse(std::string_view text, std::string& problem) {
  doc_.reset();
  if (text.size() > kMaxBytes) {
    problem = "Il file XML \xE8 troppo grande per essere letto.";
    return false;
  }
  std::string converted;
  if (!XmlEncoding::toUtf8(text, converted, problem)) return false;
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
    problem = std::string("Il file XML non \xE8 leggibile: ") + parseReason(r) +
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

namespace {

// The text an element holds directly: every text and CDATA piece among its
// children joined, what lies between them (comments, instructions) left out.
std::string ownText(pugi::xml_node element, bool& has) {
  std::string out;
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      out += c.value();
      has = true;
    }
  return out;
}

}  // namespace

std::string elementText(pugi::xml_node element) {
  bool has = false;
  std::string text = ownText(element, has);
  if (has) return text;
  pugi::xml_node child = element.first_child();
  if (child && child.type() == pugi::node_element) return ownText(child, has);
  return "";
}

}  // namespace kob::einvoice
