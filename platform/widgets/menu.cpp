// Menu and MenuItem: captions, hot keys and moves over the selectable items.
#include "platform/widgets/menu.h"

#include <algorithm>

namespace kob::widgets {

namespace {

// Upper-cases one byte for hot-key matching; any byte outside the handled ranges comes back
// unchanged, so 'a' gives 'A' and '1' stays '1'.
char upperLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 'a' + 'A');
  // Windows-1252 accented lower-case letters (0xE0..0xFE but 0xF7) map down by 0x20.
  if (b >= 0xE0 && b != 0xF7 && b != 0xFF) return static_cast<char>(b - 0x20);
  return c;
}

}  // namespace

// Only the first "&" that has a character after it is stripped; the hot-key position is the index
// in the stripped caption, so "Sa&ve" becomes "Save" with hot key 'V' at position 2. Any later "&"
// stays in the text.
MenuItem::MenuItem(std::string_view caption, std::function<void()> act, int itemId)
    : action(std::move(act)), id(itemId) {
  // A separator keeps the hot key 0 and position -1, so hot-key search and drawing never touch it.
  if (caption.size() == 1 && static_cast<unsigned char>(caption[0]) == kSeparatorByte) {
    separator_ = true;
    caption_ = std::string(caption);
    return;
  }
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && hotKeyPos_ < 0) {
      hotKeyPos_ = static_cast<int>(caption_.size());
      hotKey_ = upperLetter(caption[i + 1]);
      continue;
    }
    caption_.push_back(caption[i]);
  }
  // An empty or all-blank caption leaves the item with no hot key.
  if (hotKeyPos_ < 0) {
    auto pos = caption_.find_first_not_of(' ');
    if (pos != std::string::npos) {
      hotKeyPos_ = static_cast<int>(pos);
      hotKey_ = upperLetter(caption_[pos]);
    }
  }
}

// The returned reference points into the vector, so a later add may invalidate it.
MenuItem& Menu::add(MenuItem item) {
  items_.push_back(std::move(item));
  return items_.back();
}

MenuItem& Menu::addSeparator() {
  return add(MenuItem(std::string(1, static_cast<char>(MenuItem::kSeparatorByte))));
}

// A null `sub` is replaced by a new empty pop-up, so the caller can fill the returned menu.
std::shared_ptr<Menu> Menu::addSubmenu(std::string_view caption, std::shared_ptr<Menu> sub) {
  if (!sub) sub = std::make_shared<Menu>(Kind::Popup);
  MenuItem item(caption);
  item.submenu = sub;
  add(std::move(item));
  return sub;
}

// Scanning on from -1 starts at index 0; with no selectable item the result is -1.
int Menu::first() const { return next(-1, false); }

int Menu::last() const { return previous(size(), false); }

// With wrap the second scan runs from 0 up to `from`, so `from` itself is found last. Without wrap
// a selectable `from` is returned, so the selection stays put. Example: 4 items, from 3, wrap on,
// item 0 selectable: the result is 0.
int Menu::next(int from, bool wrap) const {
  for (int i = from + 1; i < size(); ++i)
    if (item(i).selectable()) return i;
  if (wrap)
    for (int i = 0; i <= std::min(from, size() - 1); ++i)
      if (item(i).selectable()) return i;
  return from >= 0 && from < size() && item(from).selectable() ? from : -1;
}

int Menu::previous(int from, bool wrap) const {
  for (int i = from - 1; i >= 0; --i)
    if (item(i).selectable()) return i;
  if (wrap)
    for (int i = size() - 1; i >= std::max(from, 0); --i)
      if (item(i).selectable()) return i;
  return from >= 0 && from < size() && item(from).selectable() ? from : -1;
}

// Starts at from+1 and goes once round, so repeating a letter cycles through items that share it;
// the second modulo keeps the index non-negative. A NUL letter matches nothing, because items
// without a hot key hold 0.
int Menu::findHotKey(char letter, int from) const {
  const char want = upperLetter(letter);
  if (want == 0 || size() == 0) return -1;
  for (int k = 1; k <= size(); ++k) {
    const int i = ((from + k) % size() + size()) % size();
    if (item(i).selectable() && item(i).hotKey() == want) return i;
  }
  return -1;
}

// Depth-first in item order. An item that opens a menu is searched but never returned, and a
// disabled one is skipped together with its whole sub-menu.
MenuItem* Menu::findShortcut(int code) {
  if (code == 0) return nullptr;
  for (MenuItem& it : items_) {
    if (!it.selectable()) continue;
    if (it.shortcut == code && !it.opensMenu()) return &it;
    if (it.opensMenu())
      if (MenuItem* found = it.submenu->findShortcut(code)) return found;
  }
  return nullptr;
}

int Menu::captionWidth() const {
  int w = 0;
  for (const MenuItem& it : items_)
    if (!it.isSeparator()) w = std::max(w, static_cast<int>(it.caption().size()));
  return w;
}

}  // namespace kob::widgets
