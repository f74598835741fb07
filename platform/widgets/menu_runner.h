// MenuRunner: runs a menu tree modally: the top bar on screen row 0 with its
// pop-ups, or a single pop-up menu on its own.
//
// run() returns the chosen item after its action has run and every pop-up
// has been closed (the screen under them restored), or nullptr when the user
// leaves the menu with Esc (on the top bar, or on a pop-up run on its own).
//
// Keys: Left and Right move along the bar (an open pop-up follows); Down or
// Enter open the bar item's pop-up; Up and Down move in a pop-up, skipping
// separators and disabled items, wrapping round when wrap is on; Enter or
// Right open a further pop-up; Left and Esc close the innermost pop-up; a
// letter chooses the item of the innermost menu with that hot key, Alt+letter
// the bar item with it; an item's shortcut key chooses it from anywhere (a
// disabled item, or one inside a disabled sub-menu, never). Enter, a hot key or a click on an item with an action
// chooses it. Mouse: a left click on a bar item or a pop-up item selects it
// and opens or chooses it; a click elsewhere closes the pop-ups. The message
// of the selected item is shown on the message row when one is set. A key
// or event bound as a hot key of the console runs its action instead, the
// menu staying as it is.
#pragma once

#include <memory>
#include <vector>

#include "platform/console/keys.h"
#include "platform/console/savedbox.h"
#include "platform/widgets/menu.h"

namespace kob {
class Runtime;
class Console;
class Screen;
}  // namespace kob

namespace kob::widgets {

class MenuRunner {
 public:
  struct Colors {
    uint8_t normal = 0x70;
    uint8_t selected = 0x07;
    uint8_t hotKey = 0x74;
    uint8_t disabled = 0x78;
  };

  // A top bar, or a pop-up run on its own at (row, col).
  MenuRunner(Runtime& rt, std::shared_ptr<Menu> root, int row = 1, int col = 0);

  void setColors(Colors c) { colors_ = c; }
  void setWrap(bool on) { wrap_ = on; }
  void setMessageRow(int row, uint8_t attr) {
    messageRow_ = row;
    messageAttr_ = attr;
  }

  // `selected` is the 1-based item of the root preselected.
  MenuItem* run(int selected = 1);

  // Drawing of the top bar (also used by callers that keep it on screen).
  void drawBar();
  // Screen column of each top-bar item.
  std::vector<int> barColumns() const;

 private:
  struct Level {
    std::shared_ptr<Menu> menu;
    int sel = -1;
    int top = 0, left = 0, bottom = 0, right = 0;
    SavedBox saved;
  };

  bool isBar() const { return root_->kind() == Menu::Kind::TopBar; }
  void openPopup(std::shared_ptr<Menu> menu, int row, int col);
  void openSelected();
  void closeInnermost();
  void closeAll();
  void drawPopup(const Level& l);
  void showMessage();
  void moveBar(int delta);
  // Acts on the item selected in the innermost menu; true when chosen.
  bool activate();
  bool applyKey(const KeyEvent& ev);
  bool applyMouse(const KeyEvent& ev);
  bool applyLetter(int code);
  MenuItem* selectedItem();

  Runtime* rt_;
  Console* con_;
  std::shared_ptr<Menu> root_;
  int rootRow_, rootCol_;
  Colors colors_;
  bool wrap_;
  int messageRow_ = -1;
  uint8_t messageAttr_ = 0x07;
  int barSel_ = -1;
  std::vector<Level> open_;
  MenuItem* chosen_ = nullptr;
};

}  // namespace kob::widgets
