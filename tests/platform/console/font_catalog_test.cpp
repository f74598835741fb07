// Which installed fonts the console offers, and the fall-back of a stored
// font that is gone.
#include <gtest/gtest.h>

#include "platform/console/font_catalog.h"

namespace kob {
namespace {

TEST(FontCatalogTest, FilterOverDescriptions) {
  const std::vector<FontFace> faces = {
      {"DejaVu Sans Mono", true, true, "/f/a.ttf"},   {"DejaVu Sans", false, true, "/f/b.ttf"},
      {"@MS Gothic", true, true, "/f/c.ttf"},         {"Noto Sans Mono CJK", true, false, "/f/d.ttf"},
      {"Liberation Mono", true, true, "/f/e.ttf"},    {"DejaVu Sans Mono", true, true, "/f/a2.ttf"},
      {"Courier Prime", true, true, "/f/g.ttf"},      {"", true, true, "/f/h.ttf"},
  };
  // The list leaves out faces whose second or third flag is false, the "@" face and the empty
  // name. The twice-listed DejaVu Sans Mono appears once, and the list is sorted by name.
  EXPECT_EQ(FontCatalog::usable(faces),
            (std::vector<std::string>{"Courier Prime", "DejaVu Sans Mono", "Liberation Mono"}));
  // The family is matched without regard to case.
  EXPECT_EQ(FontCatalog::fileOf("liberation mono", faces), "/f/e.ttf");
  // An empty string is returned for a face with a false second flag, even though its file exists.
  EXPECT_EQ(FontCatalog::fileOf("DejaVu Sans", faces), "") << "a proportional face is not drawn";
}

TEST(FontCatalogTest, StoredFontGoneFallsBack) {
  const std::vector<std::string> families = {"DejaVu Sans Mono", "Liberation Mono"};
  struct Case {
    const char* wanted;
    const char* family;
    bool fellBack;
  };
  // An exact or case-insensitive match keeps the stored family. An empty name takes DejaVu Sans
  // Mono without counting as a fall-back. An unknown family or an "@" family falls back to DejaVu
  // Sans Mono.
  const Case cases[] = {{"Liberation Mono", "Liberation Mono", false},
                        {"liberation mono", "Liberation Mono", false},
                        {"", "DejaVu Sans Mono", false},
                        {"Lucida Console", "DejaVu Sans Mono", true},
                        {"@MS Gothic", "DejaVu Sans Mono", true}};
  for (const Case& c : cases) {
    const FontChoice got = FontCatalog::resolve(c.wanted, families);
    EXPECT_EQ(got.family, c.family) << c.wanted;
    EXPECT_EQ(got.fellBack, c.fellBack) << c.wanted;
  }
  EXPECT_EQ(FontCatalog::fallbackText("Lucida Console"),
            "Il tipo di carattere \"Lucida Console\" non \xE8 installato: si usa DejaVu Sans Mono.");
}

TEST(FontCatalogTest, TheDefaultIsInstalledAndOffered) {
  const auto families = FontCatalog::usable(FontCatalog::installed());
  // If no usable family is found on the machine, the test is skipped.
  if (families.empty()) GTEST_SKIP() << "built without fontconfig";
  EXPECT_NE(std::find(families.begin(), families.end(), FontCatalog::kDefaultFamily), families.end());
  // The proportional DejaVu Sans must never be offered.
  EXPECT_EQ(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}

}  // namespace
}  // namespace kob
