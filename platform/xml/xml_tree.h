// The XML tree of the program (pugixml under the program's own names): the
// one file that includes the library's header. Documents are read and
// written through these names; a text is parsed only through parse() or
// parseUtf8(), which keep elements, attributes, texts and CDATA sections,
// resolve the five predefined entities and character references, and never
// keep a document type declaration: the parser skips its internal subset,
// resolves no entity it declares and never opens another file or the
// network. Whoever refuses a DTD outright looks for it in the text first.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace kob::xml {

using Document = pugi::xml_document;
using Node = pugi::xml_node;
using Attribute = pugi::xml_attribute;
using XPathNode = pugi::xpath_node;
using XPathNodeSet = pugi::xpath_node_set;
using ParseResult = pugi::xml_parse_result;
using NodeType = pugi::xml_node_type;

// The kinds of node the program looks for or adds.
inline constexpr NodeType kElement = pugi::node_element;
inline constexpr NodeType kText = pugi::node_pcdata;
inline constexpr NodeType kCdata = pugi::node_cdata;
inline constexpr NodeType kInstruction = pugi::node_pi;
inline constexpr NodeType kDeclaration = pugi::node_declaration;

// How a document is written (Document::save): on one line; without the
// declaration added to a document that has none of its own; in UTF-8.
inline constexpr unsigned kRaw = pugi::format_raw;
inline constexpr unsigned kNoDeclaration = pugi::format_no_declaration;
inline constexpr pugi::xml_encoding kUtf8 = pugi::encoding_utf8;

// What a parse keeps besides the tree, for a document written back as it
// came: its XML declaration, its processing instructions (a style sheet).
inline constexpr unsigned kKeepDeclaration = pugi::parse_declaration;
inline constexpr unsigned kKeepInstructions = pugi::parse_pi;

// Parses `text` into `doc` (emptied first), in the encoding its byte-order
// mark or declaration names (UTF-8 when neither); `keep` is 0 or the kKeep
// values above joined with |.
ParseResult parse(Document& doc, std::string_view text, unsigned keep = 0);
// The same for a text already in UTF-8, whatever its declaration says.
ParseResult parseUtf8(Document& doc, std::string_view text, unsigned keep = 0);

// Why a parse failed, in Italian ("elemento di chiusura non valido").
std::string failure(const ParseResult& result);

}  // namespace kob::xml
