// Top-bar and pop-up menus: hot-key letters, mouse, separators, disabled
// items, wrap-around, nested pop-ups, Esc and the message row.
#include "platform/widgets/menu_runner.h"

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "tests/platform/widgets/widget_fixture.h"

namespace kob::widgets {
namespace {

// Runs top-bar and pop-up menus through the menu runner and checks the item chosen, the actions
// run and what is left on screen. The fixture builds a bar of Movimenti (an item, a separator, a
// nested Mastrini pop-up and a disabled item), Stampe (two items with a '&' hot letter and a
// message) and an action item Esci. Each item's action appends a tag to ran. The text on row 5
// lets tests check that the screen under a closed pop-up is restored. run returns the chosen item
// or null, and throws InputExhausted when the script runs out first.
class MenuTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    auto mov = bar->addSubmenu("Movimenti");
    mov->add(MenuItem("Prima Nota", log("PRG11")));
    mov->addSeparator();
    auto mastrini = mov->addSubmenu("Mastrini");
    mastrini->add(MenuItem("Singolo", log("PRG121")));
    mastrini->add(MenuItem("Multiplo", log("PRG1221")));
    // add returns a reference to the stored item, so the item can be changed after adding.
    MenuItem& controlli = mov->add(MenuItem("Controlli", log("PRG13")));
    controlli.disabled = true;
    auto stampe = bar->addSubmenu("Stampe");
    // The '&' marks the hot letter; message is what the message row shows while the item is
    // selected.
    stampe->add(MenuItem("Per &fornitore", log("M_PRG122"))).message = "Stampa per fornitore";
    stampe->add(MenuItem("Per &cliente", log("M_PRG123"))).message = "Stampa per cliente";
    // The third argument is the item's id, checked as -1 when this item is chosen.
    bar->add(MenuItem("Esci", log("EXIT"), -1));
    con.screen().write(5, 0, "sotto", 0x07);
  }

  std::function<void()> log(std::string what) {
    return [this, what] { ran.push_back(what); };
  }

  std::shared_ptr<Menu> bar = std::make_shared<Menu>(Menu::Kind::TopBar);
  std::vector<std::string> ran;
};

TEST_F(MenuTest, CaptionsAndHotKeys) {
  // Items are counted from 0: item 1 of Stampe is Per &cliente.
  const MenuItem& item = bar->item(1).submenu->item(1);
  EXPECT_EQ(item.caption(), "Per cliente");
  // The hot letter is upper-cased and the '&' is dropped from the caption; the letter sits at
  // index 4 of Per cliente.
  EXPECT_EQ(item.hotKey(), 'C');
  EXPECT_EQ(item.hotKeyPos(), 4);
  EXPECT_EQ(bar->item(0).hotKey(), 'M') << "no '&': the first letter";
  EXPECT_TRUE(bar->item(0).submenu->item(1).isSeparator());
}

TEST_F(MenuTest, ChosenByHotKeyLetters) {
  MenuRunner runner(rt, bar);
  // s picks Stampe by its first letter, then c picks the item marked &c.
  type("sc");  // Stampe, then "Per &cliente"
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption(), "Per cliente");
  EXPECT_EQ(ran, (std::vector<std::string>{"M_PRG123"}));
  EXPECT_EQ(row(0).substr(0, 27), " Movimenti  Stampe  Esci") << row(0);
  EXPECT_EQ(row(5), "sotto") << "the pop-up's screen is restored";
}

TEST_F(MenuTest, ChosenByMouse) {
  MenuRunner runner(rt, bar);
  script.mouse(key::kLeftDown, 0, 3);  // "Movimenti": its pop-up opens at row 1
  // Prima Nota is on row 2, just inside the pop-up's top border.
  script.mouse(key::kLeftDown, 2, 4);  // "Prima Nota"
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption(), "Prima Nota");
  EXPECT_EQ(ran, (std::vector<std::string>{"PRG11"}));
}

TEST_F(MenuTest, MouseOnDisabledOrSeparatorChoosesNothing) {
  MenuRunner runner(rt, bar);
  script.mouse(key::kLeftDown, 0, 3);
  script.mouse(key::kLeftDown, 3, 4);  // separator
  script.mouse(key::kLeftDown, 5, 4);  // "Controlli", disabled
  EXPECT_THROW(runner.run(), InputExhausted);
  EXPECT_TRUE(ran.empty());
  // The pop-up (rows 1..6, columns 0..14) has a shadow and a separator line.
  EXPECT_EQ(con.screen().attrAt(7, 5), 0x08);
  EXPECT_EQ(con.screen().attrAt(3, 15), 0x08);
  EXPECT_EQ(con.screen().glyphAt(3, 0), glyph::kTeeLeft);
  EXPECT_EQ(con.screen().glyphAt(3, 14), glyph::kTeeRight);
  EXPECT_EQ(row(2).substr(0, 14), "\u2502 Prima Nota");
}

TEST_F(MenuTest, DownSkipsSeparatorsAndDisabledAndWraps) {
  rt.settings().wrap = true;
  MenuRunner runner(rt, bar);
  // Open Movimenti: Prima Nota; Down skips the separator to Mastrini; Down
  // skips disabled Controlli and wraps to Prima Nota.
  script.keys({key::kEnter, key::kDown, key::kDown, key::kEnter});
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption(), "Prima Nota");
}

TEST_F(MenuTest, WithoutWrapTheSelectionStopsAtTheEnd) {
  rt.settings().wrap = false;
  MenuRunner runner(rt, bar);
  // Enter opens Movimenti; without wrap, the second and third Down stay on Mastrini, since
  // Controlli is disabled and last.
  script.keys({key::kEnter, key::kDown, key::kDown, key::kDown, key::kRight, key::kEnter});
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption(), "Singolo") << "stays on Mastrini, Right opens it";
}

TEST_F(MenuTest, EscClosesThePopUpThenLeaves) {
  MenuRunner runner(rt, bar);
  // Down opens the Movimenti pop-up, Esc closes it, Right moves to Stampe on the bar, and the last
  // Esc leaves with no choice.
  script.keys({key::kDown, key::kEsc, key::kRight, key::kEsc});
  EXPECT_EQ(runner.run(), nullptr);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(row(5), "sotto");
}

TEST_F(MenuTest, HotKeysOfTheConsoleRunAndTheMenuStays) {
  con.hotKeys().bind(key::kClose, [this](Runtime&, int) {
    ran.push_back("close");
    return Value();
  });
  // The handler queues Esc in the console queue, so the runner reads it as its next key.
  con.hotKeys().bind(key::kRightDown, [this](Runtime&, int) {
    con.queue().push(key::kEsc);
    return Value();
  });
  MenuRunner runner(rt, bar);
  script.key(key::kDown);
  script.key(key::kClose);
  script.mouse(key::kRightDown, 20, 20);  // closes the pop-up as Esc does
  script.key(key::kEsc);
  EXPECT_EQ(runner.run(), nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"close"}));
  EXPECT_EQ(row(5), "sotto");
}

TEST_F(MenuTest, AltLetterChoosesABarItem) {
  MenuRunner runner(rt, bar);
  // Alt with a letter chooses the bar item with that hot letter: E for Esci.
  script.key(key::altChar('E'));
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->id, -1);
  EXPECT_EQ(ran, (std::vector<std::string>{"EXIT"}));
}

TEST_F(MenuTest, LeftAndRightFollowWithTheOpenPopUp) {
  rt.settings().wrap = true;
  MenuRunner runner(rt, bar);
  runner.setMessageRow(20, 0x0E);
  // Stampe opens; Right on an action item moves to "Esci" (no pop-up);
  // Left back to Stampe; Down opens it again, Down moves to the second item.
  script.keys({key::kRight, key::kDown, key::kRight, key::kLeft, key::kDown, key::kDown});
  EXPECT_THROW(runner.run(), InputExhausted);
  // The message row shows the message of the item selected last, the second one of Stampe.
  EXPECT_EQ(row(20), "Stampa per cliente");
}

TEST_F(MenuTest, PopUpOnItsOwn) {
  auto popup = bar->item(1).submenu;
  // A pop-up run alone at row 4, column 10 starts on its first item; Down moves to the second.
  MenuRunner runner(rt, popup, 4, 10);
  script.key(key::kDown);
  script.key(key::kEnter);
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption(), "Per cliente");
  MenuRunner again(rt, popup, 4, 10);
  script.mouse(key::kLeftDown, 30, 100);
  EXPECT_EQ(again.run(), nullptr) << "a click outside leaves a pop-up run on its own";
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

TEST_F(MenuTest, HotKeyOfADisabledItemDoesNothing) {
  MenuRunner runner(rt, bar);
  type("mc");  // Movimenti, then "Controlli" which is disabled
  EXPECT_THROW(runner.run(), InputExhausted);
  EXPECT_TRUE(ran.empty());
  // The selection stayed on the first item.
  EXPECT_EQ(con.screen().attrAt(2, 3), MenuRunner::Colors{}.selected);
  EXPECT_EQ(con.screen().attrAt(5, 3), MenuRunner::Colors{}.disabled);
}

}  // namespace
}  // namespace kob::widgets

namespace kob::widgets {
namespace {

TEST_F(MenuTest, ShortcutKeyChoosesFromAnywhere) {
  bar->item(0).submenu->item(2).submenu->item(1).shortcut = key::kF9;  // Mastrini > Multiplo
  bar->item(0).submenu->item(3).shortcut = key::kF8;                   // Controlli, disabled
  MenuRunner runner(rt, bar);
  // F8 belongs to a disabled item and is ignored; F9 chooses Multiplo while the Stampe pop-up is
  // open.
  script.keys({key::kRight, key::kDown, key::kF8, key::kF9});
  MenuItem* chosen = runner.run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->caption(), "Multiplo");
  EXPECT_EQ(ran, (std::vector<std::string>{"PRG1221"}));
}

}  // namespace
}  // namespace kob::widgets
