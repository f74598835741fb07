// The warehouse editor driven as a person does: the header form of a
// delivery note, the grid with two articles (their VAT from the articles'
// codes), F10 on the empty row that follows them, the transport data
// confirmed with F10; the note is stored with its VAT row and opened again
// with its rows.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace kob::warehouse::test {
namespace {

using EditorScreen = EditorFixture;

TEST_F(EditorScreen, NoteOfTwoArticlesSavedWithF10OnTheEmptyRow) {
  twoArticleNote();
  EXPECT_FALSE(sawText("Valore errato"));
  EXPECT_EQ(magRows("S ", "000001", day(4, 8)),
            (std::vector<std::string>{"A C 000001 0.00 52.50 0.00", "J M ART1 10.00 0.00 25.00",
                                      "J M ART2 5.00 0.00 20.00", "R G 360101 0.00 0.00 7.50"}));
  expectSoundBooks();
  // Opened again: its two rows in the edit copy.
  reload("S ", "000001", day(4, 8));
  const std::vector<MagEditRow> rows = readMagEditRows(area("tmag"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(trimmed(rows[0].code), "ART1");
  EXPECT_EQ(trimmed(rows[1].code), "ART2");
}

// A note opened again for change shows both its rows in the grid, each
// whole (the row's description line below it takes nothing from the next).
TEST_F(EditorScreen, ANoteOpenedAgainShowsEveryRowInTheGrid) {
  twoArticleNote();
  backend->snapshots.clear();
  reopen("S ", "000001", day(4, 8));
  backend->keys({key::kEsc, key::kEsc, key::kEsc, key::kEsc});
  call("GSTMOVMAG");
  bool both = false;
  for (const Screen& sc : backend->snapshots) {
    bool first = false, second = false;
    for (int r = 0; r < sc.rows(); ++r) {
      const std::string row = sc.rowText(r);
      first = first || (row.find("M ART1   VITI") != std::string::npos && row.find("10,00") != std::string::npos);
      second = second || (row.find("M ART2   BULLONI") != std::string::npos && row.find("5,00") != std::string::npos &&
                          row.find("20,00") != std::string::npos);
    }
    both = both || (first && second);
  }
  EXPECT_TRUE(both);
  EXPECT_EQ(magRows("S ", "000001", day(4, 8)),
            (std::vector<std::string>{"A C 000001 0.00 52.50 0.00", "J M ART1 10.00 0.00 25.00",
                                      "J M ART2 5.00 0.00 20.00", "R G 360101 0.00 0.00 7.50"}));
}

}  // namespace
}  // namespace kob::warehouse::test
