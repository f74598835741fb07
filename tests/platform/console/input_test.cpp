// Key codes, the keyboard queue, waiting with time-outs on the fake clock,
// mouse events, the event mask and the hot-key table.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"

namespace kob {
namespace {

// F1 is 28, F2 to F10 run from -1 to -9, and F11 and F12 are -40 and -41. Shift, ctrl and alt move
// F1 to F10 into blocks starting at -10, -20 and -30, and F11/F12 get pairs from -42 to -47. With
// two modifiers the stronger one picks the block: ctrl over shift (-24 for F5) and alt over ctrl
// (-34). Key numbers outside 1 to 12 give 0.
TEST(Keys, FunctionKeyCodes) {
  using namespace key;
  struct Case {
    int n;
    uint8_t mods;
    int code;
  };
  const Case cases[] = {
      {1, 0, 28},          {2, 0, -1},          {10, 0, -9},         {11, 0, -40},
      {12, 0, -41},        {1, kShift, -10},    {3, kShift, -12},    {10, kShift, -19},
      {1, kCtrl, -20},     {2, kCtrl, -21},     {10, kCtrl, -29},    {1, kAlt, -30},
      {10, kAlt, -39},     {11, kShift, -42},   {12, kShift, -43},   {11, kCtrl, -44},
      {12, kCtrl, -45},    {11, kAlt, -46},     {12, kAlt, -47},     {5, kCtrl | kShift, -24},
      {5, kAlt | kCtrl, -34}, {0, 0, 0},        {13, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(functionKey(c.n, c.mods), c.code) << c.n << "/" << int(c.mods);
}

TEST(Keys, AltAndCtrlCharacters) {
  using namespace key;
  struct Case {
    char c;
    int code;
  };
  // Alt letters ignore case and follow the keyboard rows: Q 272 to P 281, A 286 to L 294, Z 300 to
  // M 306. Space and digits give 0, because digits go through altDigit.
  for (const Case& c : {Case{'Q', 272}, Case{'q', 272}, Case{'P', 281}, Case{'A', 286}, Case{'L', 294},
                        Case{'Z', 300}, Case{'C', 302}, Case{'M', 306}, Case{'/', 309}, Case{' ', 0},
                        Case{'1', 0}})
    EXPECT_EQ(altChar(c.c), c.code) << c.c;
  EXPECT_EQ(altDigit('1'), 376);
  EXPECT_EQ(altDigit('9'), 384);
  // Alt+0 comes after Alt+9, not before Alt+1.
  EXPECT_EQ(altDigit('0'), 385);
  EXPECT_EQ(altDigit('x'), 0);
  // A ctrl letter gives the letter's place in the alphabet in either case; anything else gives 0.
  EXPECT_EQ(ctrlLetter('x'), 24);
  EXPECT_EQ(ctrlLetter('C'), 3);
  EXPECT_EQ(ctrlLetter('1'), 0);
  // A double click falls in the same class as the plain press of its button, and both wheel
  // directions share one class.
  EXPECT_EQ(maskClass(kLeftDouble), mask::kLeftDown);
  EXPECT_EQ(maskClass(kWheelBackward), mask::kWheel);
  EXPECT_EQ(maskClass(kF2), mask::kKeyboard);
  EXPECT_EQ(maskClass(kClose), mask::kWindow);
}

TEST(KeyQueue, PushPeekPollClear) {
  KeyQueue q;
  EXPECT_FALSE(q.peek().has_value());
  q.push(key::kF2);
  // Each byte of the text is queued as its own key, so the two calls above add three events and
  // the size is 4.
  q.pushText("A\xE8");
  q.push(KeyEvent{24, key::kCtrl});
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q.peek()->code, key::kF2);
  // Peeking leaves the event in place.
  EXPECT_EQ(q.size(), 4u);
  EXPECT_EQ(q.poll()->code, key::kF2);
  EXPECT_EQ(q.poll()->code, 'A');
  EXPECT_EQ(q.poll()->code, 0xE8);
  // Code 24 comes back equal to kDown, so only the ctrl bit tells this key apart from the arrow.
  KeyEvent x = *q.poll();
  EXPECT_EQ(x.code, key::kDown);
  EXPECT_TRUE(x.ctrl());
  EXPECT_FALSE(q.poll().has_value());
  q.pushText("abc");
  q.clear();
  EXPECT_TRUE(q.empty());
}

// Keys already in the queue are taken before the backend's script. A time-out of -1 waits without
// limit and 0 does not wait, yet both take a key that is ready. lastKey follows each key that is
// read.
TEST(Console, QueuedKeysComeBeforeScriptedOnes) {
  Runtime rt;
  Console& con = rt.service<Console>();
  con.headless()->keys({key::kEsc});
  con.queue().pushText("7");
  con.queue().push(key::kEnter);
  EXPECT_EQ(con.inkey(-1).code, '7');
  EXPECT_EQ(con.inkey(0).code, key::kEnter);
  EXPECT_EQ(con.lastKey(), key::kEnter);
  EXPECT_EQ(con.inkey(-1).code, key::kEsc);
  EXPECT_EQ(con.headless()->scriptLeft(), 0u);
}

// Waiting advances the fake clock instead of sleeping, so each nowMs below is exact. The first key
// arrives at 700 + 2000 = 2700, the F10 sits 1500 ms later at 4200, the 1-second wait stops at
// 3700, and the unlimited wait reaches 4200.
TEST(Console, TimeOutsRunOnTheFakeClock) {
  Runtime rt;
  Console& con = rt.service<Console>();
  HeadlessBackend& h = *con.headless();
  FakeClock& clock = h.fakeClock();
  // No key within two seconds: the wait ends after exactly two seconds.
  EXPECT_EQ(con.inkey(2000).code, 0);
  EXPECT_EQ(clock.nowMs(), 2000);
  // A key that comes after 700 ms ends a 2-second wait early.
  h.pause(700);
  h.key('x');
  EXPECT_EQ(con.inkey(2000).code, 'x');
  EXPECT_EQ(clock.nowMs(), 2700);
  EXPECT_EQ(con.lastKey(), 'x');
  // A key 1500 ms away is not reached by a 1-second wait, then is.
  h.pause(1500);
  h.key(key::kF10);
  EXPECT_EQ(con.inkey(1000).code, 0);
  EXPECT_EQ(clock.nowMs(), 3700);
  EXPECT_EQ(con.lastKey(), 'x');  // a time-out leaves the last key alone
  EXPECT_EQ(con.inkey(0).code, 0);  // no wait: the key is still 500 ms away
  EXPECT_EQ(con.inkey(-1).code, key::kF10);
  EXPECT_EQ(clock.nowMs(), 4200);
}

// With nothing queued or scripted, a wait with no limit throws InputExhausted at once. The
// exception carries a dump of the screen, with the text five columns in, and its message names
// that text, so a stalled test shows the screen it stopped on.
TEST(Console, WaitingWithAnEmptyScriptFailsAtOnceWithTheScreen) {
  Runtime rt;
  Console& con = rt.service<Console>();
  con.screen().write(3, 5, "Conferma registrazione?", 0x1F);
  try {
    con.waitEvent();
    FAIL() << "the wait returned";
  } catch (const InputExhausted& e) {
    EXPECT_NE(e.screenDump().find("     Conferma registrazione?"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Conferma registrazione?"), std::string::npos);
  }
  // A wait with a time-out just runs out.
  EXPECT_EQ(con.inkey(100).code, 0);
}

// Each mouse event keeps its row and column, and reading it moves the console's mouse position
// there; the ctrl double click still reports its cell.
TEST(Console, MouseEventsCarryTheirCellAndMoveTheMouse) {
  Runtime rt;
  Console& con = rt.service<Console>();
  HeadlessBackend& h = *con.headless();
  h.mouse(key::kLeftDown, 4, 10);
  h.mouse(key::kLeftDouble, 4, 10, key::kCtrl);
  h.mouse(key::kRightDown, 7, 2);
  h.mouse(key::kWheelForward, 1, 1);
  h.mouse(key::kWheelBackward, 1, 1);
  h.mouse(key::kMouseMove, 20, 100);
  struct Want {
    int code, row, col;
  };
  // The expected codes and cells, in the order the events were pushed.
  for (const Want& w : {Want{1002, 4, 10}, Want{1006, 4, 10}, Want{1004, 7, 2}, Want{1014, 1, 1},
                        Want{1015, 1, 1}, Want{1001, 20, 100}}) {
    KeyEvent ev = con.inkey(-1);
    EXPECT_EQ(ev.code, w.code);
    EXPECT_EQ(ev.row, w.row);
    EXPECT_EQ(ev.col, w.col);
    EXPECT_EQ(con.mouseRow(), w.row);
    EXPECT_EQ(con.mouseCol(), w.col);
  }
}

// The console mask lets keyboard events and left presses through. The move and the right click
// before 'a' are dropped while waiting, but they still update the mouse position, which ends at
// row 5.
TEST(Console, EventMaskDropsOtherClassesButTracksTheMouse) {
  Runtime rt;
  Console& con = rt.service<Console>();
  HeadlessBackend& h = *con.headless();
  con.setEventMask(key::mask::kKeyboard | key::mask::kLeftDown);
  h.mouse(key::kMouseMove, 3, 3);
  h.mouse(key::kRightDown, 5, 6);
  h.key('a');
  h.mouse(key::kLeftDown, 8, 9);
  EXPECT_EQ(con.inkey(-1).code, 'a');
  EXPECT_EQ(con.mouseRow(), 5);  // the dropped right click still moved the mouse
  EXPECT_EQ(con.inkey(-1).code, key::kLeftDown);
  // The runtime's EVENTMASK is used when the console has none of its own.
  con.setEventMask(0);
  rt.settings().eventMask = key::mask::kKeyboard;
  // The runtime mask allows only the keyboard, so this left press is dropped and Enter comes
  // through.
  h.mouse(key::kLeftDown, 1, 1);
  h.key(key::kEnter);
  EXPECT_EQ(con.inkey(-1).code, key::kEnter);
  // This mask lets both the left press and the close event through, and they arrive in the order
  // they were sent.
  rt.settings().eventMask = 1279;
  h.mouse(key::kLeftDown, 1, 1);
  h.event(KeyEvent{key::kClose});
  EXPECT_EQ(con.inkey(-1).code, key::kLeftDown);
  EXPECT_EQ(con.inkey(-1).code, key::kClose);
}

TEST(Console, TitleAndBeepReachTheBackEnd) {
  Runtime rt;
  Console& con = rt.service<Console>();
  // The title is given in Windows-1252 and reaches the backend as UTF-8, so byte 0xE8 becomes è.
  con.setTitle("Kobix - /dati/2024.001 \xE8");
  EXPECT_EQ(con.headless()->title(), "Kobix - /dati/2024.001 è");
  con.beep();
  // Each beep reaches the backend, which counts them.
  con.beep();
  EXPECT_EQ(con.headless()->beeps(), 2);
}

TEST(Console, ANewBackEndShowsTheScreenAtOnce) {
  Runtime rt;
  Console& con = rt.service<Console>();
  con.screen().write(0, 0, "prima", 0x07);
  auto fresh = std::make_unique<HeadlessBackend>();
  HeadlessBackend* raw = fresh.get();
  // Installing a backend presents the current screen at once, so its first frame already shows
  // "prima".
  con.setBackend(std::move(fresh));
  EXPECT_EQ(con.headless(), raw);
  EXPECT_EQ(raw->presentCount(), 1);
  EXPECT_EQ(raw->lastFrame().at(0).glyph, U'p');
  con.setBackend(nullptr);  // ignored
  EXPECT_EQ(con.headless(), raw);
}

TEST(Console, NextKeyLooksAhead) {
  Runtime rt;
  Console& con = rt.service<Console>();
  // With no key ready, nextKey returns nothing instead of waiting.
  EXPECT_FALSE(con.nextKey().has_value());
  con.headless()->key(key::kPgDn);
  ASSERT_TRUE(con.nextKey().has_value());
  // Looking ahead twice gives the same key; only inkey removes it.
  EXPECT_EQ(con.nextKey()->code, key::kPgDn);
  EXPECT_EQ(con.inkey().code, key::kPgDn);
}

TEST(HotKeys, BindSaveClearRestore) {
  Runtime rt;
  Console& con = rt.service<Console>();
  HotKeys& hk = con.hotKeys();
  std::vector<int> ran;
  // This action records the key it was run for and returns true, which runHotKey hands back
  // through result.
  hk.bind(key::kAltF1, [&](Runtime&, int k) { ran.push_back(k); return Value::logical(true); });
  hk.bind(key::kRightDown, [](Runtime& r, int) {
    r.service<Console>().queue().push(key::kEsc);
    return Value();
  });
  hk.bind(key::kF1, [](Runtime&, int) { return Value(); });
  // Binding nullptr removes the earlier F1 action, so running F1 reports false.
  hk.bind(key::kF1, nullptr);  // F1: any binding removed
  EXPECT_FALSE(hk.contains(key::kF1));
  Value result;
  EXPECT_TRUE(con.runHotKey(key::kAltF1, &result));
  EXPECT_TRUE(result.asLogical());
  EXPECT_FALSE(con.runHotKey(key::kF1));
  // The right-click action pushes Esc onto the queue, and the next inkey returns it.
  EXPECT_TRUE(con.runHotKey(key::kRightDown));
  EXPECT_EQ(con.inkey().code, key::kEsc);

  // saveAll copies the table, so the clear below leaves saved intact.
  HotKeys::Set saved = hk.saveAll();
  hk.clear();
  EXPECT_EQ(hk.size(), 0u);
  EXPECT_FALSE(con.runHotKey(key::kAltF1));
  hk.bind(key::kF10, [&](Runtime&, int k) { ran.push_back(k); return Value::logical(false); });
  HotKeys::Set inner = hk.saveAll();
  // restore replaces the whole table. F10, bound only after the save, is gone here, and restoring
  // inner brings it back; ran therefore shows Alt+F1 twice and F10 once.
  hk.restore(saved);
  EXPECT_FALSE(hk.contains(key::kF10));
  EXPECT_TRUE(con.runHotKey(key::kAltF1));
  hk.restore(inner);
  EXPECT_TRUE(con.runHotKey(key::kF10));
  EXPECT_EQ(ran, (std::vector<int>{key::kAltF1, key::kAltF1, key::kF10}));
}

// The action empties the table during its own call. run still finishes, returns true with the
// action's result, and leaves key 5 unbound.
TEST(HotKeys, AnActionMayClearTheTableWhileRunning) {
  Runtime rt;
  HotKeys& hk = rt.service<Console>().hotKeys();
  int calls = 0;
  hk.bind(5, [&](Runtime& r, int) {
    r.service<Console>().hotKeys().clear();
    ++calls;
    return Value::integer(calls);
  });
  Value v;
  EXPECT_TRUE(hk.run(rt, 5, &v));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(hk.contains(5));
}

}  // namespace
}  // namespace kob
