// Reading values out of XML documents by element paths.
#include "books/einvoice/xml_paths.h"

#include "platform/core/codepage.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::einvoice {
namespace {

// Shared ending of the two data functions. A missing element yields the argument at defaultArg
// when one was passed; otherwise it shows the message naming `missing` and returns NIL. A found
// element with empty text also yields the default when one is given.
Value decodedOrDefault(Runtime& rt, xml::Node element, const std::string& missing, const Args& a,
                       int defaultArg) {
  if (!element) {
    if (a.has(defaultArg)) return a[defaultArg];
    forms::msgStop(rt, missingTagMessage(missing), "ERRORE");
    return Value();
  }
  std::string text = elementText(element);
  if (text.empty() && a.has(defaultArg)) return a[defaultArg];
  return Value::text(decodeText(text));
}

// A non-text argument, NIL included, counts as the empty string.
std::string pathArg(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

Value fnIteratorFromPath(Runtime& rt, Args& a) {
  XmlDocument* doc = XmlDocument::of(a[0]);
  // Only an explicit .F. suppresses the message; NIL or any non-logical third argument leaves it
  // on.
  const bool message = !a[2].isLogical() || a[2].asLogical();
  if (!doc) {
    if (message) forms::msgStop(rt, missingTagMessage(pathArg(a, 1)), "ERRORE");
    return Value();
  }
  PathHit hit = followPath(*doc, pathArg(a, 1));
  if (!hit.element) {
    if (message) forms::msgStop(rt, missingTagMessage(hit.missing), "ERRORE");
    return Value();
  }
  Ref<XmlDocument> owner(doc);
  return Value::object(makeRef<XmlIterator>(owner, hit.element));
}

Value fnDataFromIterator(Runtime& rt, Args& a) {
  XmlIterator* it = XmlIterator::of(a[0]);
  const std::string tag = pathArg(a, 1);
  // Without an iterator the node stays empty, so the default or the message naming cTag follows.
  xml::Node found = it ? it->find(tag) : xml::Node();
  return decodedOrDefault(rt, found, tag, a, 2);
}

Value fnDataFromPath(Runtime& rt, Args& a) {
  XmlDocument* doc = XmlDocument::of(a[0]);
  // Without a document the whole path is reported as the missing name.
  PathHit hit = doc ? followPath(*doc, pathArg(a, 1)) : PathHit{{}, pathArg(a, 1)};
  return decodedOrDefault(rt, hit.element, hit.missing, a, 2);
}

}  // namespace

std::string decodeText(std::string_view utf8) {
  std::string out = cp1252::fromUtf8(utf8, '?');
  for (char& c : out)
    if (static_cast<unsigned char>(c) == 0xA0) c = ' ';
  return out;
}

PathHit followPath(const XmlDocument& doc, std::string_view path, xml::Node from) {
  PathHit hit;
  xml::Node at = from ? from : doc.node();
  size_t start = 0;
  // Using <= lets the name after the last '/' be read. For "a/b", the first pass takes "a" and
  // sets start to 2. The second pass finds no '/', takes "b" and leaves start at 4, past the size
  // 3.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view name = path.substr(start, end - start);
    start = end + 1;
    // Empty names from a leading, doubled or trailing '/' are skipped, so an empty path returns
    // the starting node itself.
    if (name.empty()) continue;
    // Each lookup starts from the element just found, so every name searches only within the
    // previous one.
    xml::Node next = doc.first(name, at);
    if (!next) {
      hit.missing = std::string(name);
      return hit;
    }
    at = next;
  }
  hit.element = at;
  return hit;
}

std::optional<std::string> textAt(const XmlDocument& doc, std::string_view path, xml::Node from) {
  PathHit hit = followPath(doc, path, from);
  if (!hit.element) return std::nullopt;
  std::string text = elementText(hit.element);
  // An element with empty text is treated like a missing one.
  if (text.empty()) return std::nullopt;
  return decodeText(text);
}

std::string missingTagMessage(std::string_view name) {
  return "Errore nel formato dei dati XML:\ntag <" + std::string(name) + "> non trovato";
}

void registerXmlPathFunctions(Runtime& rt) {
  rt.functions().add("XMLITERATORFROMPATH", fnIteratorFromPath);
  rt.functions().add("XMLDATAFROMITERATOR", fnDataFromIterator);
  rt.functions().add("XMLDATAFROMPATH", fnDataFromPath);
}

}  // namespace kob::einvoice
