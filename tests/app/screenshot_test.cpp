// The console font reader and the screenshot drawn from the screen cells.
#include <gtest/gtest.h>
#include <png.h>

#include "app/console_font.h"
#include "app/screenshot.h"
#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/files/filesystem.h"

namespace kob::app {
namespace {

// A PSF2 font of 4x3 glyphs: glyph 0 empty, glyph 1 full, glyph 2 the left
// column; the table maps 'A' to 1, U+2500 to 2 and 'B' (in a sequence only) to 0.
std::string tinyPsf2() {
  auto le = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string f = le(0x864AB572) + le(0) + le(32) + le(1) + le(3) + le(3) + le(3) + le(4);
  f += std::string(3, '\0');
  f += std::string(3, '\xF0');
  f += std::string(3, '\x80');
  f += std::string("\xFE" "B" "\xFF", 3);
  f += std::string("A\xFF", 2);
  f += std::string("\xE2\x94\x80\xFF", 4);
  return f;
}

TEST(AppConsoleFont, Psf2WithUnicodeTable) {
  auto font = ConsoleFont::parse(tinyPsf2());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->width(), 4);
  EXPECT_EQ(font->height(), 3);
  EXPECT_EQ(font->glyphFor(U'A'), 1);
  EXPECT_EQ(font->glyphFor(U'\u2500'), 2);
  EXPECT_FALSE(font->glyphFor(U'B'));
  EXPECT_FALSE(font->glyphFor(U'Z'));
  EXPECT_TRUE(font->pixel(1, 3, 2));
  EXPECT_TRUE(font->pixel(2, 0, 1));
  EXPECT_FALSE(font->pixel(2, 1, 1));
  EXPECT_FALSE(font->pixel(0, 0, 0));
  EXPECT_FALSE(font->pixel(1, 4, 0));
}

TEST(AppConsoleFont, Psf1WithoutTableAndDamagedFiles) {
  std::string psf1 = std::string("\x36\x04\x00\x02", 4) + std::string(256 * 2, '\0');
  psf1[4 + 'x' * 2] = '\x81';
  auto font = ConsoleFont::parse(psf1);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->width(), 8);
  EXPECT_EQ(font->height(), 2);
  EXPECT_EQ(font->glyphFor(U'x'), 'x');
  EXPECT_FALSE(font->glyphFor(U'\u2500'));
  EXPECT_TRUE(font->pixel('x', 0, 0));
  EXPECT_TRUE(font->pixel('x', 7, 0));
  EXPECT_FALSE(font->pixel('x', 3, 0));
  EXPECT_FALSE(ConsoleFont::parse(psf1.substr(0, 100)));
  EXPECT_FALSE(ConsoleFont::parse(tinyPsf2().substr(0, 40)));
  EXPECT_FALSE(ConsoleFont::parse("not a font"));
}

TEST(AppConsoleFont, SystemFontHasLettersAndBoxPieces) {
  auto font = ConsoleFont::loadDefault();
  ASSERT_TRUE(font) << "no console font under /usr/share/consolefonts (package console-setup-linux)";
  EXPECT_EQ(font->width(), 8);
  EXPECT_EQ(font->height(), 16);
  for (char32_t cp : {U'A', U'\u00E0', U'\u2500', U'\u2554', U'\u20AC'}) EXPECT_TRUE(font->glyphFor(cp)) << static_cast<uint32_t>(cp);
}

TEST(AppScreenshot, CellsInPaletteColoursAndBoxesForMissingGlyphs) {
  auto font = ConsoleFont::parse(tinyPsf2());
  ASSERT_TRUE(font);
  Screen s(2, 3);
  s.clear(0x17);
  s.write(0, 0, "A", 0x1E);
  s.writeGlyphs(0, 1, U"\u2500", 0x40);
  s.write(1, 2, "Z", 0x07);
  RgbImage img = Screenshot::render(s, *font);
  ASSERT_EQ(img.width, 12);
  ASSERT_EQ(img.height, 6);
  auto at = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * 12 + static_cast<size_t>(x)) * 3;
    return Rgb{img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
  };
  const Palette& p = s.palette();
  EXPECT_EQ(at(0, 0), p.get(14));  // 'A' full glyph in yellow
  EXPECT_EQ(at(3, 2), p.get(14));
  EXPECT_EQ(at(4, 1), p.get(0));   // the line glyph's column in black
  EXPECT_EQ(at(5, 1), p.get(4));   // on red
  EXPECT_EQ(at(1, 4), p.get(1));   // a blank of the cleared screen: blue background
  EXPECT_EQ(at(9, 3), p.get(7));   // 'Z' missing: the edge of an empty box in the foreground
  EXPECT_EQ(at(10, 5), p.get(7));
  EXPECT_EQ(at(9, 4), p.get(0));   // its inside in the background
  EXPECT_EQ(at(8, 3), p.get(0));
  std::string png = Screenshot::encodePng(img);
  ASSERT_GT(png.size(), 8u);
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.data(), png.size()));
  read.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, img.pixels);
}

TEST(AppScreenshot, SavedThroughTheFileSystem) {
  Runtime rt;
  rt.service<Console>().screen().write(0, 0, "Prova", 0x1F);
  ASSERT_TRUE(Screenshot::save(rt, "mem:shot.png"));
  std::error_code ec;
  auto bytes = rt.service<files::FileSystem>().readAll("mem:shot.png", ec);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(1, 3), "PNG");
  EXPECT_FALSE(Screenshot::save(rt, "/nonexistent-folder/x/shot.png"));
}

}  // namespace
}  // namespace kob::app
