// XML and HTML entity coding of Windows-1252 texts.
#include "vorlan/util/entities.h"

#include <gtest/gtest.h>

#include "platform/core/codepage.h"

namespace kob::util {
namespace {

std::string byteText(int b) { return std::string(1, static_cast<char>(b)); }

TEST(UtilXmlEncode, FiveCharactersOnly) {
  EXPECT_EQ(xmlEncode("a&b<c>d'e\"f"), "a&amp;b&lt;c&gt;d&apos;e&quot;f");
  EXPECT_EQ(xmlEncode("&amp;"), "&amp;amp;");
  EXPECT_EQ(xmlEncode("\xE8\x80"), "\xE8\x80");  // no character-set conversion
  EXPECT_EQ(xmlEncode(""), "");
}

TEST(UtilXmlDecode, TableOfCases) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"&amp;&gt;&apos;&lt;&quot;", "&>'<\""},
      {"&amp;lt;", "&lt;"},          // one pass: results are not examined again
      {"&#8216;", "&#8216;"},        // Unicode left single quote stays
      {"&#145;", "\x91"},
      {"&euro;", "\x80"},
      {"&#8364;", "\x80"},
      {"&#128;", "&#128;"},          // the byte value of the euro is not its entity
      {"&#130;", "\x82"},
      {"&#8218;", "&#8218;"},
      {"&#381;", "\x8E"},
      {"&#382;", "\x9E"},
      {"&Dagger;&dagger;", "\x87\x86"},
      {"&egrave;", "\xE8"},
      {"&#232;", "\xE8"},
      {"&#xE8;", "&#xE8;"},          // hexadecimal forms stay
      {"&#0232;", "&#0232;"},
      {"&#65;", "&#65;"},            // other decimal codes stay
      {"&#34;&#38;&#39;&#60;&#62;", "\"&'<>"},
      {"&unknown;", "&unknown;"},
      {"&EGRAVE;", "&EGRAVE;"},      // names are case-sensitive
      {"a & b", "a & b"},
      {"&", "&"},
      {"&amp", "&amp"},
      {"&&amp;", "&&"},
      {"caff\xC3\xA8", "caff\xE8"},  // UTF-8 converted first
      {"\xE2\x82\xAC", "\x80"},
      {"\xE4\xB8\xAD", "?"},         // a character the code page lacks
      {"\xFF", "?"},                 // invalid UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(xmlDecode(c.in), c.out) << c.in;
}

TEST(UtilHtmlEncode, TableOfCases) {
  EXPECT_EQ(htmlEncode("\xE8"), "&egrave;");
  EXPECT_EQ(htmlEncode("a&b"), "a&amp;b");
  EXPECT_EQ(htmlEncode("'"), "&apos;");
  EXPECT_EQ(htmlEncode("\x80 \x9F"), "&euro; &Yuml;");
  EXPECT_EQ(htmlEncode("\x8E\x9E"), "&#381;&#382;");
  EXPECT_EQ(htmlEncode("\xA0"), "&nbsp;");
  EXPECT_EQ(htmlEncode("\x81"), "\xC2\x81");  // undefined: left as it is, in UTF-8
  EXPECT_EQ(htmlEncode("plain"), "plain");
}

TEST(UtilHtmlEncode, NamesCoverEveryDefinedHighByte) {
  int named = 0;
  for (int b = 128; b < 256; ++b) {
    if (!htmlEntityName(static_cast<unsigned char>(b)).empty()) ++named;
  }
  EXPECT_EQ(named, 121);
  for (int b : {129, 141, 142, 143, 144, 157, 158})
    EXPECT_TRUE(htmlEntityName(static_cast<unsigned char>(b)).empty()) << b;
}

TEST(UtilEntities, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    std::string one = byteText(b);
    // HTML output decodes back to the same byte.
    EXPECT_EQ(xmlDecode(htmlEncode(one)), one) << b;
    // XML output, carried as UTF-8, decodes back to the same byte.
    EXPECT_EQ(xmlDecode(cp1252::toUtf8(xmlEncode(one))), one) << b;
    // The entity name, where there is one.
    std::string_view name = htmlEntityName(static_cast<unsigned char>(b));
    if (!name.empty()) {
      EXPECT_EQ(xmlDecode("&" + std::string(name) + ";"), one) << name;
    }
    // The decimal entity of 160..255 and of the XML characters.
    if (b >= 160 || b == 34 || b == 38 || b == 39 || b == 60 || b == 62) {
      EXPECT_EQ(xmlDecode("&#" + std::to_string(b) + ";"), one) << b;
    }
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(xmlDecode(htmlEncode(all)), all);
  EXPECT_EQ(xmlDecode(cp1252::toUtf8(xmlEncode(all))), all);
}

}  // namespace
}  // namespace kob::util
