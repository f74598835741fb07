// The utility functions called by name, as forms and layouts call them.
#include "vorlan/util/register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "tests/support/call_registered.h"
#include "vorlan/util/command_line.h"
#include "vorlan/util/token_print.h"

namespace kob::util {
namespace {

// Only the utility functions are registered; call looks a function up by name and runs it with the
// given values.
class UtilByName : public ::testing::Test {
 protected:
  UtilByName() { registerUtilFunctions(rt_); }

  Value call(std::string_view name, std::vector<Value> args) {
    return kob::testing::callRegistered(rt_, name, std::move(args));
  }
  static Value t(std::string_view s) { return Value::text(s); }
  static Value n(double v) { return Value::number(v); }

  Runtime rt_;
};

TEST_F(UtilByName, EveryFunctionIsRegistered) {
  // Only presence in the registry is checked here; the behaviour is covered by the tests below.
  for (const char* name :
       {"ARGP", "ALLDIGITS", "AMAXSTRLEN", "ATOTAL", "EXEC", "ALLTRIMLEN", "TRIMLEN", "ITOJ",
        "LASTDAY", "MAXTOKLEN", "ASCPOS", "CHRCOUNT", "CHRREM", "CHRSWAP", "STREXPAND", "HEX2RGB",
        "GETDIR", "TOKVPRINT", "CTRLCF", "CTRLPIVA", "CTRLIBAN", "VRL_ISEMAIL", "XMLENCODE",
        "XMLDECODE", "HTMLENCODE", "DEC2BASE", "BASE2DEC", "NUMTRD", "NUM2TEXT", "EUR2TEXT"})
    EXPECT_TRUE(rt_.functions().contains(name)) << name;
}

TEST_F(UtilByName, ArgpReadsTheArgumentsSetAtStart) {
  // Before any arguments are set, a requested option gives empty text.
  EXPECT_EQ(call("ARGP", {t("/A:")}).asText(), "");
  // Then "/u:" finds "/U:anna", and with both "/a:005" and "/A:007" present, "/A:" gives "007"; an
  // option that is absent still gives empty text.
  rt_.service<CommandLine>().setArguments({"/a:005", "/A:007", "/U:anna"});
  EXPECT_EQ(call("ARGP", {t("/A:")}).asText(), "007");
  EXPECT_EQ(call("ARGP", {t("/u:")}).asText(), "anna");
  EXPECT_EQ(call("ARGP", {t("/T:")}).asText(), "");
}

TEST_F(UtilByName, TextArrayAndDateFunctions) {
  // Without a length, the blanks after the digits do not fail the check; with length 6 they fall
  // inside the checked span and the result is false.
  EXPECT_TRUE(call("ALLDIGITS", {t("0012  ")}).asLogical());
  EXPECT_FALSE(call("ALLDIGITS", {t("0012  "), n(6)}).asLogical());
  // Nil arguments still produce a value that is not Nil.
  EXPECT_FALSE(call("ALLDIGITS", {Value(), Value()}).isNil());
  // In this mixed array the longest text is "abcd" at 4, and the numbers add up to 3+1.5 = 4.5.
  Value arr = Value::array({t("ab"), n(3), t("abcd"), n(1.5)});
  EXPECT_EQ(call("AMAXSTRLEN", {arr}).asNumber(), 4);
  EXPECT_EQ(call("ATOTAL", {arr}).asNumber(), 4.5);
  // An argument that is not an array gives 0 rather than an error.
  EXPECT_EQ(call("AMAXSTRLEN", {n(1)}).asNumber(), 0);  // not an array
  EXPECT_EQ(call("EXEC", {t("x"), n(1), n(2)}).asText(), "x");
  // ALLTRIMLEN drops blanks on both sides, giving 2; TRIMLEN drops only the trailing ones, so "
  // ab" is left and the result is 4.
  EXPECT_EQ(call("ALLTRIMLEN", {t("  ab  ")}).asNumber(), 2);
  EXPECT_EQ(call("TRIMLEN", {t("  ab  ")}).asNumber(), 4);
  // 2023 has no 29 February, so the result is an empty date that still has the date type.
  EXPECT_TRUE(call("ITOJ", {n(2023), n(2), n(29)}).asDate().empty());
  EXPECT_TRUE(call("ITOJ", {n(2023), n(2), n(29)}).isDate());
  EXPECT_EQ(call("ITOJ", {n(2024), n(2), n(29)}).asDate(), Date::fromYmd(2024, 2, 29));
  // 2024 is a leap year, so the last day of February is the 29th.
  EXPECT_EQ(call("LASTDAY", {Value::date(Date::fromYmd(2024, 2, 3))}).asDate(),
            Date::fromYmd(2024, 2, 29));
  // The pieces are "ab", "cdef" and "g", and the longest has 4 characters.
  EXPECT_EQ(call("MAXTOKLEN", {t("ab|cdef|g"), t("|")}).asNumber(), 4);
  // Without a position, the code of the last character is returned; position 1 gives the first
  // character.
  EXPECT_EQ(call("ASCPOS", {t("AB")}).asNumber(), 'B');
  EXPECT_EQ(call("ASCPOS", {t("AB"), n(1)}).asNumber(), 'A');
  // The first argument is the character counted, the second the text searched.
  EXPECT_EQ(call("CHRCOUNT", {t("a"), t("banana")}).asNumber(), 3);
  EXPECT_EQ(call("CHRREM", {t("a b-c"), t(" -")}).asText(), "abc");
  // Without a replacement, CHRSWAP deletes the listed characters; with "_", each blank becomes
  // "_".
  EXPECT_EQ(call("CHRSWAP", {t("a b c"), t(" ")}).asText(), "abc");
  EXPECT_EQ(call("CHRSWAP", {t("a b"), t(" "), t("_")}).asText(), "a_b");
  EXPECT_EQ(call("STREXPAND", {t("ABC"), t("-")}).asText(), "A-B-C");
  EXPECT_EQ(call("STREXPAND", {t("ABC"), n(5)}).asText(), "A B C");
  // A single character has no gap to fill and comes back unchanged.
  EXPECT_EQ(call("STREXPAND", {t("A")}).asText(), "A");
  Value rgb = call("HEX2RGB", {t("0000FF")});
  ASSERT_TRUE(rgb.isArray());
  ASSERT_EQ(rgb.asArray()->items.size(), 3u);
  EXPECT_EQ(rgb.asArray()->items[0].asNumber(), 1);
  EXPECT_EQ(rgb.asArray()->items[1].asNumber(), 0);
  EXPECT_EQ(rgb.asArray()->items[2].asNumber(), 0);
}

TEST_F(UtilByName, ChecksAndCoding) {
  EXPECT_TRUE(call("CTRLCF", {t("RSSMRA85T10A562S")}).asLogical());
  // A number in place of text fails the check instead of raising an error.
  EXPECT_FALSE(call("CTRLCF", {n(5)}).asLogical());
  EXPECT_TRUE(call("CTRLPIVA", {t("00000000000")}).asLogical());
  EXPECT_TRUE(call("CTRLIBAN", {t("IT71Y4344194614023672459169")}).asLogical());
  // Empty text or nil passes when the second argument is left out. With .F., empty text fails, a
  // text containing an address among other words passes, and a number fails.
  EXPECT_TRUE(call("VRL_ISEMAIL", {t("")}).asLogical());
  EXPECT_TRUE(call("VRL_ISEMAIL", {Value()}).asLogical());
  EXPECT_FALSE(call("VRL_ISEMAIL", {t(""), Value::logical(false)}).asLogical());
  EXPECT_TRUE(call("VRL_ISEMAIL", {t("scrivi a a@b.it"), Value::logical(false)}).asLogical());
  EXPECT_FALSE(call("VRL_ISEMAIL", {n(12), Value::logical(false)}).asLogical());
  EXPECT_EQ(call("XMLENCODE", {t("<&>")}).asText(), "&lt;&amp;&gt;");
  EXPECT_EQ(call("XMLDECODE", {t("&euro;")}).asText(), "\x80");
  EXPECT_EQ(call("HTMLENCODE", {t("\xE8")}).asText(), "&egrave;");
  // 1296 is 36 squared and needs three base-36 digits, so width 2 overflows and the result is
  // "**".
  EXPECT_EQ(call("DEC2BASE", {n(1296), n(36), n(2)}).asText(), "**");
  // With no base given, 36 becomes "10" and "ZZ" becomes 35*36+35 = 1295, so both directions
  // default to base 36.
  EXPECT_EQ(call("DEC2BASE", {n(36)}).asText(), "10");
  EXPECT_EQ(call("BASE2DEC", {t("10"), n(2)}).asNumber(), 2);
  EXPECT_EQ(call("BASE2DEC", {t("ZZ")}).asNumber(), 1295);
  EXPECT_EQ(call("NUMTRD", {t("118")}).asText(), "centodiciotto");
  EXPECT_EQ(call("NUM2TEXT", {n(1001)}).asText(), "milleuno");
  EXPECT_EQ(call("EUR2TEXT", {n(1234.5)}).asText(), "milleduecentotrentaquattro/50");
}

// Names come back sorted, without directories unless the attributes hold "D", and without dot
// names unless the third argument is .T.; files inside a subfolder are never listed.
TEST_F(UtilByName, GetDirListsEachMaskInTurn) {
  auto& fs = rt_.service<files::FileSystem>();
  std::error_code ec;
  for (const char* p : {"mem:d/b.txt", "mem:d/a.txt", "mem:d/c.dbf", "mem:d/.hidden.txt",
                        "mem:d/sub.txt/x.dbf", "mem:e/z.txt"})
    ASSERT_TRUE(fs.writeAll(p, "x", ec)) << p;
  auto names = [](const Value& v) {
    std::vector<std::string> out;
    for (const Value& e : v.asArray()->items) out.push_back(e.textCopy());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(call("GETDIR", {t("mem:d/*.txt"), t("")})), (V{"a.txt", "b.txt"}));
  EXPECT_EQ(names(call("GETDIR", {t("mem:d/*.txt"), t("D")})), (V{"a.txt", "b.txt", "sub.txt"}));
  EXPECT_EQ(names(call("GETDIR", {t("mem:d/*.txt"), t(""), Value::logical(true)})),
            (V{".hidden.txt", "a.txt", "b.txt"}));
  // Two masks joined by the byte \xA7 are listed one after the other: all of the first mask's
  // result, then all of the second's, so "z.txt" precedes "c.dbf".
  EXPECT_EQ(names(call("GETDIR", {t("mem:e/*.*\xA7mem:d/*.dbf"), t("")})), (V{"z.txt", "c.dbf"}));
  // A folder that does not exist gives an empty array.
  EXPECT_EQ(names(call("GETDIR", {t("mem:none/*.*"), t("")})), V{});
  EXPECT_EQ(names(call("GETDIR", {t("mem:*.*"), t("D")})), (V{"d", "e"}));
  // A mask in upper case with a backslash separator still finds the lower-case file in the memory
  // folder.
  EXPECT_EQ(names(call("GETDIR", {t("MEM:D\\*.DBF"), t("")})), (V{"c.dbf"}));
}

TEST_F(UtilByName, GetDirOnDisk) {
  std::mt19937_64 rng(std::random_device{}());
  // The same rules are checked on disk, in a fresh temporary folder with a random name.
  auto dir = std::filesystem::temp_directory_path() / ("kob_util_getdir_" + std::to_string(rng()));
  std::filesystem::create_directories(dir / "Company1");
  std::filesystem::create_directories(dir / ".git");
  for (const char* name : {"b.DBF", "a.dbf", "note.txt", ".x.dbf"})
    std::ofstream(dir / name) << "x";
  std::string base = dir.string() + "/";
  auto names = [](const Value& v) {
    std::vector<std::string> out;
    for (const Value& e : v.asArray()->items) out.push_back(e.textCopy());
    return out;
  };
  using V = std::vector<std::string>;
  // "b.DBF" matches "*.dbf" and sorts after "a.dbf", so both matching and ordering ignore case
  // here.
  EXPECT_EQ(names(call("GETDIR", {t(base + "*.dbf"), t("")})), (V{"a.dbf", "b.DBF"}));
  EXPECT_EQ(names(call("GETDIR", {t(base + "*.*"), t("D")})),
            (V{"Company1", "a.dbf", "b.DBF", "note.txt"}));
  // With dot names allowed, ".git" and ".x.dbf" come first; in the next call the lower-case "d"
  // works like "D".
  EXPECT_EQ(names(call("GETDIR", {t(base + "*"), t("D"), Value::logical(true)})),
            (V{".git", ".x.dbf", "Company1", "a.dbf", "b.DBF", "note.txt"}));
  EXPECT_EQ(names(call("GETDIR", {t(base + "*.txt\xA7" + base + "C*"), t("d")})),
            (V{"note.txt", "Company1"}));
  std::filesystem::remove_all(dir);
}

TEST_F(UtilByName, TokVPrintWritesOnePiecePerRow) {
  struct Written {
    int row, col;
    std::string text;
    std::string colour;
  };
  std::vector<Written> written;
  // The hook receives every screen write, so the test records row, column, text and colour instead
  // of drawing.
  rt_.service<TextScreenHook>().setWriter([&](int r, int c, std::string_view s, const Value& col) {
    written.push_back({r, c, std::string(s), col.textCopy()});
  });
  // Row 3, column 10, pieces split at "|", a colour and width 7: this gives three writes on rows 3
  // to 5, each piece centred in 7 columns, as in "  uno  ".
  call("TOKVPRINT", {n(3), n(10), t("uno|due|tre"), t("|"), t("W+/B"), n(7)});
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0].row, 3);
  EXPECT_EQ(written[2].row, 5);
  EXPECT_EQ(written[1].col, 10);
  EXPECT_EQ(written[0].text, "  uno  ");
  EXPECT_EQ(written[1].colour, "W+/B");
  written.clear();
  // Without a width the pieces are written as they are, without padding.
  call("TOKVPRINT", {n(0), n(0), t("a;bb"), t(";"), t("N/W")});
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].text, "bb");
  written.clear();
  // Huge and negative coordinates and width must not overflow the row arithmetic: both pieces are
  // still written, on increasing rows.
  call("TOKVPRINT", {n(1e300), n(-1e300), t("a;b"), t(";"), t("N/W"), n(1e300)});
  ASSERT_EQ(written.size(), 2u);  // far off the screen, but no overflow
  EXPECT_LT(written[0].row, written[1].row);
}

TEST(UtilTokenRows, SplitAndCentre) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tokenRows("a|b", "|", std::nullopt), (V{"a", "b"}));
  // An empty separator keeps the text whole.
  EXPECT_EQ(tokenRows("abc", "", std::nullopt), (V{"abc"}));
  // A trailing separator yields a last empty piece, which is padded to the width as four blanks.
  EXPECT_EQ(tokenRows("ab|", "|", 4), (V{" ab ", "    "}));
  // A piece longer than the width is cut to its first 4 characters.
  EXPECT_EQ(tokenRows("abcdef", "|", 4), (V{"abcd"}));
  // When the padding is odd, the extra blank goes on the right: one blank before "a" and two
  // after.
  EXPECT_EQ(tokenRows("a", "|", 4), (V{" a  "}));
}

}  // namespace
}  // namespace kob::util
