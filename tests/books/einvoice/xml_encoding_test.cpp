// The encoding an XML declaration names and the check of UTF-8 text, byte by
// byte, wherever the first bad byte lies.
#include "books/einvoice/xml_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace kob::einvoice::test {
namespace {

struct DeclarationCase {
  std::string text, named;
};

TEST(XmlEncoding, TheDeclarationNamesTheEncoding) {
  // The name comes back in upper case, and either quote may open or close it. Blanks may surround
  // '='. An empty value is passed over for a later encoding, and "encodingencoding" still matches.
  // The declaration must start at offset 0; an unquoted value, an inner blank, "Encoding", an
  // unclosed value or an attribute padded too far in (150 blanks are read, 200 are not) all give
  // "".
  const DeclarationCase cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "UTF-8"},
      {"<?xml version='1.0' encoding = 'iso-8859-1' ?><a/>", "ISO-8859-1"},
      {"<?xml version=\"1.0\" encoding\t=\n\"windows-1252'?>", "WINDOWS-1252"},
      {"<?xml version=\"1.0\" encoding=\"EBCDIC-IT\"?><a/>", "EBCDIC-IT"},
      {"<?xml version=\"1.0\" encoding=\"x.y_z:1-2\"?>", "X.Y_Z:1-2"},
      {"<?xml encoding=\"\" encoding=\"UTF-16\"?>", "UTF-16"},
      {"<?xml encodingencoding=\"LATIN1\"?>", "LATIN1"},
      {"<?xml version=\"1.0\"?><a/>", ""},
      {"<a encoding=\"UTF-16\"/>", ""},
      {" <?xml version=\"1.0\" encoding=\"UTF-16\"?>", ""},
      {"<?xml version=\"1.0\"?><a encoding=\"UTF-16\"/>", ""},
      {"<?xml encoding=\"a b\"?>", ""},
      {"<?xml encoding=UTF-8?>", ""},
      {"<?xml Encoding=\"UTF-16\"?>", ""},
      {"<?xml version=\"1.0\" encoding=\"UTF-16", ""},
      {"<?xml version=\"1.0\"" + std::string(200, ' ') + "encoding=\"UTF-16\"?>", ""},
      {"<?xml version=\"1.0\"" + std::string(150, ' ') + "encoding=\"UTF-16\"?>", "UTF-16"},
  };
  for (const DeclarationCase& c : cases) EXPECT_EQ(XmlEncoding::declared(c.text), c.named) << c.text;
}

struct Utf8Case {
  std::string bad;  // a sequence that is not UTF-8
  const char* why;
};

TEST(XmlEncoding, TheFirstBadByteIsFoundWhereverItLies) {
  // Nine valid bytes: one character each of 2, 3 and 4 bytes.
  const std::string good = "\xC3\xA0\xE2\x82\xAC\xF0\x9F\x98\x80";  // 2, 3 and 4 bytes
  EXPECT_EQ(XmlEncoding::invalidUtf8(""), std::string::npos);
  EXPECT_EQ(XmlEncoding::invalidUtf8(std::string(40, 'a') + good + std::string(17, 'b') + good), std::string::npos);
  const Utf8Case cases[] = {{"\xFF", "never in UTF-8"},
                            {"\x80", "a continuation alone"},
                            {"\xC0\x80", "overlong"},
                            {"\xED\xA0\x80", "a surrogate"},
                            {"\xF4\x90\x80\x80", "beyond U+10FFFF"},
                            {"\xC3" "a", "cut short by ASCII"}};
  // Each bad sequence is tried at offsets 0 to 19, with ASCII around it and also after the
  // multibyte sample. The result is the sequence's first byte: with at = 5 after the sample, 9 + 5
  // = 14.
  for (const Utf8Case& c : cases)
    for (size_t at = 0; at < 20; ++at) {
      const std::string text = std::string(at, 'a') + c.bad + std::string(20, 'z');
      EXPECT_EQ(XmlEncoding::invalidUtf8(text), at) << c.why << " at " << at;
      EXPECT_EQ(XmlEncoding::invalidUtf8(good + std::string(at, 'a') + c.bad), good.size() + at) << c.why << " at " << at;
    }
  // A three-byte lead cut short by the end of text is reported at its lead, offset 10.
  EXPECT_EQ(XmlEncoding::invalidUtf8("abcdefghij\xE2\x82"), 10u) << "cut short by the end";
}

}  // namespace
}  // namespace kob::einvoice::test
