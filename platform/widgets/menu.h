// Menu and MenuItem: the tree of a top-bar menu and its pop-up menus.
//
// A Menu is either the top bar (items side by side on one row) or a pop-up
// (items one under the other in a framed box with a shadow). An item either
// opens a further pop-up or carries an action, an optional id, an optional
// message line and the flags disabled and ticked. A separator is an item whose
// caption is the one character 196 (a horizontal line of the box set).
//
// Hot keys: a caption may carry "&" before its hot-key letter; the menu shows
// it without the "&". An item without "&" takes the first non-blank character
// of its caption as its hot key. Typing a letter chooses the next enabled item
// with that hot key (case ignored).
//
// Moving skips separators and disabled items; past either end the selection
// wraps to the other end when wrap is on, otherwise it stays.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kob::widgets {

class Menu;

class MenuItem {
 public:
  static constexpr unsigned char kSeparatorByte = 196;

  MenuItem(std::string_view caption, std::function<void()> action = {}, int id = 0);

  // The caption without "&" and the hot-key letter (upper case, 0 for none).
  const std::string& caption() const { return caption_; }
  char hotKey() const { return hotKey_; }
  // Position of the hot-key letter in caption(), -1 when there is none.
  int hotKeyPos() const { return hotKeyPos_; }

  bool isSeparator() const { return separator_; }
  bool selectable() const { return !separator_ && !disabled; }
  bool opensMenu() const { return submenu != nullptr; }

  std::function<void()> action;
  int id = 0;
  int shortcut = 0;  // a key code that chooses the item from anywhere in the menu (0: none)
  std::string message;
  bool disabled = false;
  bool ticked = false;
  std::shared_ptr<Menu> submenu;

 private:
  std::string caption_;
  char hotKey_ = 0;
  int hotKeyPos_ = -1;
  bool separator_ = false;
};

class Menu {
 public:
  enum class Kind { TopBar, Popup };

  explicit Menu(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }

  MenuItem& add(MenuItem item);
  MenuItem& addSeparator();
  // Adds an item that opens `sub` and returns `sub`.
  std::shared_ptr<Menu> addSubmenu(std::string_view caption, std::shared_ptr<Menu> sub = nullptr);

  int size() const { return static_cast<int>(items_.size()); }
  MenuItem& item(int i) { return items_[static_cast<size_t>(i)]; }
  const MenuItem& item(int i) const { return items_[static_cast<size_t>(i)]; }

  // Navigation over selectable items (0-based; -1 when there is none).
  int first() const;
  int last() const;
  int next(int from, bool wrap) const;
  int previous(int from, bool wrap) const;
  // The next selectable item after `from` whose hot key is `letter`
  // (case ignored), searching round the whole menu; -1 when none has it.
  int findHotKey(char letter, int from) const;

  // The first selectable item of the tree (this menu and its pop-ups) whose
  // shortcut is `code`, or nullptr.
  MenuItem* findShortcut(int code);

  // Width of the widest caption (separators not counted).
  int captionWidth() const;

 private:
  Kind kind_;
  std::vector<MenuItem> items_;
};

}  // namespace kob::widgets
