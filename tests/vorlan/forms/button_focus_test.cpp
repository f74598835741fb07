// The focused button of every box: one look in message boxes and alerts
// (between pointers, in the focus colour), the other buttons plain, and the
// look following the focus as Left, Right and Tab move it.
#include <gtest/gtest.h>

#include "forms_fixture.h"
#include "vorlan/forms/message/button_face.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::forms::test {
namespace {

class ButtonFocusTest : public FormsTest {};

struct FocusCase {
  const char* name;
  const char* fn;
  std::vector<Value> args;
  std::vector<std::string> plain;  // each button as drawn when not focused (UTF-8)
  uint8_t plainAttr;
  std::vector<int> focus;  // the focused button at the start, after Right, Left and Tab
};

// A button as drawn when focused: pointers in place of the caption's outer
// blanks, or around a caption without them.
std::string focusedFace(const std::string& plain) {
  if (plain.size() >= 2 && plain.front() == ' ' && plain.back() == ' ')
    return "►" + plain.substr(1, plain.size() - 2) + "◄";
  return "►" + plain + "◄";
}

int count(const Screen& s, char32_t glyph) {
  int n = 0;
  for (const Cell& c : s.cells()) n += c.glyph == glyph;
  return n;
}

// The cells a UTF-8 text takes on the screen.
int cellsOf(const std::string& utf8) {
  int n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Checks every button of a box on one screen: the focused one with its
// pointers in the focus colour, the others plain in the box's colour, all on
// one row; the pointers nowhere else and no brackets at all.
void expectButtons(const Screen& s, const FocusCase& c, int focused) {
  int row = -1;
  for (size_t i = 0; i < c.plain.size(); ++i) {
    const bool isFocused = static_cast<int>(i) == focused;
    const std::string face = isFocused ? focusedFace(c.plain[i]) : c.plain[i];
    auto [r, col] = findText(s, face);
    ASSERT_GE(r, 0) << "button " << i << " as \"" << face << "\"\n" << s.dumpText();
    if (row < 0) row = r;
    EXPECT_EQ(r, row) << "button " << i;
    for (int k = 0; k < cellsOf(face); ++k)
      EXPECT_EQ(s.attrAt(r, col + k), isFocused ? ButtonLook::kFocus : c.plainAttr) << "button " << i << " cell " << k;
  }
  EXPECT_EQ(count(s, glyph::kPointerRight), 1);
  EXPECT_EQ(count(s, glyph::kPointerLeft), 1);
  for (char32_t mark : {U'<', U'>', U'[', U']'}) EXPECT_EQ(count(s, mark), 0) << static_cast<char>(mark);
}

TEST_F(ButtonFocusTest, OneFocusedLookInEveryBoxFollowingTheKeys) {
  const uint8_t box = MessageBoxLook::kButton, alert = rt.service<ColourSlots>().slot(21);
  const FocusCase cases[] = {
      {"ok", "VRL_MSGINFO", {txt("Testo")}, {"    OK    "}, box, {0, 0, 0, 0}},
      {"ok/cancel", "VRL_MSGOKCANCEL", {txt("Testo")}, {"    OK    ", " Annulla  "}, box, {0, 1, 0, 1}},
      {"yes/no", "VRL_MSGYESNO", {txt("Testo")}, {"    Sì    ", "    No    "}, box, {0, 1, 0, 1}},
      {"no/yes", "VRL_MSGNOYES", {txt("Testo")}, {"    Sì    ", "    No    "}, box, {1, 0, 1, 0}},
      {"yes/no/cancel", "VRL_MSGYESNOCANCEL", {txt("Testo")}, {"    Sì    ", "    No    ", " Annulla  "}, box,
       {0, 1, 0, 1}},
      {"retry", "VRL_MSGRETRYCANCEL", {txt("Testo")}, {" Riprova  ", " Annulla  "}, box, {0, 1, 0, 1}},
      {"alert ok", "ALBOX", {txt("Testo"), num(1)}, {"   Ok   "}, alert, {0, 0, 0, 0}},
      {"alert no/si", "ALBOX", {txt("Testo"), num(2)}, {"   No   ", "   Si   "}, alert, {0, 1, 0, 1}},
      {"alert si chosen", "ALBOX", {txt("Testo"), num(2), num(2)}, {"   No   ", "   Si   "}, alert, {1, 0, 1, 0}},
      {"alert three", "ALBOX", {txt("Testo"), num(3)}, {"   No   ", "   Si   ", " Ignora "}, alert, {0, 1, 0, 1}},
      {"alert own captions", "ALBOX", {txt("Testo"), txt("Salva\xA7" "Annulla\xA7" "Esci"), num(3)},
       {"Salva", "Annulla", "Esci"}, alert, {2, 0, 2, 0}},
      {"alert four", "ALBOX", {txt("Testo"), txt(" Rigenera \xA7 Visualizza \xA7 Apri allegati \xA7 Esci ")},
       {" Rigenera ", " Visualizza ", " Apri allegati ", " Esci "}, alert, {0, 1, 0, 1}},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.name);
    backend->snapshots.clear();
    backend->keys({key::kRight, key::kLeft, key::kTab});
    EXPECT_THROW(call(c.fn, c.args), InputExhausted);
    ASSERT_EQ(backend->snapshots.size(), 4u);
    for (size_t step = 0; step < 4; ++step) {
      SCOPED_TRACE(step == 0 ? "open" : step == 1 ? "after Right" : step == 2 ? "after Left" : "after Tab");
      expectButtons(backend->snapshots[step], c, c.focus[step]);
    }
  }
}

}  // namespace
}  // namespace kob::forms::test
