// The colour editor's sample screen and the colour picker's grid: where each
// element stands, which colour slot it shows, and what a click on a cell
// means. Every back end delivers clicks as events at cell positions, so the
// same two maps serve the window, the terminal and the headless console.
//
//   ColourSample s = ColourSample::forScreen(35, 128);
//   s.draw(rt);
//   int slot = s.target(ev);   // 24 for a click on "Tooltip help"
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/keys.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class ColourSample {
 public:
  // What target() gives besides a slot number (1..24).
  static constexpr int kNothing = -1;  // an event the editor ignores
  static constexpr int kEnd = 0;       // the outer window's close corner
  static constexpr int kAsk = -2;      // Esc: ask whether to store the colours

  // A rectangle of the sample (inclusive) showing `slot`.
  struct Piece {
    int top = 0, left = 0, bottom = 0, right = 0;
    int slot = 0;  // or kEnd
  };

  static ColourSample forScreen(int rows, int cols);

  // Draws the sample in the present colour slots.
  void draw(Runtime& rt) const;
  // What an event means: the slot of the element clicked with the left
  // button, kEnd, kAsk or kNothing.
  int target(const KeyEvent& ev) const;

  const std::vector<Piece>& pieces() const { return pieces_; }

 private:
  struct Text {
    int row = 0, col = 0;
    std::string text;
    int slot = 0;
  };
  struct Frame {
    int top = 0, left = 0, cols = 0, rows = 0;
    std::string header, footer;
    int slot = 0;
  };
  struct Element {
    bool frame = false;
    Frame f;
    Text t;
    bool shadow = false;  // a button's shadow after the text
  };

  void addFrame(const Frame& f, bool outer = false);
  void addText(int row, int col, std::string text, int slot, bool shadow = false);

  int rows_ = 0, cols_ = 0;
  std::vector<Element> elements_;
  std::vector<Piece> pieces_;  // in drawing order: the last one hit wins
};

// The colour picker's window ("Selezione colore") and its 16 x 16 grid.
class ColourGrid {
 public:
  static constexpr int kNone = -1;  // Esc or the close corner
  static constexpr int kStay = -2;  // anything else

  // The window's frame (row 3, column 3) and the grid's first cell.
  static constexpr int kBoxTop = 3, kBoxLeft = 3;
  static constexpr int kCurrentRow = 6, kGridTop = 8, kGridLeft = 6;
  static constexpr int kClientCols = 38, kClientRows = 18;

  // The screen cell of grid cell (r, c): two cells per colour.
  static int rowOf(int r) { return kGridTop + r; }
  static int colOf(int c) { return kGridLeft + 2 * c; }
  // The attribute of the grid cell at a screen cell, or -1 outside the grid.
  static int attributeAt(int row, int col);
  // What an event means: the attribute clicked, kNone or kStay.
  static int target(const KeyEvent& ev);
  // Whether a cell is the close corner of the picker's window.
  static bool closeCorner(int row, int col);
};

}  // namespace kob::forms
