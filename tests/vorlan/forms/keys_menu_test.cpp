// The form's key menu: entries, placement, colours and what a choice does,
// with the pick list replaced by a scripted one, and the real list once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/lang/stdlib.h"
#include "tests/support/snapshot_backend.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/keys/keymenu.h"

namespace kob::forms {
namespace {

// Three entries; the second has no label, so its menu text comes from the standard descriptions.
const char* kKeys = "-8#Allega file|GetPdf()\xA7-9|RicMov()\xA7-29#Duplica documento|RicMov()";

// The key label is centred in eight columns, with any odd extra blank on the right, followed by a
// blank, the text and a trailing blank. Worked: "F9" (2) gets 3+3 blanks, "F10" (3) gets 2+3,
// "^F10" (4) gets 2+2, "Alt-F1" (6) gets 1+1, and "Alt-F12" (7) gets 0+1.
TEST(KeyMenu, EntryTextCentresTheLabelInEightColumns) {
  EXPECT_EQ(KeyMenu::entryText(-8, "Allega file"), "   F9    Allega file ");
  EXPECT_EQ(KeyMenu::entryText(-9, "Conferma"), "  F10    Conferma ");
  EXPECT_EQ(KeyMenu::entryText(-29, "x"), "  ^F10   x ");
  EXPECT_EQ(KeyMenu::entryText(-30, "Stampa finestra applicazione"), " Alt-F1  Stampa finestra applicazione ");
  EXPECT_EQ(KeyMenu::entryText(-20, "Screenshot finestra applicazione"),
            "  ^F1    Screenshot finestra applicazione ");
  EXPECT_EQ(KeyMenu::entryText(-47, "a"), "Alt-F12  a ");
}

// The form's entries come first, in list order, followed by -10, -30 and -20. The flag picks the
// -10 text: false gives "Questo help di pagina", true gives "Manuale operativo online". An empty
// list still yields the three fixed entries.
TEST(KeyMenu, FormEntriesThenTheThreeFixedOnes) {
  auto e = KeyMenu::formEntries(KeyList::parse(kKeys), false);
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].code, -8);
  EXPECT_EQ(e[1].text, "  F10    Conferma ");  // the standard description
  EXPECT_EQ(e[2].text, "  ^F10   Duplica documento ");
  EXPECT_EQ(e[3].code, -10);
  EXPECT_EQ(e[3].text, "  \x18" "F1    Questo help di pagina ");
  EXPECT_EQ(e[4].code, -30);
  EXPECT_EQ(e[5].code, -20);
  auto withHelp = KeyMenu::formEntries(KeyList(), true);
  ASSERT_EQ(withHelp.size(), 3u);
  EXPECT_EQ(withHelp[0].text, "  \x18" "F1    Manuale operativo online ");
}

// The arguments are the form's left column, its width and the menu width. The result is left +
// width - menuWidth - 2: 80 + 40 - 42 - 2 = 76. Any result below 1 becomes 1, as with 1 + 23 - 44
// = -20, or -2 for all zeros.
TEST(KeyMenu, RightAlignedToTheFormButNotBeforeColumnOne) {
  EXPECT_EQ(KeyMenu::menuLeft(80, 40, 42), 76);
  EXPECT_EQ(KeyMenu::menuLeft(1, 23, 42), 1);
  EXPECT_EQ(KeyMenu::menuLeft(0, 0, 0), 1);
}

// The Console reference is bound in the initializer list, before the standard library is
// registered. seen and opened collect what the scripted callbacks receive.
class KeyMenuRun : public ::testing::Test {
 protected:
  KeyMenuRun() : con(rt.service<Console>()) { registerStandardLibrary(rt); }

  // The scripted pick records the KeyMenuPick and moves and hides the cursor, so the tests can
  // check that run restores both. It then returns the fixed choice: a 1-based item number, with 0
  // for cancel.
  KeyMenu::Request request(int choice, std::string pageHelp = "") {
    KeyMenu::Request r;
    r.keys = KeyList::parse(kKeys);
    r.pageHelp = std::move(pageHelp);
    r.borderRow = 4;
    r.left = 60;
    r.cols = 50;
    r.pick = [this, choice](Runtime& rt2, const KeyMenuPick& p) {
      seen = p;
      rt2.service<Console>().screen().setCursor(0, 0);  // the list moves the cursor
      rt2.service<Console>().screen().setCursorShape(CursorShape::kHidden);
      return choice;
    };
    r.openHelp = [this](Runtime&, std::string_view address) { opened.emplace_back(address); };
    return r;
  }
  // Drains the console's key queue, so each call also leaves it empty for the next check.
  std::vector<int> queued() {
    std::vector<int> out;
    while (auto ev = con.nextKey()) out.push_back(con.inkey().code);
    return out;
  }

  Runtime rt;
  Console& con;
  KeyMenuPick seen;
  std::vector<std::string> opened;
};

// The list opens one row below borderRow 4. Its colours are slots 22, 23, 22 and 22, read from the
// ColourSlots service.
TEST_F(KeyMenuRun, ShowsTheEntriesWhereAndHowTheFormSays) {
  KeyMenu::run(rt, request(0));
  ASSERT_EQ(seen.items.size(), 6u);
  EXPECT_EQ(seen.items[0], "   F9    Allega file ");
  EXPECT_EQ(seen.header, "Tasti attivi");
  EXPECT_EQ(seen.frameStyle, 1);
  EXPECT_EQ(seen.top, 5);
  // The widest text is 8 + 1 + 32 + 1 = 42 columns, so left = 60 + 50 - 42 - 2 = 66.
  EXPECT_EQ(seen.left, 60 + 50 - 42 - 2);  // widest: the screenshot entry
  const ColourSlots& slots = rt.service<ColourSlots>();
  EXPECT_EQ(seen.colours, (std::vector<int>{slots.slot(22), slots.slot(23), slots.slot(22), slots.slot(22)}));
}

// Choice 2 is the second item, -9. It is both returned and pushed onto the key queue, and the
// cursor position and shape set before the call come back after the pick changed them. Choice 5
// maps to -30 in the order -8, -9, -29, -10, -30, -20.
TEST_F(KeyMenuRun, AChoiceActsAsIfItsKeyWerePressed) {
  con.screen().setCursor(7, 9);
  con.screen().setCursorShape(CursorShape::kBlock);
  EXPECT_EQ(KeyMenu::run(rt, request(2)), -9);
  EXPECT_EQ(queued(), (std::vector<int>{-9}));
  EXPECT_EQ(con.screen().cursorRow(), 7);
  EXPECT_EQ(con.screen().cursorCol(), 9);
  EXPECT_EQ(con.screen().cursorShape(), CursorShape::kBlock);
  EXPECT_EQ(KeyMenu::run(rt, request(5)), -30);
  EXPECT_EQ(queued(), (std::vector<int>{-30}));
  EXPECT_TRUE(opened.empty());
}

// Cancel (0), a number past the six items (7) and a negative number all return 0 and queue no key.
TEST_F(KeyMenuRun, CancelOrAnImpossibleChoiceDoesNothing) {
  EXPECT_EQ(KeyMenu::run(rt, request(0)), 0);
  EXPECT_EQ(KeyMenu::run(rt, request(7)), 0);
  EXPECT_EQ(KeyMenu::run(rt, request(-1)), 0);
  EXPECT_TRUE(queued().empty());
}

// Choice 4 is -10 and is returned in both runs. With a page-help address, openHelp receives it and
// nothing is queued. Without one, -10 goes onto the queue and openHelp is not called again.
TEST_F(KeyMenuRun, PageHelpEntryOpensTheManualOnlyWhenThereIsOne) {
  EXPECT_EQ(KeyMenu::run(rt, request(4, "https://example.invalid/manuale/ricmov")), -10);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/manuale/ricmov"}));
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(KeyMenu::run(rt, request(4)), -10);  // no page help: Shift+F1 goes to the queue
  EXPECT_EQ(queued(), (std::vector<int>{-10}));
  EXPECT_EQ(opened.size(), 1u);
}

// With pick set to null, run shows the real list on the console backend. The backend's first
// snapshot is taken while the list waits for input, and the scripted Down and Enter choose the
// second item.
TEST_F(KeyMenuRun, DefaultListIsTheArrayListDrawingTheKeysGlyphs) {
  auto b = std::make_unique<kob::testing::SnapshotBackend>();
  kob::testing::SnapshotBackend* backend = b.get();
  con.setBackend(std::move(b));
  backend->keys({key::kDown, key::kEnter});  // the second entry
  KeyMenu::Request r = request(0);
  r.pick = nullptr;
  // Prepending a code-13 entry shifts every item down one, so the second item is now -8.
  r.keys = KeyList::parse(std::string("13#Nuova riga|.T.\xA7") + kKeys);
  EXPECT_EQ(KeyMenu::run(rt, r), -8);
  EXPECT_EQ(queued(), (std::vector<int>{-8}));
  ASSERT_FALSE(backend->snapshots.empty());
  const Screen& list = backend->snapshots.front();
  bool enterGlyphs = false, letter = false;
  for (int row = 0; row < list.rows(); ++row) {
    // Both searches run over every row of the captured list screen, looking for the expected
    // Unicode glyphs.
    enterGlyphs = enterGlyphs || list.rowText(row).find("\u25C4\u2518    Nuova riga") != std::string::npos;
    letter = letter || list.rowText(row).find("\u00D9") != std::string::npos;
  }
  EXPECT_TRUE(enterGlyphs) << "Enter is the left pointer and the corner of the box set";
  EXPECT_FALSE(letter) << "the corner is not the letter that shares its byte";
}

}  // namespace
}  // namespace kob::forms
