// Terminal input bytes to key and mouse events, as a table of cases.
#include <gtest/gtest.h>

#include "platform/console/term_input.h"

namespace kob {
namespace {

using namespace key;

// One table row: a name for failure messages, the bytes to feed, and the events expected after a
// flush.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> want;
};

KeyEvent K(int code, uint8_t mods = 0) { return KeyEvent{code, mods}; }
KeyEvent M(int code, int row, int col, uint8_t mods = 0) { return KeyEvent{code, mods, row, col}; }
// Builds the event for a character the code page cannot hold, carrying that character in lost.
KeyEvent Lost(char32_t c) {
  KeyEvent e{kLostChar};
  e.lost = c;
  return e;
}

// Turns events into text with all five fields, so a mismatch compares and prints every field at
// once.
std::string describe(const std::vector<KeyEvent>& evs) {
  std::string s;
  for (const KeyEvent& e : evs)
    s += "{" + std::to_string(e.code) + "," + std::to_string(e.mods) + "," + std::to_string(e.row) + "," +
         std::to_string(e.col) + "," + std::to_string(static_cast<uint32_t>(e.lost)) + "}";
  return s;
}

// Feeds all bytes at one time and then flushes, so a trailing lone Esc still comes out as a key.
std::vector<KeyEvent> parseAll(TermInput& in, const std::string& bytes, int64_t now = 0) {
  std::vector<KeyEvent> got = in.feed(bytes, now);
  std::vector<KeyEvent> rest = in.flush(now);
  got.insert(got.end(), rest.begin(), rest.end());
  return got;
}

TEST(TermInput, Sequences) {
  // Mouse reports read button;column;row counted from 1 and come out counted from 0 as row and
  // column, so <0;10;5M is row 4, column 9. M is a press and m a release; 64 and 65 are the wheel,
  // 32 and 35 are motion, 16 adds ctrl, and a column of 0 drops the report. Modifier parameters
  // are 2 shift, 3 alt, 5 ctrl and 6 ctrl+shift.
  const Case cases[] = {
      {"letters", "aZ", {K('a'), K('Z')}},
      {"utf8 accented letters to Windows-1252", "\xC3\xA8\xC3\x99\xE2\x82\xAC", {K(0xE8), K(0xD9), K(0x80)}},
      {"letters the code page lacks become their plain letter", "\xC5\x81\xC5\x91\xC8\x99", {K('L'), K('o'), K('s')}},
      {"a character with no close letter is told, not dropped", "\xE4\xB8\x80x", {Lost(U'\u4E00'), K('x')}},
      {"enter tab backspace", "\r\t\x7f", {K(kEnter), K(kTab), K(kBackspace)}},
      {"ctrl+backspace", "\x08", {K(kCtrlBackspace, kCtrl)}},
      {"ctrl+enter", "\n", {K(kCtrlEnter, kCtrl)}},
      {"ctrl letters keep the ctrl bit", "\x18\x03\x16", {K(24, kCtrl), K(3, kCtrl), K(22, kCtrl)}},
      {"lone esc", "\x1b", {K(kEsc)}},
      {"alt+letter", "\x1bz\x1b" "C", {K(300, kAlt), K(302, kAlt)}},
      {"alt+digit", "\x1b" "1\x1b" "0", {K(376, kAlt), K(385, kAlt)}},
      {"alt+enter", "\x1b\r", {K(kAltEnter, kAlt)}},
      {"esc esc", "\x1b\x1b", {K(kEsc), K(kEsc)}},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {K(kUp), K(kDown), K(kRight), K(kLeft)}},
      {"application arrows", "\x1bOA\x1bOD", {K(kUp), K(kLeft)}},
      {"home end", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH", {K(kHome), K(kEnd), K(kHome), K(kEnd), K(kHome)}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {K(kIns), K(kDel), K(kPgUp), K(kPgDn)}},
      {"ctrl+pgup ctrl+pgdn", "\x1b[5;5~\x1b[6;5~", {K(kCtrlPgUp, kCtrl), K(kCtrlPgDn, kCtrl)}},
      {"ctrl arrows", "\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D",
       {K(kCtrlUp, kCtrl), K(kCtrlDown, kCtrl), K(kCtrlRight, kCtrl), K(kCtrlLeft, kCtrl)}},
      {"ctrl home end", "\x1b[1;5H\x1b[1;5F", {K(kCtrlHome, kCtrl), K(kCtrlEnd, kCtrl)}},
      {"alt arrows", "\x1b[1;3A\x1b[1;3D", {K(kAltUp, kAlt), K(kAltLeft, kAlt)}},
      {"shift arrow keeps the code", "\x1b[1;2B", {K(kDown, kShift)}},
      {"shift+tab", "\x1b[Z", {K(kShiftTab, kShift)}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {K(28), K(-1), K(-2), K(-3)}},
      {"F1-F4 tilde", "\x1b[11~\x1b[14~", {K(28), K(-3)}},
      {"F5-F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {K(-4), K(-5), K(-6), K(-7), K(-8), K(-9), K(-40), K(-41)}},
      {"shift+F1 shift+F3", "\x1b[1;2P\x1b[1;2R", {K(-10, kShift), K(-12, kShift)}},
      {"ctrl+F1 ctrl+F10", "\x1b[1;5P\x1b[21;5~", {K(-20, kCtrl), K(-29, kCtrl)}},
      {"alt+F1 alt+F10", "\x1b[1;3P\x1b[21;3~", {K(-30, kAlt), K(-39, kAlt)}},
      {"F11 F12 with modifiers", "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
       {K(-42, kShift), K(-43, kShift), K(-44, kCtrl), K(-45, kCtrl), K(-46, kAlt), K(-47, kAlt)}},
      {"ctrl+shift+F2: ctrl wins", "\x1b[1;6Q", {K(-21, kCtrl | kShift)}},
      {"old SS3 modifier form", "\x1bO5P", {K(-20, kCtrl)}},
      {"keypad enter SS3; an unknown SS3 final gives nothing", "\x1bOM\x1bOx", {K(kEnter)}},
      {"CSI F2-F4 without modifiers", "\x1b[Q\x1b[R\x1b[S", {K(-1), K(-2), K(-3)}},
      {"esc-prefixed alt sequence", "\x1b\x1b[A", {K(kAltUp, kAlt)}},
      {"linux console F1 F5", "\x1b[[A\x1b[[E", {K(28), K(-4)}},
      {"modifyOtherKeys ctrl+x", "\x1b[27;5;120~", {K(24, kCtrl)}},
      {"CSI u alt+a", "\x1b[97;3u", {K(286, kAlt)}},
      {"unknown sequences dropped", "\x1b[?1;2c\x1b[I\x1b[200~x\x1b[201~", {K('x')}},
      {"sgr left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {M(kLeftDown, 4, 9), M(kLeftUp, 4, 9)}},
      {"sgr right and middle", "\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<1;3;3M",
       {M(kRightDown, 0, 0), M(kRightUp, 0, 0), M(kMiddleDown, 2, 2)}},
      {"sgr wheel", "\x1b[<64;7;8M\x1b[<65;7;8M", {M(kWheelForward, 7, 6), M(kWheelBackward, 7, 6)}},
      {"sgr motion", "\x1b[<35;128;40M\x1b[<32;2;2M", {M(kMouseMove, 39, 127), M(kMouseMove, 1, 1)}},
      {"sgr with ctrl", "\x1b[<16;4;4M", {M(kLeftDown, 3, 3, kCtrl)}},
      {"sgr broken report dropped", "\x1b[<0;0;5Mz", {K('z')}},
  };
  for (const Case& c : cases) {
    // A fresh parser per case keeps one case's state out of the next.
    TermInput in;
    std::vector<KeyEvent> got = parseAll(in, c.bytes);
    EXPECT_EQ(describe(got), describe(c.want)) << c.name;
  }
}

// Every cut point, including cuts inside a sequence and inside the two-byte è, must give the same
// four events. The input ends on a complete sequence, so nothing is left pending.
TEST(TermInput, SequencesSplitAcrossReadsAreJoined) {
  const std::string bytes = "\x1b[1;5P\x1b[<0;10;5M\xC3\xA8\x1b[24;3~";
  for (size_t cut = 1; cut < bytes.size(); ++cut) {
    TermInput in;
    std::vector<KeyEvent> got = in.feed(bytes.substr(0, cut));
    std::vector<KeyEvent> more = in.feed(bytes.substr(cut));
    got.insert(got.end(), more.begin(), more.end());
    EXPECT_FALSE(in.pending()) << cut;
    EXPECT_EQ(describe(got), describe({K(-20, kCtrl), M(kLeftDown, 4, 9), K(0xE8), K(-47, kAlt)})) << cut;
  }
}

TEST(TermInput, LoneEscWaitsForFlush) {
  TermInput in;
  // A lone Esc may begin a sequence, so it is held until flush settles it as the Esc key.
  EXPECT_TRUE(in.feed("\x1b").empty());
  EXPECT_TRUE(in.pending());
  EXPECT_EQ(describe(in.flush()), describe({K(kEsc)}));
  EXPECT_FALSE(in.pending());
  // Esc [ with nothing after is Alt+[ once flushed.
  EXPECT_TRUE(in.feed("\x1b[").empty());
  EXPECT_EQ(describe(in.flush()), describe({K('[', kAlt)}));
}

// An unfinished sequence that grows too long is thrown away, without events and without leaving
// the parser pending, so the next byte parses normally.
TEST(TermInput, EndlessSequenceIsDropped) {
  TermInput in;
  std::string junk = "\x1b[" + std::string(200, '1');
  std::vector<KeyEvent> got = in.feed(junk);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(in.pending());
  EXPECT_EQ(describe(in.feed("q")), describe({K('q')}));
}

// A second press of the same button in the same cell soon after the first becomes a double click,
// even with a release in between. A third press starts over, and a press 600 ms later or in
// another cell stays plain. The right button doubles the same way.
TEST(TermInput, DoubleClicksByTimeAndPlace) {
  TermInput in;
  struct Step {
    std::string bytes;
    int64_t at;
    int code;
  };
  const Step steps[] = {
      {"\x1b[<0;5;5M", 1000, kLeftDown},  {"\x1b[<0;5;5m", 1050, kLeftUp},
      {"\x1b[<0;5;5M", 1300, kLeftDouble}, {"\x1b[<0;5;5m", 1350, kLeftUp},
      {"\x1b[<0;5;5M", 1400, kLeftDown},   // a third press starts over
      {"\x1b[<0;5;5M", 2000, kLeftDown},   // too late
      {"\x1b[<0;6;5M", 2100, kLeftDown},   // another cell
      {"\x1b[<2;6;5M", 2200, kRightDown},  {"\x1b[<2;6;5M", 2300, kRightDouble},
  };
  // Each feed gets its own time, and every report here yields exactly one event.
  for (const Step& s : steps) {
    std::vector<KeyEvent> got = in.feed(s.bytes, s.at);
    ASSERT_EQ(got.size(), 1u) << s.at;
    EXPECT_EQ(got[0].code, s.code) << s.at;
  }
}

}  // namespace
}  // namespace kob
