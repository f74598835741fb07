// The XML tree's one way to parse a text: what it keeps (never a document
// type; the declaration and instructions only when asked), which entities it
// resolves (never one a document declares, never another file), the
// encodings of parse() and parseUtf8(), and the reasons of a failed parse.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/xml/xml_tree.h"

namespace kob::xml {
namespace {

// The node types of the document's direct children, in order.
std::vector<NodeType> topKinds(const Document& doc) {
  std::vector<NodeType> out;
  for (Node n = doc.first_child(); n; n = n.next_sibling()) out.push_back(n.type());
  return out;
}

// Serialises the whole document with no indent string, the given flags and UTF-8 output.
std::string written(const Document& doc, unsigned flags) {
  std::ostringstream out;
  doc.save(out, "", flags, kUtf8);
  return out.str();
}

// A declaration, a document type with an internal entity, a stylesheet instruction and the root
// element, so each keep flag has something to keep or drop.
constexpr const char* kProlog =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"declared\">]>\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>\n<a>x</a>";

struct KeepCase {
  const char* what;
  unsigned keep;
  std::vector<NodeType> kinds;
};

TEST(XmlTree, KeepsTheDeclarationAndInstructionsOnlyWhenAskedAndNeverTheDocumentType) {
  const KeepCase cases[] = {
      {"the tree alone", 0, {kElement}},
      {"with the declaration", kKeepDeclaration, {kDeclaration, kElement}},
      {"with the instructions", kKeepInstructions, {kInstruction, kElement}},
      {"with both", kKeepDeclaration | kKeepInstructions, {kDeclaration, kInstruction, kElement}},
  };
  // Every case is checked through both parse() and parseUtf8() with the same expected kinds; the
  // document type appears in none of them.
  for (const KeepCase& c : cases) {
    Document doc;
    ASSERT_TRUE(parse(doc, kProlog, c.keep)) << c.what;
    EXPECT_EQ(topKinds(doc), c.kinds) << c.what;
    Document utf8;
    ASSERT_TRUE(parseUtf8(utf8, kProlog, c.keep)) << c.what;
    EXPECT_EQ(topKinds(utf8), c.kinds) << c.what;
  }
  Document doc;
  ASSERT_TRUE(parse(doc, kProlog, kKeepDeclaration | kKeepInstructions));
  // kRaw writes the kept nodes with nothing between them, and the document type is absent from the
  // output.
  EXPECT_EQ(written(doc, kRaw),
            "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?><a>x</a>");
  Document bare;
  // Parsed without flags, the tree holds only the element, so the declaration written here comes
  // from save() itself, which kNoDeclaration suppresses.
  ASSERT_TRUE(parse(bare, kProlog));
  EXPECT_EQ(written(bare, kRaw), "<?xml version=\"1.0\"?><a>x</a>");
  EXPECT_EQ(written(bare, kRaw | kNoDeclaration), "<a>x</a>");
}

TEST(XmlTree, ResolvesOnlyPredefinedEntitiesAndCharacterReferences) {
  Document doc;
  // Neither the declared entity `own` nor the SYSTEM entity `far` is expanded; both stay as
  // literal text.
  ASSERT_TRUE(parse(doc,
                    "<!DOCTYPE a [<!ENTITY own \"declared\"><!ENTITY far SYSTEM \"file:///etc/hostname\">]>"
                    "<a><b>&own;|&far;</b><c>&lt;&amp;&gt;&quot;&apos;&#232;&#xE0;</c>"
                    "<d>1<!-- note --><![CDATA[<2>]]></d></a>"));
  const Node a = doc.document_element();
  EXPECT_STREQ(a.child("b").child_value(), "&own;|&far;");
  // The five predefined entities and the character references resolve, the numeric ones as UTF-8:
  // &#232; gives C3 A8 and &#xE0; gives C3 A0.
  EXPECT_STREQ(a.child("c").child_value(), "<&>\"'\xC3\xA8\xC3\xA0");
  const Node d = a.child("d");
  std::vector<NodeType> kinds;
  for (Node n = d.first_child(); n; n = n.next_sibling()) kinds.push_back(n.type());
  // The comment is dropped, leaving only the text and CDATA children, and the CDATA keeps "<2>"
  // unparsed.
  EXPECT_EQ(kinds, (std::vector<NodeType>{kText, kCdata}));
  EXPECT_STREQ(d.last_child().value(), "<2>");
}

TEST(XmlTree, ParseReadsTheDeclaredLatin1WhileParseUtf8TakesTheBytesAsTheyAre) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>perch\xE9</a>";
  Document declared;
  // parse() honours the declared ISO-8859-1, turning byte E9 into UTF-8 C3 A9; parseUtf8() keeps
  // the lone byte E9.
  ASSERT_TRUE(parse(declared, text));
  EXPECT_STREQ(declared.document_element().child_value(), "perch\xC3\xA9");
  Document utf8;
  ASSERT_TRUE(parseUtf8(utf8, text));
  EXPECT_STREQ(utf8.document_element().child_value(), "perch\xE9");
  Document bom;
  // A UTF-8 byte order mark is skipped, and the content stays as it is.
  ASSERT_TRUE(parse(bom, "\xEF\xBB\xBF<a>\xC3\xA8</a>"));
  EXPECT_STREQ(bom.document_element().child_value(), "\xC3\xA8");
}

TEST(XmlTree, NamesWhyAParseFailedInItalianAndEmptiesTheDocument) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"", "nessun elemento"},
      {"<!-- only a comment -->", "nessun elemento"},
      {"<a>", "file troncato o elemento di chiusura non corrispondente"},
      {"<a></b>", "file troncato o elemento di chiusura non corrispondente"},
      {"<a b=1/>", "attributo non valido"},
      {"<a><!-- x</a>", "commento non valido"},
      {"<a><![CDATA[x</a>", "sezione CDATA non valida"},
      {"<a><?pi</a>", "istruzione o dichiarazione non valida"},
      {"<!DOCTYPE a [<a/>", "istruzione o dichiarazione non valida"},
      {"<a></a x>", "elemento di chiusura non valido"},
      {"<a/ >", "elemento di apertura non valido"},
      {"<1a/>", "marcatore non riconosciuto"},
  };
  for (const Case& c : cases) {
    Document doc;
    // The document first holds <old/>, so the check below can show that a failed parse leaves none
    // of the earlier content.
    ASSERT_TRUE(parse(doc, "<old/>"));
    const ParseResult r = parse(doc, c.text);
    // Whatever the result converts to, a failure must not leave a document element; failure(r)
    // gives the Italian reason.
    EXPECT_FALSE(r && doc.document_element()) << c.text;
    EXPECT_EQ(failure(r), c.reason) << c.text;
    EXPECT_FALSE(doc.child("old")) << c.text;
  }
}

}  // namespace
}  // namespace kob::xml
