// Base names, numbered free names and base64 shared by the e-invoice modules.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "books/einvoice/base64.h"
#include "books/einvoice/file_names.h"

namespace kob::einvoice {
namespace {

// The last component after any slash or backslash is kept, with surrounding blanks trimmed.
// Control characters and colons are removed, and a double dot becomes a single one; "..", a
// trailing separator or an empty name all give "".
TEST(FileNames, BaseNameKeepsTheLastComponentOnly) {
  struct Case {
    const char* given;
    const char* expected;
  };
  for (const Case& c : {Case{"../../etc/passwd", "passwd"}, Case{"C:\\x\\..\\IT1.xml", "IT1.xml"},
                        Case{" a/b.xml.p7m ", "b.xml.p7m"}, Case{"..", ""}, Case{"a/", ""}, Case{"", ""},
                        Case{"x\x01y:z", "xyz"}, Case{"a..b", "a.b"}}) {
    EXPECT_EQ(FileNames::baseName(c.given), c.expected) << c.given;
  }
}

// "_N" is inserted before the first dot, counting N from 1 until isTaken refuses it. For
// "A.xml.p7m", both the name and "A_1.xml.p7m" are taken, so the result is "A_2.xml.p7m". A
// leading dot is not taken as the first dot, so ".hidden" gives ".hidden_1"; a free name comes
// back unchanged.
TEST(FileNames, NumberedBeforeTheFirstDotUntilFree) {
  const std::set<std::string> taken{"A.xml.p7m", "A_1.xml.p7m", "B", ".hidden", "C.xml"};
  auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
  struct Case {
    const char* given;
    const char* expected;
  };
  for (const Case& c : {Case{"A.xml.p7m", "A_2.xml.p7m"}, Case{"B", "B_1"}, Case{".hidden", ".hidden_1"},
                        Case{"C.xml", "C_1.xml"}, Case{"D.xml", "D.xml"}}) {
    EXPECT_EQ(FileNames::numbered(c.given, isTaken), c.expected) << c.given;
  }
}

TEST(Base64, BothWaysInOneLineOrLinesOf64) {
  std::string all;
  // Every byte value from 0 to 255, so the whole alphabet and padding are exercised.
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"), all}) {
    const std::string text = Base64::encode(bytes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::decode(text).value_or("?"), bytes);
    // Lines and blanks of a pretty-printed reply do not matter.
    std::string broken;
    // A newline and two blanks are inserted after every tenth character, as in an indented reply.
    for (size_t i = 0; i < text.size(); ++i) broken += (i % 10 == 9 ? "\n  " : "") + text.substr(i, 1);
    EXPECT_EQ(Base64::decode(broken).value_or("?"), bytes);
    const std::string lines = Base64::encode(bytes, Base64::Layout::lines64);
    // One newline per started line of 64, the last line included: 256 bytes encode to 344
    // characters, which with (344 + 63) / 64 = 6 newlines makes 350; empty input stays empty.
    EXPECT_EQ(lines.size(), text.size() + (text.size() + 63) / 64);
    // Newlines sit at 64, 129, 194 and so on: each full line is 64 characters plus its newline.
    for (size_t at = 64; at < lines.size(); at += 65) EXPECT_EQ(lines[at], '\n') << at;
    EXPECT_EQ(Base64::decode(lines).value_or("?"), bytes);
  }
  EXPECT_EQ(Base64::encode("Man"), "TWFu");
  // A length of three is not a group of four; '!' and '-' lie outside the alphabet.
  EXPECT_FALSE(Base64::decode("abc"));
  EXPECT_FALSE(Base64::decode("a!c="));
  EXPECT_FALSE(Base64::decode("TW-u"));
}

// Malformed texts are refused without throwing: padding alone, padding in
// the middle or too long, lengths that are not groups of four, bytes outside
// the alphabet; the well-formed endings of one and two bytes decode.
TEST(Base64, MalformedTextsAreRefusedAndNeverThrow) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  // Blanks, CR and LF are skipped, but a NUL byte and any byte above 0x7F are refused. Padding is
  // accepted only at the very end, at most two characters; "AAAA" gives three zero bytes.
  const Case cases[] = {
      {"====", std::nullopt},
      {"========", std::nullopt},
      {"=", std::nullopt},
      {"==", std::nullopt},
      {"\n = = = =\n", std::nullopt},
      {"A===", std::nullopt},
      {"TWFu====", std::nullopt},
      {"TQ==TWFu", std::nullopt},
      {"TQ=a", std::nullopt},
      {"TWE=TWE=", std::nullopt},
      {"TWFu=", std::nullopt},
      {"TWE==", std::nullopt},
      {"TQ=", std::nullopt},
      {"T", std::nullopt},
      {"TWFuT", std::nullopt},
      {"TWFuTW", std::nullopt},
      {"TWF\xC3\xA8", std::nullopt},
      {std::string("TW\0u", 4), std::nullopt},
      {"TW_u", std::nullopt},
      {"TWFu\x80", std::nullopt},
      {"TQ==", std::string("M")},
      {"TWE=", std::string("Ma")},
      {"TWFu", std::string("Man")},
      {" T W\r\nF u ", std::string("Man")},
      {"", std::string()},
      {" \n", std::string()},
      {"AAAA", std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got;
    // The assignment sits inside EXPECT_NO_THROW, so an exception counts as a failure instead of
    // ending the test.
    EXPECT_NO_THROW(got = Base64::decode(c.text)) << c.text;
    EXPECT_EQ(got, c.bytes) << c.text;
  }
}

}  // namespace
}  // namespace kob::einvoice
