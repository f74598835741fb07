// XmlDocument: the program's model of an XML document read from outside (an
// e-invoice, an order, a receipt, a metadata file), over pugixml. Reading
// refuses a document type declaration (so no DTD, no entity of its own, no
// reference to another file or to the network) and texts above a size cap;
// only the five predefined entities and character references are resolved.
// The text is read in the encoding libxml2 would read it in and turned into
// UTF-8 first (XmlEncoding): an encoding without a converter, or a byte that
// is not valid in the text's encoding, is refused naming it.
// The document is an object of the expression language (class XMLDOCUMENT),
// so that it travels in named variables such as OFEL.
//
// XmlIterator (class XMLITERATOR): made on one element, it finds the next
// element of a name among that element's descendants, in document order,
// continuing from the last element it found and never looking back; asked
// again for the name it found last, it answers that same element (the
// caller moves on with advance()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "platform/xml/xml_tree.h"

namespace kob::einvoice {

class XmlDocument : public Object {
 public:
  static constexpr size_t kMaxBytes = 32u * 1024u * 1024u;
  // The largest file from outside that is read at all (a signed file
  // carries its invoice in base64 at worst).
  static constexpr size_t kMaxFileBytes = 2 * kMaxBytes;

  // The bytes of a file from outside (an invoice, a signed file, a receipt,
  // a metadata file): its size is checked before reading and no more than
  // kMaxFileBytes is read. Nothing with `problem` in Italian naming the
  // file when it is too large or cannot be read.
  static std::optional<std::string> readFile(Runtime& rt, const std::string& path, std::string& problem);

  std::string_view className() const override { return "XMLDOCUMENT"; }

  // Parses the text in its declared encoding (a UTF-8 byte-order mark is
  // allowed). False with `problem` in Italian when the text is too large,
  // declares a document type or an encoding not handled, or is not well
  // formed; the document is then empty.
  bool parse(std::string_view text, std::string& problem);
  bool empty() const { return !doc_.document_element(); }

  xml::Node root() const { return doc_.document_element(); }
  xml::Node node() const { return doc_; }
  // The first element named `name` (exactly, prefix included) below `from`
  // (the whole document when empty), in document order. An answer is kept:
  // asked again, it walks nothing.
  xml::Node first(std::string_view name, xml::Node from = {}) const;

  // The value of an XML object held in a Value; nullptr when it is not one.
  static XmlDocument* of(const Value& v);

 private:
  // An answer of first(): the node it looked below, the name asked, the
  // element found (empty when none).
  static constexpr size_t kKeptName = 31;
  static constexpr size_t kKeptAnswers = 64;
  struct Answer {
    const void* below;
    xml::Node found;
    uint8_t size;
    char name[kKeptName];
  };
  const Answer* answered(const void* below, std::string_view name) const;

  xml::Document doc_;
  mutable std::vector<Answer> answers_;  // forgotten when the text is parsed again
};

class XmlIterator : public Object {
 public:
  XmlIterator(Ref<XmlDocument> owner, xml::Node base) : owner_(std::move(owner)), base_(base) {}
  std::string_view className() const override { return "XMLITERATOR"; }

  xml::Node base() const { return base_; }
  // The next element named `name`, or an empty node (the position stays).
  xml::Node find(std::string_view name);
  // Steps past the element found last, so that the same name finds the next one.
  void advance() { moved_ = true; }

  static XmlIterator* of(const Value& v);

 private:
  Ref<XmlDocument> owner_;
  xml::Node base_;
  xml::Node current_;
  bool moved_ = false;
};

// An xs:date ("2014-12-18", "2014-12-18Z", "2014-12-18+01:00"): the day
// written, nothing when the text is not one or the day does not exist.
std::optional<Date> xsDate(std::string_view text);

// The text of an element: its own text, every piece of it (the text on
// both sides of a comment, CDATA sections) joined, or its first child's
// text when it has none of its own; "" when neither.
std::string elementText(xml::Node element);

// The next element after `n` in document order that lies below `base`.
xml::Node nextInside(xml::Node n, xml::Node base);

}  // namespace kob::einvoice
