// The screen model: text and glyphs, rectangles, saved boxes, frames,
// shadows, scrolling, cursor, palette and batched updates.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/console/screen.h"
#include "platform/lang/runtime.h"

namespace kob {
namespace {

// write reads bytes as Windows-1252, so 0xD9 is Ù. writeGlyphs takes code points, and fromCp437
// reads the same byte as the ┘ corner. Both kinds of glyph sit side by side in one row.
TEST(Screen, Cp1252LettersAndBoxGlyphsStayApart) {
  Screen s(5, 20);
  // "Ù" is byte 0xD9 in Windows-1252: the same byte is a corner in the box set.
  s.write(0, 0, "\xD9" "ltimo", 0x1F);
  s.writeGlyphs(0, 7, std::u32string(1, glyph::kBottomRight), 0x1F);
  s.writeGlyphs(0, 8, glyph::fromCp437("\xD9\xC4\xB3"), 0x1E);
  s.write(0, 12, "\xE0\xE8\xE9\xEC\xF2\xF9\x80", 0x1F);  // àèéìòù€
  EXPECT_EQ(s.glyphAt(0, 0), U'\u00D9');
  EXPECT_EQ(s.glyphAt(0, 7), U'\u2518');
  EXPECT_EQ(s.glyphAt(0, 8), U'\u2518');
  EXPECT_EQ(s.glyphAt(0, 9), U'\u2500');
  EXPECT_EQ(s.glyphAt(0, 10), U'\u2502');
  EXPECT_EQ(s.rowText(0), "Ùltimo ┘┘─│ àèéìòù€");
  EXPECT_EQ(s.attrAt(0, 8), 0x1E);
  // Read back as Windows-1252 the letter keeps its byte, the corner becomes "+".
  EXPECT_EQ(s.textCp1252(0, 0, 12), "\xD9ltimo ++-| ");
}

// Bytes below 0x20 written as text show the box set's pictures for those bytes, and reading them
// back as Windows-1252 turns each picture into the nearest ASCII.
TEST(Screen, ControlBytesShowTheBoxSetPictures) {
  Screen s(2, 10);
  s.write(0, 0, std::string("\x18\x19\x1A\x1B\x11", 5), 0x07);
  EXPECT_EQ(s.rowText(0), "↑↓→←◄");
  EXPECT_EQ(s.textCp1252(0, 0, 5), std::string("^v><<"));
}

TEST(Screen, WritesAreClippedAndReturnTheNextColumn) {
  Screen s(3, 10);
  // Returns the column after the whole text, 7 + 6 = 13, though only "abc" fits in the 10 columns.
  EXPECT_EQ(s.write(1, 7, "abcdef", 0x07), 13);
  EXPECT_EQ(s.rowText(1), "       abc");
  // A row off the screen receives nothing, but the call still returns the next column, 0 + 1.
  EXPECT_EQ(s.write(-1, 0, "x", 0x07), 1);
  // Starting at -2 drops "x" and "y"; only "z" lands at column 0, and the result is -2 + 3 = 1.
  EXPECT_EQ(s.write(1, -2, "xyz", 0x70), 1);
  EXPECT_EQ(s.rowText(1), "z      abc");
  // Reading outside the screen gives a default cell.
  EXPECT_EQ(s.cell(5, 5), Cell{});
  // dumpText joins the rows with newlines and trims trailing blanks, so the empty rows 0 and 2
  // leave nothing.
  EXPECT_EQ(s.dumpText(), "\nz      abc\n");
}

TEST(Screen, FillClearRecolour) {
  Screen s(4, 8);
  s.write(1, 1, "abcdef", 0x1F);
  // Rows 1 to 2, columns 2 to 3, get 0x4E. Glyphs stay, and cells never written keep the default
  // 0x07 that dumpAttrs shows.
  s.recolour(1, 2, 2, 3, 0x4E);
  EXPECT_EQ(s.rowText(1), " abcdef");
  // dumpAttrs covers rows 1 to 2 and columns 0 to 4, one row per line in hex.
  EXPECT_EQ(s.dumpAttrs(1, 0, 2, 4), "07 1F 4E 4E 1F\n07 07 4E 4E 07");
  s.fill(0, 0, 0, 7, Cell{U'*', 0x20});
  EXPECT_EQ(s.rowText(0), "********");
  // clearRect blanks columns 2 to 3 of row 1 in 0x30, so "bc" goes.
  s.clearRect(1, 2, 1, 3, 0x30);
  EXPECT_EQ(s.rowText(1), " a  def");
  EXPECT_EQ(s.attrAt(1, 2), 0x30);
  s.clear(0x17);
  EXPECT_EQ(s.dumpText(), "\n\n\n");
  EXPECT_EQ(s.attrAt(3, 7), 0x17);
}

// Saves taken in order and restored in reverse bring each stage back exactly, even where the inner
// box covered the outer one's border.
TEST(Screen, NestedSavesRestoreTheirOwnRectangles) {
  Screen s(6, 12);
  s.write(0, 0, "000000000000", 0x07);
  s.write(1, 0, "111111111111", 0x07);
  s.write(2, 0, "222222222222", 0x07);
  s.write(3, 0, "333333333333", 0x07);
  const std::string original = s.dumpText();
  SavedBox outer = s.save(0, 0, 3, 7);
  // drawBox fills its inside with spaces, so row 1 below has three blank cells between the double
  // left border at column 0 and the inner box's corner at column 4.
  s.drawBox(0, 0, 3, 7, 2, 0x1F);
  const std::string withOuter = s.dumpText();
  SavedBox inner = s.save(1, 4, 3, 11);
  s.drawBox(1, 4, 3, 11, 1, 0x4F);
  EXPECT_EQ(s.rowText(1), "║   ┌──────┐");
  s.restore(inner);
  EXPECT_EQ(s.dumpText(), withOuter);
  s.restore(outer);
  EXPECT_EQ(s.dumpText(), original);
  EXPECT_EQ(s.attrAt(0, 0), 0x07);
}

TEST(Screen, SavesReachingPastTheScreenAreClipped) {
  Screen s(4, 6);
  s.write(3, 4, "ab", 0x1F);
  // The request is clipped to the 4 × 6 screen, leaving rows 2 to 3 and columns 3 to 5.
  SavedBox box = s.save(2, 3, 9, 20);  // a shadow's box at the corner
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.bottom, 3);
  EXPECT_EQ(box.right, 5);
  s.clear();
  s.restore(*SavedBox::decode(box.encode()));
  EXPECT_EQ(s.rowText(3), "    ab");
  // A rectangle wholly off the screen saves no cells.
  EXPECT_TRUE(s.save(-5, -5, -1, -1).empty());
}

TEST(Screen, SavedBoxTextRoundTrip) {
  Screen s(5, 10);
  s.write(2, 3, "\xD9x", 0x5A);
  s.writeGlyphs(2, 5, U"╬", 0x12);
  SavedBox box = s.save(1, 2, 3, 6);
  std::string text = box.encode();
  // 3 rows by 5 columns is 15 cells at 4 bytes each, after a header holding top, left, bottom and
  // right.
  ASSERT_EQ(text.size(), 4u + 15u * 4u);
  EXPECT_EQ(text.substr(0, 4), std::string("\x01\x02\x03\x06", 4));
  auto back = SavedBox::decode(text);
  ASSERT_TRUE(back.has_value());
  s.clear();
  s.restore(*back);
  EXPECT_EQ(s.rowText(2), "   Ùx╬");
  EXPECT_EQ(s.attrAt(2, 5), 0x12);
  struct Bad {
    std::string text;
  };
  // Decoding refuses empty text, text shorter than the header, a box cut short or lengthened by
  // one byte, and the last case, even though its length fits one cell.
  for (const Bad& b : {Bad{""}, Bad{"abc"}, Bad{text.substr(0, text.size() - 1)}, Bad{text + "x"},
                       Bad{std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x07", 8)}})
    EXPECT_FALSE(SavedBox::decode(b.text).has_value()) << b.text.size();
  // A box whose bottom is above its top holds no cells.
  auto empty = SavedBox::decode(std::string("\x05\x00\x01\x03", 4));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

// Each style gives 13 pieces, the first eight going clockwise from the top-left corner. Style 0 is
// all spaces, and an unknown style such as 9 falls back to style 1.
TEST(Screen, FrameStylesUseTheirPieces) {
  struct Case {
    int style;
    std::u32string pieces;  // the 13 pieces in frame order
  };
  const Case cases[] = {
      {0, U"             "},
      {1, U"┌─┐│┘─└│├┤┬┴┼"},
      {2, U"╔═╗║╝═╚║╠╣╦╩╬"},
      {3, U"╓─╖║╜─╙║╟╢╥╨╫"},
      {4, U"╒═╕│╛═╘│╞╡╤╧╪"},
      {9, U"┌─┐│┘─└│├┤┬┴┼"},
  };
  for (const Case& c : cases) {
    glyph::FramePieces f = glyph::frameStyle(c.style);
    for (int i = 0; i < glyph::FramePieces::kCount; ++i)
      EXPECT_EQ(f[i], c.pieces[static_cast<size_t>(i)]) << "style " << c.style << " piece " << i;
    Screen s(4, 6);
    s.write(1, 1, "zzzz", 0x07);
    // The box spans rows 0 to 3 and columns 0 to 4, so it covers the "zzzz" and leaves column 5
    // alone.
    s.drawBox(0, 0, 3, 4, c.style, 0x30);
    using P = glyph::FramePieces;
    EXPECT_EQ(s.glyphAt(0, 0), f[P::kTopLeft]);
    EXPECT_EQ(s.glyphAt(0, 2), f[P::kTop]);
    EXPECT_EQ(s.glyphAt(0, 4), f[P::kTopRight]);
    EXPECT_EQ(s.glyphAt(2, 4), f[P::kRight]);
    EXPECT_EQ(s.glyphAt(3, 4), f[P::kBottomRight]);
    EXPECT_EQ(s.glyphAt(3, 1), f[P::kBottom]);
    EXPECT_EQ(s.glyphAt(3, 0), f[P::kBottomLeft]);
    EXPECT_EQ(s.glyphAt(1, 0), f[P::kLeft]);
    EXPECT_EQ(s.glyphAt(1, 2), U' ');  // inside filled
    EXPECT_EQ(s.glyphAt(1, 5), U' ');  // outside untouched
    EXPECT_EQ(s.attrAt(1, 2), 0x30);
  }
}

TEST(Screen, BorderOnlyKeepsTheInside) {
  Screen s(4, 6);
  s.write(1, 1, "abc", 0x07);
  // With the last argument true only the border is drawn, and the inside keeps its glyphs and its
  // 0x07 colour.
  s.drawBox(0, 0, 3, 4, 1, 0x30, true);
  EXPECT_EQ(s.rowText(1), "│abc│");
  EXPECT_EQ(s.attrAt(1, 1), 0x07);
}

TEST(Screen, ShadowRecoloursBelowAndRight) {
  Screen s(6, 10);
  s.fill(0, 0, 5, 9, Cell{U'.', 0x17});
  s.drawBox(1, 1, 3, 5, 1, 0x30);
  // With the box at rows 1 to 3 and columns 1 to 5, the shadow covers columns 3 to 7 of row 4 and
  // columns 6 to 7 of rows 2 to 3, all set to 0x08.
  s.shadow(1, 1, 3, 5);
  // The row below from left+2 to right+2; the two columns right from top+1.
  EXPECT_EQ(s.dumpAttrs(0, 0, 5, 9),
            "17 17 17 17 17 17 17 17 17 17\n"
            "17 30 30 30 30 30 17 17 17 17\n"
            "17 30 30 30 30 30 08 08 17 17\n"
            "17 30 30 30 30 30 08 08 17 17\n"
            "17 17 17 08 08 08 08 08 17 17\n"
            "17 17 17 17 17 17 17 17 17 17");
  EXPECT_EQ(s.rowText(4), "..........");  // glyphs kept
}

TEST(Screen, ScrollMovesRowsAndBlanksTheRest) {
  Screen s(5, 4);
  for (int r = 0; r < 5; ++r) s.write(r, 0, std::string(4, static_cast<char>('a' + r)), 0x07);
  // Scrolls rows 1 to 3, columns 1 to 2, up by one. Each row takes the one below and row 3 is
  // blanked in 0x70, while columns 0 and 3 stay.
  s.scroll(1, 1, 3, 2, 1, 0x70);
  EXPECT_EQ(s.dumpText(), "aaaa\nbccb\ncddc\nd  d\neeee");
  EXPECT_EQ(s.attrAt(3, 1), 0x70);
  // A negative count scrolls down: row 1's "cc" moves to row 3, and rows 1 to 2 are blanked.
  s.scroll(1, 1, 3, 2, -2, 0x07);
  EXPECT_EQ(s.dumpText(), "aaaa\nb  b\nc  c\ndccd\neeee");
  // A count larger than the region's height blanks all of it.
  s.scroll(0, 0, 4, 3, 9, 0x07);
  EXPECT_EQ(s.dumpText(), "\n\n\n\n");
}

TEST(Screen, ResizeKeepsWhatFits) {
  Screen s(3, 5);
  s.write(2, 0, "abcde", 0x07);
  s.setCursor(2, 4);
  // Cells that fit in the new size keep their place, and the cursor's column 4 is clamped to the
  // new last column, 2.
  s.resize(4, 3);
  EXPECT_EQ(s.rows(), 4);
  EXPECT_EQ(s.cols(), 3);
  EXPECT_EQ(s.rowText(2), "abc");
  EXPECT_EQ(s.cursorCol(), 2);
}

TEST(Screen, CursorAndPalette) {
  Screen s(5, 10);
  // The column is clamped to the last one, 9.
  s.setCursor(3, 42);
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorCol(), 9);
  s.setCursorShape(CursorShape::kBlock);
  EXPECT_EQ(s.cursorShape(), CursorShape::kBlock);
  struct Entry {
    int index;
    Rgb rgb;
  };
  // Pins the colours the palette starts with.
  for (const Entry& e : {Entry{0, {0, 0, 0}}, Entry{1, {0, 0, 170}}, Entry{6, {170, 85, 0}},
                         Entry{9, {85, 85, 255}}, Entry{10, {202, 202, 202}}, Entry{12, {240, 240, 240}},
                         Entry{13, {247, 247, 247}}, Entry{14, {255, 255, 85}}, Entry{15, {255, 255, 255}}})
    EXPECT_EQ(s.palette().get(e.index), e.rgb) << e.index;
  s.setPaletteColour(7, Rgb{224, 224, 224});
  EXPECT_EQ(s.palette().get(7), (Rgb{224, 224, 224}));
  // Index 16 is past the 16-entry palette and changes nothing.
  s.setPaletteColour(16, Rgb{1, 2, 3});  // ignored
  s.resetPalette();
  EXPECT_EQ(s.palette().get(7), (Rgb{170, 170, 170}));
  // The low nibble is the foreground and the high nibble the background, so 0x4F is colour 15 on
  // 4.
  EXPECT_EQ(foreground(0x4F), 15);
  EXPECT_EQ(background(0x4F), 4);
  EXPECT_EQ(makeAttr(15, 4), 0x4F);
}

// Outside a batch each change is presented at once. dispBegin and Screen::Batch nest, and only the
// outermost end presents, once, with every change made inside.
TEST(Screen, BatchesShowNothingUntilTheOutermostEnd) {
  Runtime rt;
  Console& con = rt.service<Console>();
  HeadlessBackend& h = *con.headless();
  Screen& s = con.screen();
  int before = h.presentCount();
  s.write(0, 0, "uno", 0x07);
  EXPECT_EQ(h.presentCount(), before + 1);  // outside a batch: shown at once
  s.dispBegin();
  s.write(1, 0, "due", 0x07);
  {
    Screen::Batch inner(s);
    s.drawBox(2, 0, 5, 10, 2, 0x1F);
    s.setCursor(3, 3);
  }
  s.recolour(0, 0, 0, 2, 0x4F);
  EXPECT_EQ(h.presentCount(), before + 1);
  // Row 1 of the last frame does not show the batch's "due" yet.
  EXPECT_NE(h.lastFrame()[static_cast<size_t>(1) * s.cols()].glyph, U'd');
  s.dispEnd();
  EXPECT_EQ(h.presentCount(), before + 2);
  EXPECT_EQ(h.lastFrame()[static_cast<size_t>(1) * s.cols()].glyph, U'd');
  EXPECT_EQ(h.lastFrame()[0].attr, 0x4F);
  s.dispEnd();  // unbalanced: nothing happens
  EXPECT_EQ(h.presentCount(), before + 2);
  // A batch without changes shows nothing.
  s.dispBegin();
  s.dispEnd();
  EXPECT_EQ(h.presentCount(), before + 2);
}

TEST(Glyphs, KeyTextsShowTheirBoxSetBytes) {
  // "RitCr", a bar, "F1", a bar, left-pointer + corner, a bar, up arrow + "F1", "Pag" + down arrow, "Ù".
  std::u32string g = glyph::fromKeyText("RitCr\xB3" "F1\xB3\x11\xD9\xB3\x18" "F1\xB3Pag\x19 \xE8");
  EXPECT_EQ(g, U"RitCr│F1│◄┘│↑F1│Pag↓ è");
}

TEST(Glyphs, PlainBytesAndCp437) {
  struct Case {
    char32_t glyph;
    unsigned char plain;
  };
  // plainByte turns box, shade and arrow glyphs into ASCII, Windows-1252 characters into their
  // byte, ☺ into 0x01, and anything else into '?'.
  for (const Case& c : {Case{U'┌', '+'}, Case{U'═', '-'}, Case{U'║', '|'}, Case{U'╬', '+'}, Case{U'▀', '#'},
                        Case{U'░', '#'}, Case{U'↑', '^'}, Case{U'▼', 'v'}, Case{U'►', '>'}, Case{U'€', 0x80},
                        Case{U'Ù', 0xD9}, Case{U'•', 0x95}, Case{U'☺', 0x01}, Case{U'\u4E00', '?'}})
    EXPECT_EQ(glyph::plainByte(c.glyph), c.plain) << static_cast<uint32_t>(c.glyph);
  // The single-byte fromCp437 reads code page 437, so 0x85 is à there.
  EXPECT_EQ(glyph::fromCp437(0xDB), glyph::kFullBlock);
  EXPECT_EQ(glyph::fromCp437(0xDC), glyph::kLowerHalf);
  EXPECT_EQ(glyph::fromCp437(0xDF), glyph::kUpperHalf);
  EXPECT_EQ(glyph::fromCp437(0xFE), glyph::kSquare);
  EXPECT_EQ(glyph::fromCp437('A'), U'A');
  EXPECT_EQ(glyph::fromCp437(0x85), U'à');
}

}  // namespace
}  // namespace kob
