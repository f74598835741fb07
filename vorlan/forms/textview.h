// TextViewer: the full-screen read-only viewer of a text file (FILEBROWSE).
// It shows one screen of lines from a file offset, one line per screen row,
// in alternating stripes of application colour slots 20 and 21 (Space turns
// the stripes off and on), and scrolls:
//   Up / wheel forward     back one line (not before the start)
//   Down / wheel backward  forward one line, while the end is not on screen
//   PgUp, PgDn             a screen back (stopping at the start), forward
//                          (while the end is not on screen)
//   Ctrl+PgUp, Ctrl+PgDn   the start; the last screen less one line
//   Left, Right, Ctrl+Left, Ctrl+Right, Home, End   sideways by 1 or 5
//                          columns, to column 1, to where the longest line
//                          shown ends at the right edge
//   Esc, right click       leave
// Lines end with CR LF, LF or CR, moving as well as reading. A line in UTF-8
// (the program's text reports) is shown decoded; others byte for byte.
// While it runs, palette entry 7 is light grey (224, 224, 224) and the cursor
// is hidden; palette, cursor and screen are put back when it ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/keys.h"
#include "platform/files/filesystem.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class TextViewer {
 public:
  TextViewer(Runtime& rt, files::File& file);
  // Runs until Esc or a right click.
  void run();

  // One event: false when it leaves the viewer. Exposed with the state
  // below so that the scrolling can be followed step by step.
  bool apply(const KeyEvent& ev);
  uint64_t topOffset() const { return top_; }
  int firstColumn() const { return col_; }
  bool endOnScreen() const { return endShown_; }
  bool striped() const { return striped_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // Sets the top offset for a vertical key; false when the key is not one.
  bool moveVertically(int code);
  // Sets the first column for a sideways key; false when the key is not one.
  bool moveSideways(int code);
  void load();
  static std::string shownText(const std::string& line);
  void paint() const;
  int longestShown() const;
  uint64_t back(uint64_t from, int lines);

  Runtime& rt_;
  files::File& file_;
  uint64_t top_ = 0;
  uint64_t pageEnd_ = 0;
  bool endShown_ = false;
  int col_ = 1;
  bool striped_ = true;
  std::vector<std::string> lines_;
};

// FILEBROWSE: views the file; false, after the stop box "Impossibile aprire
// il file " + name titled "ERRORE in apertura", when it cannot be opened.
bool fileBrowse(Runtime& rt, std::string_view name);

}  // namespace kob::forms
