// The path helpers over real received files: prefixed roots, several bodies,
// defaults, the missing-tag message, the iterator's rules, the first element
// of a name asked again and safe parsing.
#include "books/einvoice/xml_paths.h"

#include <gtest/gtest.h>

#include "books/einvoice/einvoice_module.h"
#include "platform/console/keys.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::einvoice::test {
namespace {

// load fails the test if parsing fails and returns the document wrapped as an object value for the
// XML functions.
class XmlPaths : public data::test::DataTest {
 protected:
  XmlPaths() { registerEinvoice(rt); }
  Value load(const std::string& text) {
    auto doc = makeRef<XmlDocument>();
    std::string problem;
    EXPECT_TRUE(doc->parse(text, problem)) << problem;
    return Value::object(doc);
  }
};

TEST_F(XmlPaths, PrefixedRootAndEmptiedNamespaceReadTheSame) {
  KOB_NEEDS_SHARED_DATA();
  // Three received files with different root forms; the path starts below the root and uses no
  // prefix, and each must find a type starting "TD".
  for (const char* name : {"IT05979361218_no_decl.xml", "IT01234567890_FPR03.xml", "IT05979361218_001.xml"}) {
    Value doc = load(received(name));
    Value type = call("XMLDATAFROMPATH",
                      {doc, txt("FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/TipoDocumento")});
    EXPECT_EQ(type.textCopy().substr(0, 2), "TD") << name;
  }
}

TEST_F(XmlPaths, DefaultsAndTheMissingTagMessage) {
  // "&#232;" becomes the single byte 0xE8 and "&amp;" becomes '&'.
  Value doc = load("<r><a><b></b><c>testo &#232; &amp;</c></a></r>");
  // An empty element gives the default.
  EXPECT_EQ(call("XMLDATAFROMPATH", {doc, txt("a/b"), txt("vuoto")}).textCopy(), "vuoto");
  EXPECT_EQ(call("XMLDATAFROMPATH", {doc, txt("a/c")}).textCopy(), "testo \xE8 &");
  // A numeric default comes back as a number when the path is missing.
  EXPECT_EQ(call("XMLDATAFROMPATH", {doc, txt("a/x/y"), num(0)}).asNumber(), 0);
  // Without a default, the queued Enter dismisses the message; the message names <x>, the first
  // tag missing, and the result is nil.
  backend->key(kob::key::kEnter);
  EXPECT_TRUE(call("XMLDATAFROMPATH", {doc, txt("a/x/y")}).isNil());
  EXPECT_TRUE(sawText("tag <x> non trovato"));
  EXPECT_TRUE(call("XMLITERATORFROMPATH", {doc, txt("z"), yes(false)}).isNil());
}

TEST_F(XmlPaths, IteratorGoesForwardAndRepeatsTheLastTag) {
  Value doc = load("<r><l><n>1</n><v>a</v></l><l><n>2</n><v>b</v></l></r>");
  // An iterator keeps a position in the document; each request searches only from there onward.
  Value it = call("XMLITERATORFROMPATH", {doc, txt("r")});
  ASSERT_TRUE(it.isObject());
  EXPECT_EQ(call("XMLDATAFROMITERATOR", {it, txt("n")}).textCopy(), "1");
  // Asking the same tag again returns the same element instead of moving past it.
  EXPECT_EQ(call("XMLDATAFROMITERATOR", {it, txt("n")}).textCopy(), "1");
  EXPECT_EQ(call("XMLDATAFROMITERATOR", {it, txt("v")}).textCopy(), "a");
  // A tag asked after another moves forward to the next "n", in the second <l>.
  EXPECT_EQ(call("XMLDATAFROMITERATOR", {it, txt("n")}).textCopy(), "2");
  // Never looks back: the first "v" is behind.
  EXPECT_EQ(call("XMLDATAFROMITERATOR", {it, txt("v")}).textCopy(), "b");
  // No further "n" remains, so the default is returned.
  EXPECT_EQ(call("XMLDATAFROMITERATOR", {it, txt("n"), txt("fine")}).textCopy(), "fine");
}

TEST_F(XmlPaths, FirstAnswersTheSameWhenAskedAgainAndForgetsOnANewParse) {
  XmlDocument doc;
  std::string problem;
  ASSERT_TRUE(doc.parse("<r><a><c>1</c></a><b><c>2</c><d/></b></r>", problem)) << problem;
  const xml::Node a = doc.first("a"), b = doc.first("b");
  // Asked twice each, in turns: below the document, below each element,
  // names found and missing, one longer than any kept.
  const std::string longName(40, 'c');
  // Two rounds must answer alike: the second round reads whatever the first round kept.
  for (int round = 0; round < 2; ++round) {
    EXPECT_STREQ(doc.first("c").text().get(), "1");
    EXPECT_STREQ(doc.first("c", a).text().get(), "1");
    EXPECT_STREQ(doc.first("c", b).text().get(), "2");
    EXPECT_TRUE(doc.first("d", b));
    EXPECT_FALSE(doc.first("d", a));
    EXPECT_FALSE(doc.first("cc"));
    EXPECT_FALSE(doc.first(longName));
  }
  // Below another document, parsed again in between: answered each time.
  XmlDocument other;
  // Nodes of a second document, parsed again between lookups, are answered from that document each
  // time.
  for (const char* c : {"4", "5"}) {
    ASSERT_TRUE(other.parse(std::string("<r><c>") + c + "</c></r>", problem)) << problem;
    EXPECT_STREQ(doc.first("c", other.node()).text().get(), c);
  }
  // After a new parse the old answers are gone: "a" is no longer found, "c" gives 3, and the long
  // name is now found.
  ASSERT_TRUE(doc.parse("<r><b><c>3</c></b><" + longName + "/></r>", problem)) << problem;
  EXPECT_STREQ(doc.first("c").text().get(), "3");
  EXPECT_FALSE(doc.first("a"));
  EXPECT_TRUE(doc.first(longName));
}

TEST_F(XmlPaths, DocumentTypesAndOversizedTextsAreRefused) {
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>", "DTD"},
      {"<?xml version=\"1.0\"?><!-- a --><!doctype r><r/>", "DTD"},
      {"<r><![CDATA[x]]><!EnTiTy e \"x\"></r>", "DTD"},
      {"<!DOCTYPE r><r/>", "DTD"},
      {"<r>!!<!!<!ENTITY e \"x\"></r>", "DTD"},
      {"<r><a></r>", "non \xE8 leggibile"},
      {std::string(XmlDocument::kMaxBytes + 1, ' '), "troppo grande"},
  };
  // Any refusal leaves the document empty, whatever the reason in problem.
  for (const Case& c : cases) {
    XmlDocument doc;
    std::string problem;
    EXPECT_FALSE(doc.parse(c.text, problem));
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_TRUE(doc.empty());
  }
}

// A "!" anywhere else, or "<!" opening a comment or a CDATA section, is no
// declaration.
TEST_F(XmlPaths, ExclamationMarksElsewhereAreRead) {
  // These '!' sit in an attribute, in text, in a comment, in CDATA, and in text not preceded by
  // '<'.
  for (const char* text : {"<r a=\"!\">Ciao!</r>", "<r><!-- ! --><![CDATA[!<!]]>!</r>", "<r>!DOCTYPE</r>"}) {
    XmlDocument doc;
    std::string problem;
    EXPECT_TRUE(doc.parse(text, problem)) << text << ": " << problem;
    EXPECT_TRUE(doc.first("r")) << text;
  }
}

// An xs:date: four, two and two digits of a day that exists, with no zone,
// Z, or an offset up to 14:00; anything around or between them refuses it.
TEST(XsDate, DaysAndZonesAsWritten) {
  struct Case {
    const char* text;
    // y == 0 marks a text that must be refused.
    int y, m, d;  // 0: refused
  } cases[] = {
      {"2014-12-18", 2014, 12, 18},       {"2014-12-18Z", 2014, 12, 18},      {"2014-12-18+01:00", 2014, 12, 18},
      {"2014-12-18-13:59", 2014, 12, 18}, {"2014-12-18+14:00", 2014, 12, 18}, {"2016-02-29", 2016, 2, 29},
      {"0001-01-01", 1, 1, 1},            {"2014-12-18+14:01", 0, 0, 0},      {"2014-12-18+15:00", 0, 0, 0},
      {"2014-12-18+1:00", 0, 0, 0},       {"2014-12-18+01:60", 0, 0, 0},      {"2014-12-18+0100", 0, 0, 0},
      {"2014-12-18z", 0, 0, 0},           {"2014-12-18+01:00Z", 0, 0, 0},     {"2014-12-18 ", 0, 0, 0},
      {" 2014-12-18", 0, 0, 0},           {"2014-02-29", 0, 0, 0},            {"0000-01-01", 0, 0, 0},
      {"2014-13-01", 0, 0, 0},            {"2014-00-10", 0, 0, 0},            {"2014-12-32", 0, 0, 0},
      {"2014-12-00", 0, 0, 0},            {"2014-1-18", 0, 0, 0},             {"20141218", 0, 0, 0},
      {"2014/12/18", 0, 0, 0},            {"2O14-12-18", 0, 0, 0},            {"", 0, 0, 0},
      {"2014-12-18+01:00:00", 0, 0, 0},   {"12014-12-18", 0, 0, 0},           {"2014-12-1a", 0, 0, 0},
  };
  // The offset needs a two-digit hour, a colon and minutes below 60, up to ±14:00 exactly. Only an
  // upper-case Z is accepted, and the year must have exactly four digits and not be 0000. 29
  // February is valid in 2016 but not in 2014.
  for (const Case& c : cases) {
    const std::optional<Date> d = xsDate(c.text);
    if (c.y == 0) {
      EXPECT_FALSE(d) << c.text;
      continue;
    }
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(*d, Date::fromYmd(c.y, c.m, c.d)) << c.text;
  }
}

// UTF-8 text is converted to single bytes: é becomes 0xE9, the no-break space C2 A0 a plain space,
// € 0x80, and a character with no byte '?'.
TEST_F(XmlPaths, TextsOutsideTheCodePageAndNoBreakSpaces) {
  Value doc = load("<r><d>caf\xC3\xA9\xC2\xA0\xE2\x82\xAC \xE4\xB8\xAD</d></r>");
  EXPECT_EQ(call("XMLDATAFROMPATH", {doc, txt("d")}).textCopy(), "caf\xE9 \x80 ?");
}

}  // namespace
}  // namespace kob::einvoice::test
