// Reading outside XML safely and walking it by element names.
#include "books/einvoice/xml_document.h"

#include <cerrno>
#include <cstring>

#include "books/einvoice/xml_encoding.h"
#include "platform/core/text.h"
#include "platform/files/bounded_read.h"

namespace kob::einvoice {
namespace {

// "<!DOCTYPE" or "<!ENTITY" anywhere, in any case; the text is not copied.
// Every "<!" is found by its "!", far rarer in a document than "<".
bool declaresDocumentType(std::string_view text) {
  auto startsWith = [&](size_t at, std::string_view word) {
    return text.size() - at >= word.size() && equalsIgnoringAsciiCase(text.substr(at, word.size()), word);
  };
  for (size_t at = text.find('!', 1); at != std::string_view::npos; at = text.find('!', at + 1))
    if (text[at - 1] == '<' && (startsWith(at + 1, "DOCTYPE") || startsWith(at + 1, "ENTITY"))) return true;
  return false;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// The number the `count` digits at `at` write; -1 when one is not a digit.
int digitsAt(std::string_view text, size_t at, size_t count) {
  int n = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!digit(text[i])) return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// What may follow the day: nothing, "Z", or an offset "+hh:mm" / "-hh:mm"
// from 00:00 to 13:59, or 14:00.
bool zone(std::string_view z) {
  if (z.empty() || z == "Z") return true;
  if (z.size() != 6 || (z[0] != '+' && z[0] != '-') || z[3] != ':') return false;
  if (z.substr(1) == "14:00") return true;
  const bool hours = (z[1] == '0' && digit(z[2])) || (z[1] == '1' && z[2] >= '0' && z[2] <= '3');
  return hours && z[4] >= '0' && z[4] <= '5' && digit(z[5]);
}

}  // namespace

std::optional<Date> xsDate(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-' || !zone(text.substr(10))) return std::nullopt;
  const int y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > Date::daysInMonth(y, mo)) return std::nullopt;
  return Date::fromYmd(y, mo, d);
}

std::optional<std::string> XmlDocument::readFile(Runtime& rt, const std::string& path, std::string& problem) {
  files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), path, kMaxFileBytes);
  if (!read.ok()) problem = read.reason;
  return std::move(read.bytes);
}

bool XmlDocument::parse(std::string_view text, std::string& problem) {
  answers_.clear();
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
  const xml::ParseResult r = xml::parseUtf8(doc_, text);
  if (!r || !doc_.document_element()) {
    doc_.reset();
    problem = std::string("Il file XML non \xE8 leggibile: ") + xml::failure(r) +
              " (posizione " + std::to_string(r.offset) + ").";
    return false;
  }
  return true;
}

xml::Node nextInside(xml::Node n, xml::Node base) {
  if (n.first_child()) return n.first_child();
  while (n && n != base) {
    if (n.next_sibling()) return n.next_sibling();
    n = n.parent();
  }
  return {};
}

namespace {

// Whether the element's name is `name`, read no further than it differs
// (most names differ at their first letters: no call is made for them).
bool named(xml::Node n, std::string_view name) {
  const char* s = n.name();
  size_t i = 0;
  while (i < name.size() && s[i] == name[i]) ++i;
  return i == name.size() && s[i] == '\0';
}

}  // namespace

const XmlDocument::Answer* XmlDocument::answered(const void* below, std::string_view name) const {
  for (const Answer& a : answers_)
    if (a.below == below && a.size == name.size() && std::memcmp(a.name, name.data(), name.size()) == 0) return &a;
  return nullptr;
}

xml::Node XmlDocument::first(std::string_view name, xml::Node from) const {
  xml::Node base = from ? from : xml::Node(doc_);
  const void* below = base.internal_object();
  // Only answers below this document's own elements are kept.
  const bool keep = name.size() <= kKeptName && base.root() == doc_;
  if (const Answer* a = keep ? answered(below, name) : nullptr) return a->found;
  xml::Node found;
  for (xml::Node n = nextInside(base, base); n; n = nextInside(n, base))
    if (named(n, name) && n.type() == xml::kElement) {
      found = n;
      break;
    }
  if (keep && answers_.size() < kKeptAnswers) {
    if (answers_.empty()) answers_.reserve(kKeptAnswers / 2);
    Answer& a = answers_.emplace_back(Answer{below, found, static_cast<uint8_t>(name.size()), {}});
    std::memcpy(a.name, name.data(), name.size());
  }
  return found;
}

XmlDocument* XmlDocument::of(const Value& v) {
  Object* o = v.asObject();
  return o && o->className() == "XMLDOCUMENT" ? static_cast<XmlDocument*>(o) : nullptr;
}

xml::Node XmlIterator::find(std::string_view name) {
  if (current_ && !moved_ && name == current_.name()) return current_;
  xml::Node start = current_ ? current_ : base_;
  for (xml::Node n = nextInside(start, base_); n; n = nextInside(n, base_)) {
    if (n.type() == xml::kElement && name == n.name()) {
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
std::string ownText(xml::Node element, bool& has) {
  std::string out;
  for (xml::Node c = element.first_child(); c; c = c.next_sibling())
    if (c.type() == xml::kText || c.type() == xml::kCdata) {
      out += c.value();
      has = true;
    }
  return out;
}

}  // namespace

std::string elementText(xml::Node element) {
  bool has = false;
  std::string text = ownText(element, has);
  if (has) return text;
  xml::Node child = element.first_child();
  if (child && child.type() == xml::kElement) return ownText(child, has);
  return "";
}

}  // namespace kob::einvoice
