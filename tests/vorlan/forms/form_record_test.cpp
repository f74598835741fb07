// Form records: reading the layout, the meaning of size, colours and
// pictures, and the evaluation of macro strings when a form is read.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/form_record.h"

namespace kob::forms {
namespace {

// A small writer of the record layout.
class Bytes {
 public:
  // Appends one byte; the char cast keeps only the low eight bits, so 0x1FF is written as 0xFF.
  Bytes& byte(int b) {
    s_.push_back(static_cast<char>(b));
    return *this;
  }
  // Writes a text as a two-byte little-endian length and then its bytes, so a 300-byte text starts
  // with 0x2C 0x01.
  Bytes& str(std::string_view t) {
    byte(static_cast<int>(t.size() & 0xFF)).byte(static_cast<int>(t.size() >> 8));
    s_ += t;
    return *this;
  }
  // Lays out a record header: top and left as single bytes, then help, size, colours and keys as
  // length-prefixed texts, then one byte with the item count.
  Bytes& head(int top, int left, std::string_view help, std::string_view size, std::string_view colours,
              std::string_view keys, int count) {
    return byte(top).byte(left).str(help).str(size).str(colours).str(keys).byte(count);
  }
  // A label item is the tag 'S', its row and column bytes, then its text.
  Bytes& label(int row, int col, std::string_view text) { return byte('S').byte(row).byte(col).str(text); }
  // A field item is the tag 'G', row and column, then eight texts in this order, as the decoding
  // test below reads them back: source, default value, WHEN, picture, decode, VALID, keys and
  // help.
  Bytes& field(int row, int col, std::initializer_list<std::string_view> eight) {
    byte('G').byte(row).byte(col);
    for (std::string_view s : eight) str(s);
    return *this;
  }
  const std::string& get() const { return s_; }

 private:
  // The bytes written so far, returned as they stand by get().
  std::string s_;
};

// The header announces 4 items and the 'X' is one of them, so the decoder consumes it but returns
// only the label and the two fields.
TEST(FormRecord, DecodesLabelsAndFieldsInOrder) {
  Bytes b;
  b.head(2, 1, "", "2306", "", "-9|RicMov()", 4)
      .label(0, 1, "Documento :")
      .field(0, 13, {"mTDoc", "", "", "!!", "", "PstTDoc()", "-1|Lkp()", "Tipo documento A/V/P"})
      .byte('X')  // an item without data: skipped
      .field(1, 13, {"mData", "Date()", ".t.", "", "D()", "V()", "", ""});
  // Six bytes before the record and four after it check that decoding starts at the given offset
  // and stops at the record's end, not at the end of the input.
  std::string bytes = "prefix" + b.get() + "next";
  size_t pos = 6;
  FormRecord r = FormRecord::decode(bytes, pos);
  EXPECT_EQ(pos, bytes.size() - 4);  // ends exactly after its last item
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.size, "2306");
  EXPECT_EQ(r.keys, "-9|RicMov()");
  ASSERT_EQ(r.items.size(), 3u);
  EXPECT_FALSE(r.items[0].isField());
  EXPECT_EQ(r.items[0].text, "Documento :");
  EXPECT_EQ(r.items[0].col, 1);
  const FormItem& f = r.items[1];
  EXPECT_TRUE(f.isField());
  EXPECT_EQ(f.row, 0);
  EXPECT_EQ(f.col, 13);
  EXPECT_EQ(f.source, "mTDoc");
  EXPECT_EQ(f.picture, "!!");
  EXPECT_EQ(f.valid, "PstTDoc()");
  EXPECT_EQ(f.keys, "-1|Lkp()");
  EXPECT_EQ(f.help, "Tipo documento A/V/P");
  EXPECT_EQ(r.items[2].defaultValue, "Date()");
  EXPECT_EQ(r.items[2].when, ".t.");
  EXPECT_EQ(r.items[2].decode, "D()");
  // fieldCount skips labels, and field(n) counts fields from 1, so field(2) is mData, the third
  // item, while 0 and 3 fall outside and give null.
  EXPECT_EQ(r.fieldCount(), 2);
  EXPECT_EQ(r.field(2)->source, "mData");  // field n is element n of the form array
  EXPECT_EQ(r.field(3), nullptr);
  EXPECT_EQ(r.field(0), nullptr);
}

// An item count of 0 gives an empty list with the size text kept whole. Then every prefix of a
// full record, from empty up to one byte short, must decode without throwing, leave the position
// at the end of the cut input and give back no more than the two items written.
TEST(FormRecord, ZeroItemsAndCutRecordsNeverFail) {
  Bytes b;
  b.head(3, 4, "", "1005Titolo", "", "", 0);
  size_t pos = 0;
  FormRecord r = FormRecord::decode(b.get(), pos);
  EXPECT_TRUE(r.items.empty());
  EXPECT_EQ(pos, b.get().size());
  Bytes full;
  full.head(2, 1, "", "2306", "", "", 2).label(0, 1, "abc").field(0, 5, {"a", "b", "c", "d", "e", "f", "g", "h"});
  for (size_t n = 0; n < full.get().size(); ++n) {
    std::string cut = full.get().substr(0, n);
    size_t p = 0;
    FormRecord c = FormRecord::decode(cut, p);
    EXPECT_EQ(p, n);
    EXPECT_LE(c.items.size(), 2u);
  }
}

// The parse results expected for one picture text.
struct PictureCase {
  const char* text;
  bool hidden;
  FormPicture::Kind kind;
  const char* mask;
  int rows, cols;
  bool thousands;
};

// The cases show the prefix order: a leading 'h' hides, then 'p' is a password and '*' ends by
// itself, each keeping the rest as the mask. 'm' is a memo whose first two digits are rows and the
// rest columns, so "m05120" is 5 x 120. A comma anywhere in the mask sets thousands; "@K!" and "@E
// ..." stay masks.
TEST(FormPicture, Prefixes) {
  using K = FormPicture::Kind;
  const PictureCase cases[] = {
      {"", false, K::Mask, "", 0, 0, false},
      {"!!", false, K::Mask, "!!", 0, 0, false},
      {"@K!", false, K::Mask, "@K!", 0, 0, false},
      {"h", true, K::Mask, "", 0, 0, false},
      {"h@!", true, K::Mask, "@!", 0, 0, false},
      {"pXXXXXXXX", false, K::Password, "XXXXXXXX", 0, 0, false},
      {"hp!!", true, K::Password, "!!", 0, 0, false},
      {"*99", false, K::AutoEnd, "99", 0, 0, false},
      {"m2094", false, K::Memo, "", 20, 94, false},
      {"m0740", false, K::Memo, "", 7, 40, false},
      {"m05120", false, K::Memo, "", 5, 120, false},
      {"hm0740", true, K::Memo, "", 7, 40, false},
      {"@E 999,999,999.99", false, K::Mask, "@E 999,999,999.99", 0, 0, true},
      {"*9,999", false, K::AutoEnd, "9,999", 0, 0, true},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.text);
    FormPicture p = FormPicture::parse(c.text);
    EXPECT_EQ(p.hidden, c.hidden);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.mask, c.mask);
    EXPECT_EQ(p.memoRows, c.rows);
    EXPECT_EQ(p.memoCols, c.cols);
    EXPECT_EQ(p.thousands, c.thousands);
  }
}

// The frame expected from a size text at a given top row.
struct FrameCase {
  const char* size;
  int top;
  int cols, rows;
  const char* header;
  const char* footer;
  int headerRows, footerRows;
};

// The first two characters are columns and the next two rows. Negative values count back from the
// edges: "-7" gives 127 - 7 = 120 columns, and "-3" at top 2 gives 34 - 2 - 3 = 29 rows. Text
// after the digits is the header, and text after \xA7 is the footer, with '|' splitting lines. A
// header of n lines gives n + 2 rows, a footer of n lines n + 2, and a missing one 1. Spaces read
// as digits' padding; missing digits give 0.
TEST(FormFrame, SizesAndFrameTexts) {
  // A 128 x 35 screen: last column 127, last row 34.
  const FrameCase cases[] = {
      {"2306", 2, 23, 6, "", "", 1, 1},
      {"-7-3", 2, 120, 29, "", "", 1, 1},
      {"9420Nota integrativa", 1, 94, 20, "Nota integrativa", "", 3, 1},
      {"9706Riga 1|Riga 2\xA7#", 1, 97, 6, "Riga 1|Riga 2", "#", 4, 3},
      {"1005\xA7Invio conferma|F10 salva", 1, 10, 5, "", "Invio conferma|F10 salva", 1, 4},
      {" 9 6", 0, 9, 6, "", "", 1, 1},
      {"23", 0, 23, 0, "", "", 1, 1},
      {"", 0, 0, 0, "", "", 1, 1},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.size);
    FormFrame f = FormFrame::parse(c.size, c.top, 34, 127);
    EXPECT_EQ(f.cols, c.cols);
    EXPECT_EQ(f.rows, c.rows);
    EXPECT_EQ(f.header, c.header);
    EXPECT_EQ(f.footer, c.footer);
    EXPECT_EQ(f.headerRows, c.headerRows);
    EXPECT_EQ(f.footerRows, c.footerRows);
  }
}

// The colour text holds standard, unselected and enhanced, separated by commas and with spaces
// allowed. An empty, missing or 0 value takes slot 17, 18 or 19 in turn. In these cases 999 also
// falls back to slot 17, while the 1 beside it is kept.
TEST(FormColours, EmptyOrZeroTakeTheSlots) {
  ColourSlots slots;
  // Three distinct slot values make it visible which slot a missing part took.
  slots.setSlot(17, 0x30);
  slots.setSlot(18, 0x3F);
  slots.setSlot(19, 0xF0);
  struct Case {
    const char* text;
    int standard, unselected, enhanced;
  } cases[] = {
      {"", 0x30, 0x3F, 0xF0},       {"31,112", 31, 112, 0xF0}, {"0,0,0", 0x30, 0x3F, 0xF0},
      {",,27", 0x30, 0x3F, 27},     {"31, 112 ,7", 31, 112, 7}, {"999,1", 0x30, 1, 0xF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FormColours k = FormColours::parse(c.text, slots);
    EXPECT_EQ(k.standard, c.standard);
    EXPECT_EQ(k.unselected, c.unselected);
    EXPECT_EQ(k.enhanced, c.enhanced);
  }
  // From the defaults, the key-field colours keep the unselected high nibble 3 and put E beside it
  // (0x3E), and put E above the enhanced low nibble 0 (0xE0).
  FormColours k = FormColours::parse("", slots);
  EXPECT_EQ(k.keyFieldUnselected(), 0x3E);  // yellow on the unselected background
  EXPECT_EQ(k.keyFieldEnhanced(), 0xE0);    // the enhanced foreground on yellow
}

class FormRead : public ::testing::Test {
 protected:
  // The standard library is needed so that macros such as Left() can be evaluated while the form
  // is read.
  FormRead() { registerStandardLibrary(rt); }
  Runtime rt;
};

// A text starting with '=' is a macro. read() evaluates those of the header and the field pictures
// at once, but it leaves field key lists as written.
TEST_F(FormRead, MacroStringsAreEvaluatedOnceWhenTheFormIsRead) {
  evaluate(rt, "cDescr := \"Nota sulla situazione patrimoniale\"");
  evaluate(rt, "cPic := \"@!\"");
  evaluate(rt, "cKeys := \"-9|Ok()\"");
  Bytes b;
  b.head(1, 2, "=\"http://\"+\"manuale\"", "=\"9420\"+Left(cDescr,94)", "=\"31,\"+\"112\"", "=cKeys", 2)
      .field(0, 0, {"x", "", "", "=cPic", "", "", "=cKeys", ""})
      .field(1, 0, {"y", "", "", "h", "", "", "", ""});
  files::FileSystem& fsys = rt.service<files::FileSystem>();
  std::error_code ec;
  // Five bytes before the record and "after" behind it make read() start mid-file and stop at the
  // record's end.
  ASSERT_TRUE(fsys.writeAll("mem:forms.hlp", "12345" + b.get() + "after", ec));
  files::File file = fsys.open("mem:forms.hlp", files::kRead, ec);
  ASSERT_TRUE(file.isOpen());
  uint64_t pos = 5;
  FormRecord r = FormRecord::read(rt, file, pos);
  EXPECT_EQ(pos, 5 + b.get().size());
  evaluate(rt, "cDescr := \"changed\"");  // evaluated once: later changes do not count
  EXPECT_EQ(r.pageHelp, "http://manuale");
  EXPECT_EQ(r.size, "9420Nota sulla situazione patrimoniale");
  EXPECT_EQ(r.colours, "31,112");
  EXPECT_EQ(r.keys, "-9|Ok()");
  EXPECT_EQ(r.items[0].picture, "@!");
  EXPECT_EQ(r.items[0].keys, "=cKeys");  // field lists: evaluated when the field is entered
  EXPECT_EQ(r.items[1].picture, "h");
  // The evaluated size text gives the frame its 94 x 20 size, and the rest becomes its header.
  FormFrame f = FormFrame::parse(r.size, r.top, 34, 127);
  EXPECT_EQ(f.cols, 94);
  EXPECT_EQ(f.rows, 20);
  EXPECT_EQ(f.header, "Nota sulla situazione patrimoniale");
  uint64_t rawPos = 5;
  // decode() reads the same bytes without the runtime and ends where read() ended.
  FormRecord raw = FormRecord::decode(file, rawPos);  // as written, nothing evaluated
  EXPECT_EQ(rawPos, pos);
  EXPECT_EQ(raw.size, "=\"9420\"+Left(cDescr,94)");
  EXPECT_EQ(raw.items[0].picture, "=cPic");
  // The offset 5 + record + 5 is exactly the end of the file, so nothing is left to read there.
  uint64_t pastEnd = 5 + b.get().size() + 5;
  FormRecord empty = FormRecord::decode(file, pastEnd);  // at the end: zeros and empty texts
  EXPECT_EQ(empty.top, 0);
  EXPECT_TRUE(empty.items.empty());
}

// An unknown function in a macro propagates as ErrorUnwind from resolveMacros. A macro whose
// result is not text leaves an empty string.
TEST_F(FormRead, AFaultyMacroRaisesThroughTheRuntime) {
  Bytes b;
  b.head(1, 2, "", "=NoSuchFunction()", "", "", 0);
  size_t p = 0;
  FormRecord r = FormRecord::decode(b.get(), p);
  EXPECT_EQ(r.size, "=NoSuchFunction()");  // decode keeps the text
  EXPECT_THROW(r.resolveMacros(rt), ErrorUnwind);
  // A copy, so that the second macro is resolved on a record that has not thrown.
  FormRecord n = r;
  n.size = "=12";  // not a text
  n.resolveMacros(rt);
  EXPECT_EQ(n.size, "");
}

}  // namespace
}  // namespace kob::forms
