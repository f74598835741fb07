// The console: the Runtime service that holds the screen, the keyboard queue,
// the hot keys, the mouse position and the back end. The program chooses the
// terminal back end at start (useTerminal); until then, and in every test,
// the back end is headless.
//
//   Console& con = rt.service<Console>();
//   con.screen().write(2, 10, "Ragione sociale", 0x1F);
//   KeyEvent ev = con.inkey(-1);          // waits for a key or mouse event
//
// One thread, like the Runtime.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/console/backend.h"
#include "platform/console/headless.h"
#include "platform/console/hotkeys.h"
#include "platform/console/keyqueue.h"
#include "platform/console/screen.h"

namespace kob {

class Runtime;

class Console {
 public:
  explicit Console(Runtime& rt);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  KeyQueue& queue() { return queue_; }
  HotKeys& hotKeys() { return hotKeys_; }
  Backend& backend() { return *backend_; }
  Clock& clock() { return backend_->clock(); }
  Runtime& runtime() { return rt_; }

  // Replaces the back end; the screen is shown on the new one at once.
  void setBackend(std::unique_ptr<Backend> backend);
  // The headless back end in use, or nullptr.
  HeadlessBackend* headless() { return headless_; }
  // Starts the terminal back end on standard input and output, with as many
  // screen rows as the terminal has; false (and nothing changed) when they
  // are not a terminal.
  bool useTerminal();
  // The terminal's width in columns when the terminal back end started; 0
  // without a terminal.
  int terminalCols() const { return terminalCols_; }

  // The next event allowed by the event mask: without waiting when
  // `timeoutMs` is 0, up to that many milliseconds when positive, without
  // limit when negative. An event with code 0 when none came. Records the
  // last key and, for mouse events, the mouse position.
  KeyEvent inkey(int timeoutMs = 0);
  KeyEvent waitEvent() { return inkey(-1); }
  // The next event allowed by the mask, left in the queue (reads what the
  // back end has without waiting).
  std::optional<KeyEvent> nextKey();
  KeyEvent lastEvent() const { return last_; }
  int lastKey() const { return last_.code; }

  // Event classes to deliver (key::mask bits). 0 follows the EVENTMASK
  // setting of the runtime, where 0 means every class.
  void setEventMask(int mask) { mask_ = mask; }
  int eventMask() const;

  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }
  void setMousePos(int row, int col);

  // Runs the hot key bound to `code`; false when none is bound.
  bool runHotKey(int code, Value* result = nullptr);

  // Insert mode of the field and text editors (shared, as the program has
  // one keyboard).
  bool insertMode() const { return insert_; }
  void setInsertMode(bool on) { insert_ = on; }

  void beep() { backend_->beep(); }
  // The window title (a Windows-1252 text).
  void setTitle(std::string_view cp1252);

 private:
  int terminalCols_ = 0;
  bool allowed(const KeyEvent& ev) const;
  std::optional<KeyEvent> takeAllowed();
  void record(const KeyEvent& ev);

  Runtime& rt_;
  Screen screen_;
  KeyQueue queue_;
  HotKeys hotKeys_;
  std::unique_ptr<Backend> backend_;
  HeadlessBackend* headless_ = nullptr;
  KeyEvent last_;
  int mask_ = 0;
  int mouseRow_ = 0;
  int mouseCol_ = 0;
  bool insert_ = false;
};

}  // namespace kob
