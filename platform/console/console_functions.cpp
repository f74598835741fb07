// SAVEBOX (top, left, bottom, right): the saved box text of that rectangle.
// RESTOREBOX (saved box): puts it back where it was; a text that is not a
// saved box changes nothing.
// SETATTR (top, left, bottom, right, attribute): recolours the rectangle,
// keeping the characters; returns its previous saved box.
// GETATTR (row, column): the attribute of that cell.
// SPIN (row, column): the busy indicator "|", "/", "-", "\" at that cell
// (default the middle of the screen), at most one step every 0.1 seconds.
// SAVESCREENAPP (columns, optional): the saved console, an array of rows,
// columns, window width and height and font width and height in pixels (0:
// a terminal has no window of its own), the insert mode, and the saved box
// of the whole screen; with columns, the screen becomes that many columns
// plus one wide and is cleared. RESTSCREENAPP (saved console): the size,
// the insert mode and the screen back.
#include "platform/console/console_functions.h"

#include <cmath>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"

namespace kob {
namespace {

int intArg(Args& a, int i, int fallback) {
  return a[i].isNumber() ? static_cast<int>(std::floor(a[i].asNumber())) : fallback;
}

Value fnSaveBox(Runtime& rt, Args& a) {
  Screen& s = rt.service<Console>().screen();
  SavedBox box = s.save(intArg(a, 0, 0), intArg(a, 1, 0), intArg(a, 2, s.maxRow()), intArg(a, 3, s.maxCol()));
  return Value::text(box.encode());
}

Value fnRestoreBox(Runtime& rt, Args& a) {
  if (auto box = SavedBox::decode(a[0].asText())) rt.service<Console>().screen().restore(*box);
  return Value();
}

Value fnSetAttr(Runtime& rt, Args& a) {
  Screen& s = rt.service<Console>().screen();
  int top = intArg(a, 0, 0), left = intArg(a, 1, 0);
  int bottom = intArg(a, 2, s.maxRow()), right = intArg(a, 3, s.maxCol());
  std::string before = s.save(top, left, bottom, right).encode();
  if (a[4].isNumber()) s.recolour(top, left, bottom, right, static_cast<uint8_t>(intArg(a, 4, 0) & 0xFF));
  return Value::text(before);
}

Value fnGetAttr(Runtime& rt, Args& a) {
  return Value::integer(rt.service<Console>().screen().attrAt(intArg(a, 0, 0), intArg(a, 1, 0)));
}

// The indicator's phase and the time of its last step.
struct SpinState {
  int phase = 0;
  int64_t lastMs = 0;
  bool started = false;
};

Value fnSpin(Runtime& rt, Args& a) {
  Console& con = rt.service<Console>();
  SpinState& st = rt.service<SpinState>();
  int64_t now = con.clock().nowMs();
  if (st.started && now - st.lastMs < 100) return Value();
  Screen& s = con.screen();
  int row = intArg(a, 0, s.maxRow() / 2), col = intArg(a, 1, s.maxCol() / 2);
  static constexpr char32_t kPhases[4] = {U'|', U'/', U'-', U'\\'};
  s.put(row, col, Cell{kPhases[st.phase], s.attrAt(row, col)});
  st.phase = (st.phase + 1) % 4;
  st.lastMs = now;
  st.started = true;
  return Value();
}

Value fnSaveScreenApp(Runtime& rt, Args& a) {
  Console& con = rt.service<Console>();
  Screen& s = con.screen();
  std::vector<Value> saved = {Value::integer(s.rows()), Value::integer(s.cols()), Value::integer(0),
                              Value::integer(0),        Value::integer(0),        Value::integer(0),
                              Value::logical(con.insertMode()), Value::text(s.saveAll().encode())};
  int cols = intArg(a, 0, 0);
  if (cols > 0 && cols < 255) {
    Screen::Batch batch(s);
    s.resize(s.rows(), cols + 1);
    s.clear(s.attrAt(0, 0));
  }
  return Value::array(std::move(saved));
}

Value fnRestScreenApp(Runtime& rt, Args& a) {
  ArrayData* saved = a[0].asArray();
  if (!saved || saved->items.size() < 8) return Value();
  Console& con = rt.service<Console>();
  Screen& s = con.screen();
  auto box = SavedBox::decode(saved->items[7].asText());
  int rows = static_cast<int>(saved->items[0].asNumber()), cols = static_cast<int>(saved->items[1].asNumber());
  if (!box || rows < 1 || cols < 1) return Value();
  Screen::Batch batch(s);
  s.resize(rows, cols);
  s.restore(*box);
  con.setInsertMode(saved->items[6].asLogical());
  return Value();
}

}  // namespace

void registerConsoleFunctions(Runtime& rt) {
  rt.functions().add("SAVEBOX", fnSaveBox);
  rt.functions().add("RESTOREBOX", fnRestoreBox);
  rt.functions().add("SETATTR", fnSetAttr);
  rt.functions().add("GETATTR", fnGetAttr);
  rt.functions().add("SPIN", fnSpin);
  rt.functions().add("SAVESCREENAPP", fnSaveScreenApp);
  rt.functions().add("RESTSCREENAPP", fnRestScreenApp);
}

}  // namespace kob
