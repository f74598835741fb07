// The form syntax of rescomp: what each construct writes, that every fault
// stops with its file and line, and that forms/*.frm reach the container.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/rescomp/form_source.h"
#include "tools/rescomp/resource_tree.h"
#include "tools/rescomp/source_error.h"

namespace kob::rescomp {
namespace {

namespace fs = std::filesystem;

// Writes a string the way the compiler does: a two-byte length, low byte first, then the text. For
// example "ab" becomes 0x02 0x00 'a' 'b'.
std::string str(std::string_view s) {
  std::string out;
  out.push_back(static_cast<char>(s.size() & 0xFF));
  out.push_back(static_cast<char>(s.size() >> 8));
  return out + std::string(s);
}

// The header of a form with the given size text and keys, then `count` items.
std::string head(int top, int left, std::string_view size, std::string_view colours, std::string_view keys,
                 int count) {
  // The page help is always written empty here. The page-help case therefore builds its expected
  // bytes by hand. Top, left and the item count are one byte each.
  std::string out;
  out.push_back(static_cast<char>(top));
  out.push_back(static_cast<char>(left));
  out += str("") + str(size) + str(colours) + str(keys);
  out.push_back(static_cast<char>(count));
  return out;
}

const char* kHead = "top 2\nleft 1\nsize 23 6\n";

// A source text and the exact record bytes it must compile to.
struct FormCase {
  std::string source;
  std::string expected;
};

// Traced from the cases: "5 0" gives "0500", while negatives such as "-7 -3" are not padded
// ("-7-3"). Header and footer follow the size after a 0xA7 separator, and a quoted size is written
// unchanged. Keys block entries are joined with 0xA7. The UTF-8 "à" in a label becomes the single
// byte 0xE0.
TEST(FormSource, EachConstructWritesItsBytes) {
  // A field with no settings writes eight empty strings.
  const std::string eightEmpty = str("") + str("") + str("") + str("") + str("") + str("") + str("") + str("");
  // Field settings are written in a fixed order whatever their order in the source: source,
  // default, when, picture, decode, valid, keys, help. In the fully set field, help comes first in
  // the source but last in the bytes.
  const FormCase cases[] = {
      {kHead, head(2, 1, "2306", "", "", 0)},
      {"top 0\nleft 255\nsize -7 -3\n", head(0, 255, "-7-3", "", "", 0)},
      {"top 1\nleft 1\nsize 94 20\nheader \"Nota|riga due\"\nfooter \"#\"\n",
       head(1, 1, "9420Nota|riga due\xA7#", "", "", 0)},
      {"top 1\nleft 1\nsize 5 0\nfooter \"Invio conferma\"\n", head(1, 1, "0500\xA7Invio conferma", "", "", 0)},
      {"top 1\nleft 1\nsize \"=\"9420\"+Left(nix->descr,94)\"\n",
       head(1, 1, "=\"9420\"+Left(nix->descr,94)", "", "", 0)},
      {"top 1\nleft 1\nsize 1 1\ncolours \"31,,112\"\n", head(1, 1, "0101", "31,,112", "", 0)},
      {"top 1\nleft 1\nsize 1 1\npagehelp \"http://x/y\"\n",
       std::string("\x01\x01") + str("http://x/y") + str("0101") + str("") + str("") + std::string(1, '\0')},
      {std::string(kHead) + "keys\n  \"-8#Allega file|GetPdf()\"\n  \"-9|RicMov()\"\nend\n",
       head(2, 1, "2306", "", "-8#Allega file|GetPdf()\xA7-9|RicMov()", 0)},
      {std::string(kHead) + "keys \"=RowKeys()\"\n", head(2, 1, "2306", "", "=RowKeys()", 0)},
      {std::string(kHead) + "keys\nend\n", head(2, 1, "2306", "", "", 0)},
      {std::string(kHead) + "label 3 4 \"Città :\"\n", head(2, 1, "2306", "", "", 1) + "S\x03\x04" + str("Citt\xE0 :")},
      {std::string(kHead) + "field 0 13\nend\n", head(2, 1, "2306", "", "", 1) + std::string("G\x00\x0D", 3) + eightEmpty},
      {std::string(kHead) +
           "field 1 2\n  help \"h\"\n  source \"mX\"\n  picture \"hm2094\"\n  keys\n    \"-1|Lkp(\"C\")\"\n  end\n"
           "  valid \"V()\"\n  decode \"D()\"\n  when \".f.\"\n  default \"1\"\nend\n",
       head(2, 1, "2306", "", "", 1) + "G\x01\x02" + str("mX") + str("1") + str(".f.") + str("hm2094") + str("D()") +
           str("V()") + str("-1|Lkp(\"C\")") + str("h")},
      {std::string(kHead) + "# a comment\n\nlabel 0 0 \"a\"   \nfield 0 2\n  keys \"=FieldKeys()\"\nend\n",
       head(2, 1, "2306", "", "", 2) + std::string("S\x00\x00", 3) + str("a") + std::string("G\x00\x02", 3) +
           str("") + str("") + str("") + str("") + str("") + str("") + str("=FieldKeys()") + str("")},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.source);
    // None of these records refer to other records, so each must come back with no fixups.
    RecordImage r = FormSource::compile(c.source, "forms/t.frm");
    EXPECT_EQ(r.bytes(), c.expected);
    EXPECT_TRUE(r.fixups().empty());
  }
}

// A faulty source and the 1-based line its SourceError must name.
struct FaultCase {
  std::string source;
  int line;
};

TEST(FormSource, FaultsGiveFileAndLine) {
  const std::string h = kHead;  // three lines
  const FaultCase cases[] = {
      {"left 1\nsize 1 1\n", 2},                               // no top
      {"top 1\nleft 1\n", 2},                                  // no size
      {"top 1\ntop 2\n", 2},                                   // repeated
      {"top 256\n", 1},                                        // out of range
      {"top x\n", 1},                                          // not a number
      {"colour \"1\"\n", 1},                                   // unknown word
      {h + "colours \"1,2,3,4\"\n", 4},                        // too many colours
      {h + "colours \"300\"\n", 4},                            // not an attribute
      {h + "colours \"a\"\n", 4},                              // not a number
      {"top 1\nleft 1\nsize 100 1\n", 3},                      // width past two characters
      {"top 1\nleft 1\nsize -10 1\n", 3},
      {"top 1\nleft 1\nsize 1\n", 3},                          // no height
      {"top 1\nleft 1\nsize \"12\"\n", 3},                     // too short
      {"top 1\nleft 1\nsize \"1212\"\nheader \"x\"\n", 4},     // header with a raw size
      {"top 1\nleft 1\nheader \"a\xC2\xA7" "b\"\nsize 1 1\n", 3},  // "§" in a header
      {"top 1\nleft 1\nsize 1 1\nsize 1 1\n", 4},
      {h + "keys\n  \"-8GetPdf()\"\nend\n", 5},                // no bar
      {h + "keys\n  \"F9|GetPdf()\"\nend\n", 5},               // not a code
      {h + "keys\n  \"-9|\"\nend\n", 5},                       // no action
      {h + "keys\n  \"-9|a()|b()\"\nend\n", 5},                // bar in the action
      {h + "keys\n  \"-9|a()\xC2\xA7-8|b()\"\nend\n", 5},      // "§" inside an entry line
      {h + "keys\n  \"=Keys()\"\nend\n", 5},                   // "=" list in a block
      {h + "keys\n  \"-9|a()\"\n", 5},                         // block not closed
      {h + "keys \"-9|a()\xC2\xA7-8\"\n", 4},                  // one-line list with a bad entry
      {h + "keys \"-9|a()\"\nkeys \"-8|b()\"\n", 5},
      {h + "label 0 0 \"a\"\ntop 3\n", 5},                     // setting after an item
      {h + "label 0 \"a\"\n", 4},                              // no column
      {h + "label 0 256 \"a\"\n", 4},
      {h + "label 0 0\n", 4},                                  // no text
      {h + "label 0 0 \"\xFF\"\n", 4},                         // not UTF-8
      {h + "label 0 0 \"\xE2\x86\x92\"\n", 4},                 // not in Windows-1252
      {h + "field 0 0 x\nend\n", 4},
      {h + "field 0 0\n  source \"a\"\n  source \"b\"\nend\n", 6},
      {h + "field 0 0\n  sorce \"a\"\nend\n", 5},
      {h + "field 0 0\n  picture \"m20\"\nend\n", 5},          // memo without width
      {h + "field 0 0\n  picture \"hm2x94\"\nend\n", 5},
      {h + "field 0 0\n  keys\n    \"1\"\n  end\nend\n", 6},
      {h + "field 0 0\n  source \"a\"\n", 5},                  // field not closed
      {h + "field 0 0\n  label 0 0 \"a\"\nend\n", 5},
  };
  // Every case must throw, and the message must begin with "file:line: ".
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      FormSource::compile(c.source, "forms/x.frm");
      ADD_FAILURE() << "no error";
    } catch (const SourceError& e) {
      EXPECT_EQ(e.file(), "forms/x.frm");
      EXPECT_EQ(e.line(), c.line) << e.what();
      // rfind with position 0 only matches at the start, so a result of 0 means the message begins
      // with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("forms/x.frm:" + std::to_string(c.line) + ": ", 0), 0u);
    }
  }
}

TEST(FormSource, TooManyItemsAndTooLongTexts) {
  std::string many = kHead;
  for (int i = 0; i < 256; ++i) many += "label 0 0 \"a\"\n";
  try {
    FormSource::compile(many, "f.frm");
    ADD_FAILURE() << "no error";
  } catch (const SourceError& e) {
    EXPECT_EQ(e.line(), 3 + 256);
  }
  // The text length is stored in two bytes, so 65536 characters cannot be written.
  std::string longText = std::string(kHead) + "label 0 0 \"" + std::string(65536, 'a') + "\"\n";
  EXPECT_THROW(FormSource::compile(longText, "f.frm"), SourceError);
  // 65535, the largest two-byte length, compiles.
  std::string fits = std::string(kHead) + "label 0 0 \"" + std::string(65535, 'a') + "\"\n";
  // The header, then the letter and two position bytes (3), the two-byte length (2) and the text.
  EXPECT_EQ(FormSource::compile(fits, "f.frm").size(), head(2, 1, "2306", "", "", 1).size() + 3 + 2 + 65535);
}

TEST(FormSource, GarbageNeverCrashes) {
  // Every prefix of a valid source either compiles or stops with a place.
  std::string src = std::string(kHead) +
                    "keys\n  \"-9|a()\"\nend\nlabel 0 0 \"a\"\nfield 0 2\n  picture \"m0740\"\n  keys\n"
                    "    \"-1|b()\"\n  end\nend\n";
  // n runs up to and including the full length, so the empty source and the whole source are both
  // tried.
  for (size_t n = 0; n <= src.size(); ++n) {
    try {
      FormSource::compile(src.substr(0, n), "p.frm");
    } catch (const SourceError& e) {
      // Line 0 only for an empty source (the whole file is at fault).
      int lines = static_cast<int>(std::count(src.begin(), src.begin() + static_cast<long>(n), '\n')) + 1;
      EXPECT_GE(e.line(), n == 0 ? 0 : 1);
      EXPECT_LE(e.line(), lines);
    }
  }
}

// Each test gets its own temporary tree, named by process id and test name, with a forms
// subfolder.
class FormTree : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kob_formsrc_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run under the same name left behind before the folder is made
    // again.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "forms");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "forms" / name, std::ios::binary) << text;
  }
  fs::path dir_;
};

// A .frm is compiled from the form syntax and a .rec from the record syntax. Both are stored under
// "v" plus the name, padded to eight characters.
TEST_F(FormTree, FrmAndRecFormsBothReachTheContainer) {
  write("a.frm", std::string(kHead) + "label 0 1 \"x\"\n");
  write("b.rec", "byte top 7\n");
  CompiledResources c = ResourceTree::compile(dir_, "KOB", "1");
  // The compiled bytes of a.frm must appear in the container as they are.
  const std::string a = head(2, 1, "2306", "", "", 1) + std::string("S\x00\x01", 3) + str("x");
  ASSERT_GT(c.container.size(), 10u);
  EXPECT_NE(c.container.find(a), std::string::npos);
  EXPECT_NE(c.container.find("va      "), std::string::npos);
  EXPECT_NE(c.container.find("vb      "), std::string::npos);
}

TEST_F(FormTree, FaultInAFormNamesItsFile) {
  write("bad.frm", std::string(kHead) + "field 0 0\n  picture \"m1\"\nend\n");
  try {
    ResourceTree::compile(dir_, "KOB", "1");
    ADD_FAILURE() << "no error";
  } catch (const SourceError& e) {
    EXPECT_EQ(e.file(), (dir_ / "forms" / "bad.frm").string());
    EXPECT_EQ(e.line(), 5);
  }
}

}  // namespace
}  // namespace kob::rescomp
