// The path helpers through which the program reads values out of XML
// documents. A path is a list of element names separated by "/", with no
// leading "/"; each name is the first element of that name (compared
// exactly, prefix included) among the descendants of the element reached so
// far, at any depth. Texts come back in the program's code page: UTF-8 is
// turned into Windows-1252, a character the code page lacks becomes "?", and
// the no-break space (byte 160, the program's marker of linked documents)
// becomes a plain blank.
//
//   XMLITERATORFROMPATH(oDoc, cPath, lMessage)  an iterator on the element
//                                                reached, or NIL
//   XMLDATAFROMITERATOR(oIter, cTag, xDefault)  the next cTag's text
//   XMLDATAFROMPATH(oDoc, cPath, xDefault)      the text at the path
// A missing element gives the default; with no default, the message
// "Errore nel formato dei dati XML:\ntag <name> non trovato" (naming the
// first missing element) and NIL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/einvoice/xml_document.h"
#include "platform/lang/runtime.h"
#include "platform/xml/xml_tree.h"

namespace kob::einvoice {

// UTF-8 text of a document as the program's text.
std::string decodeText(std::string_view utf8);

struct PathHit {
  xml::Node element;  // empty when a name was missing
  std::string missing;     // the first missing name
};

// Follows `path` from `from` (the whole document when empty).
PathHit followPath(const XmlDocument& doc, std::string_view path, xml::Node from = {});

// The decoded text at the path; nothing when an element is missing or has
// no text.
std::optional<std::string> textAt(const XmlDocument& doc, std::string_view path, xml::Node from = {});

// The message of a missing element.
std::string missingTagMessage(std::string_view name);

void registerXmlPathFunctions(Runtime& rt);

}  // namespace kob::einvoice
