// The source syntaxes of rescomp: what each item writes, and that every fault
// is reported with its file and line.
#include <gtest/gtest.h>

#include <string>

#include "tools/rescomp/generic_source.h"
#include "tools/rescomp/lookup_source.h"
#include "tools/rescomp/source_error.h"
#include "tools/rescomp/table_source.h"

namespace kob::rescomp {
namespace {

// Builds a byte string from integer values, so expected encodings can name bytes above 0x7F.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

struct ItemCase {
  const char* source;
  std::string expected;
};

TEST(GenericSource, EachItemWritesItsEncoding) {
  // Multi-byte integers are little-endian: 258 is 0x0102 and is written 02 01. A str is a 2-byte
  // length followed by its bytes, and its UTF-8 source is stored as Windows-1252, with § as A7, à
  // as E0 and € as 80. fixed pads with blanks to its width. A list writes a one-byte count, then
  // its items. A count item reserves a field that the later list of the same name fills, here 1,
  // with the header byte 9 in between.
  const ItemCase cases[] = {
      {"byte a 7", bytes({7})},
      {"byte a 0xff", bytes({0xFF})},
      {"int16 a -2", bytes({0xFE, 0xFF})},
      {"uint16 a 258", bytes({0x02, 0x01})},
      {"int32 a -1", bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"uint32 a 16909060", bytes({0x04, 0x03, 0x02, 0x01})},
      {"str a \"ab\"", bytes({2, 0, 'a', 'b'})},
      {"macro a \"=x\"", bytes({2, 0, '=', 'x'})},
      {"str a \"\"", bytes({0, 0})},
      {"str a \"\"q\"\"", bytes({3, 0, '"', 'q', '"'})},
      {"str a \"§à€\"", bytes({3, 0, 0xA7, 0xE0, 0x80})},
      {"char a \"r\"", "r"},
      {"fixed a 4 \"AB\"", "AB  "},
      {"hex a 00 ff 1A2b", bytes({0, 0xFF, 0x1A, 0x2B})},
      {"byte a 5   # a comment", bytes({5})},
      {"list byte xs\n- byte x 1\n- byte x 2\nend", bytes({2, 1, 2})},
      {"list int16 xs\nend", bytes({0, 0})},
      {"count uint16 xs\nbyte h 9\nlist xs\n- byte x 1\nend", bytes({1, 0, 9, 1})},
      {"list byte outer\n- list byte inner\n  - byte x 1\n  - byte x 2\n  end\n- list byte inner\n  end\nend",
       bytes({2, 2, 1, 2, 0})},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.source);
    RecordImage r = GenericSource::compile(c.source, "t.rec");
    EXPECT_EQ(r.bytes(), c.expected);
    // With no entry line the entry point is 0.
    EXPECT_EQ(r.entry(), 0u);
  }
}

TEST(GenericSource, LabelsAndEntry) {
  // a takes byte 0, so blk is 1 and b sits at 1. The entry follows b at 2, where offset o takes 4
  // bytes and offset n another 4, for 10 in all. Only the label reference o needs a fixup, at 2;
  // the literal 0 does not.
  RecordImage r = GenericSource::compile("byte a 1\nlabel blk\nbyte b 2\nentry\noffset o @blk\noffset n 0\n", "t.rec");
  EXPECT_EQ(r.entry(), 2u);
  ASSERT_EQ(r.fixups().size(), 1u);
  EXPECT_EQ(r.fixups()[0].at, 2u);
  EXPECT_EQ(r.labels().at("blk"), 1u);
  EXPECT_EQ(r.size(), 10u);
}

struct BadCase {
  std::string source;
  int line;
};

// Lines count from 1 and include blank lines, so the third case reports 3. An unterminated list is
// reported at its opening line, and a list item missing the '-' at its own line.
TEST(GenericSource, FaultsNameFileAndLine) {
  const BadCase cases[] = {
      {"word a 1", 1},
      {"byte a 256", 1},
      {"byte a", 1},
      {"byte", 1},
      {"\n\nint16 a 40000", 3},
      {"uint32 a -1", 1},
      {"byte a 1x", 1},
      {"str a text", 1},
      {"str a \"unterminated", 1},
      {"char a \"ab\"", 1},
      {"fixed a 2 \"abc\"", 1},
      {"hex a 1", 1},
      {"hex a zz", 1},
      {"str a \"\xE4\xB8\xAD\"", 1},     // a character Windows-1252 lacks
      {"str a \"\xC3\"", 1},             // broken UTF-8
      {"offset a @nowhere", 1},
      {"offset a 12", 1},
      {"label x\nlabel x", 2},
      {"entry\nentry", 2},
      {"end", 1},
      {"- byte a 1", 1},
      {"# c\nlist byte xs\n- byte a 1", 2},
      {"list byte xs\nbyte a 1\nend", 2},
      {"list xs\nend", 1},
      {"count byte xs\nbyte a 1", 1},
      {"count word xs", 1},
      {"byte a 1 2", 1},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      GenericSource::compile(c.source, "forms/x.rec");
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      EXPECT_EQ(e.file(), "forms/x.rec");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(std::string(e.what()).rfind("forms/x.rec:" + std::to_string(c.line) + ": ", 0), 0u);
    }
  }
}

TEST(GenericSource, CountOverflowIsAnError) {
  std::string src = "list byte xs\n";
  for (int i = 0; i < 256; ++i) src += "- byte x 1\n";
  src += "end\n";
  try {
    GenericSource::compile(src, "x.rec");
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_EQ(e.line(), 258);
  }
}

// The expected layout is: the file string with a 2-byte length; an empty driver as 0 0; exclusive
// as one byte; a 2-byte field count. Each field is its name upper-cased and blank-padded to 10,
// its type in lower case, a 2-byte length and a 1-byte decimals. Then come a one-byte index count
// and, for each index, file, key, condition, tag and flags as strings.
TEST(TableSource, WritesTheDefinitionRecord) {
  RecordImage r = TableSource::compile(
      "# t\nfile \"=\"x\"+codaz\"\ndriver \"\"\nexclusive 1\nfield cod C 6 0\nfield imp n 12 2\n"
      "index \"x1\"\n  key \"cod\"\n  for \"\"\n  tag \"\"\n  flags \"u\"\n",
      "tables/x.tab");
  std::string expected = bytes({10, 0}) + "=\"x\"+codaz" + bytes({0, 0}) + bytes({1}) + bytes({2, 0}) +
                         "COD       c" + bytes({6, 0, 0}) + "IMP       n" + bytes({12, 0, 2}) + bytes({1}) +
                         bytes({2, 0}) + "x1" + bytes({3, 0}) + "cod" + bytes({0, 0, 0, 0}) + bytes({1, 0}) + "u";
  EXPECT_EQ(r.bytes(), expected);
}

TEST(TableSource, FaultsNameFileAndLine) {
  const std::string head = "file \"t\"\ndriver \"\"\nexclusive 0\n";
  const BadCase cases[] = {
      {"driver \"\"", 1},
      {"file \"t\"\nexclusive 0", 2},
      {"file \"t\"\ndriver \"\"\nexclusive 256", 3},
      {"file t", 1},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.source);
    // The inner catch checks the line and rethrows, so EXPECT_THROW still checks that a
    // SourceError escaped.
    EXPECT_THROW(
        try { TableSource::compile(c.source, "tables/t.tab"); } catch (const SourceError& e) {
          EXPECT_EQ(e.line(), c.line);
          throw;
        },
        SourceError);
  }
  const BadCase bodies[] = {
      {"field NAMETOOLONG1 C 1 0", 4},
      {"field A X 1 0", 4},
      {"field A C 0 0", 4},
      {"field A C 1 256", 4},
      {"field A C 1", 4},
      {"field A-B C 1 0", 4},
      {"field A C 1 0\nindex \"i\"\n  key \"a\"\n  tag \"\"", 7},
      {"field A C 1 0\nindex \"i\"\n  key \"a\"", 5},
      {"field A C 1 0\nindex \"i\"\n  key \"a\"\n  for \"\"\n  tag \"\"\n  flags \"d\"\nfield B C 1 0", 10},
      {"field A C 1 0\ncolumn B", 5},
      {"", 3},
  };
  for (const BadCase& c : bodies) {
    SCOPED_TRACE(c.source);
    try {
      TableSource::compile(head + c.source, "tables/t.tab");
      ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
      EXPECT_EQ(e.file(), "tables/t.tab");
      EXPECT_EQ(e.line(), c.line);
    }
  }
}

TEST(LookupSource, SerialisesTexts) {
  // Trailing blanks are dropped from texts, so "CD  " is written as the two bytes CD. The comment
  // line writes nothing.
  std::string out = LookupSource::compile("# c\n\"AB - x\"\n\"\"\n\"CD  \"\nnil\n\"   \"\n", "TAB_X.lkp");
  EXPECT_EQ(out, bytes({0x0E, 5, 0x0B, 6}) + "AB - x" + bytes({0x1D, 0x1E, 2, 2}) + "CD" + bytes({0, 0x1E, 0, 3}));
}

TEST(LookupSource, Faults) {
  // A bare word after a text, a word after nil, and a text of 300 characters are each refused at
  // their own line.
  const BadCase cases[] = {{"\"a\"\nword", 2}, {"nil x", 1}, {"\"" + std::string(300, 'a') + "\"", 1}};
  for (const BadCase& c : cases) {
    try {
      LookupSource::compile(c.source, "TAB_X.lkp");
      ADD_FAILURE() << "accepted " << c.source;
    } catch (const SourceError& e) {
      EXPECT_EQ(e.line(), c.line);
    }
  }
}

}  // namespace
}  // namespace kob::rescomp
