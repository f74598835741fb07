// Reading text back from a picture of the program's window, as a person
// reads it: the texts looked for are first drawn by a window of the test's
// own (same font, same cell size, white on black), whose picture gives the
// ink of every cell; a text shows in a picture of the program's window when
// a run of its cells, on any row and from any column, has the same ink
// whatever the colours. A pixel is ink when it is nearer the cell's
// brightest departure from its background than the background itself (the
// background is the cell's top-left pixel: no letter reaches it); a few
// pixels may differ where the glyphs' smoothed edges meet other colours.
//
//   WindowText text({"Username:"}, 128, "DejaVu Sans Mono", &why);   // before the program's window opens
//   if (text.shows(picture, "Username:")) ...
//   WindowText::Reading reading(text, picture);   // several texts in one picture
//   if (reading.shows("Username:") || reading.shows("Nome azienda")) ...
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/console/screen.h"
#include "platform/console/window_backend.h"

namespace kob::testing {

class WindowText {
 public:
  using Picture = WindowBackend::Picture;

  // Draws `texts` (Windows-1252, one a row) in a window of its own on the
  // display of DISPLAY and closes it again; ready() tells whether it could.
  WindowText(const std::vector<std::string>& texts, int cols, const std::string& family, std::string* why) {
    std::unique_ptr<WindowBackend> win = WindowBackend::open(cols, family, why);
    if (!win) return;
    geo_ = win->geometry();
    Screen screen(geo_.rows, cols);
    screen.clear(0x0F);
    for (size_t i = 0; i < texts.size() && static_cast<int>(i) < geo_.rows; ++i)
      screen.write(static_cast<int>(i), 0, texts[i], 0x0F);
    win->present(screen);
    Picture own;
    if (!win->capture(own)) {
      if (why) *why = "the test's own window gave no picture";
      return;
    }
    for (size_t i = 0; i < texts.size() && static_cast<int>(i) < geo_.rows; ++i) {
      std::vector<std::vector<uint8_t>>& cells = ink_[texts[i]];
      for (size_t c = 0; c < texts[i].size(); ++c) cells.push_back(cellInk(own, static_cast<int>(i), static_cast<int>(c)));
    }
  }

  bool ready() const { return !ink_.empty(); }
  const CellGeometry& geometry() const { return geo_; }

  // A picture of a window of the same cells being read: the ink of a row of
  // cells is worked out when a text is first looked for in it, and kept for
  // the other texts looked for in the same picture.
  class Reading {
   public:
    Reading(const WindowText& text, const Picture& picture)
        : text_(text), picture_(picture),
          rows_(text.geo_.cellHeight > 0 ? static_cast<size_t>(picture.height / text.geo_.cellHeight) : 0) {}

    // Whether `text` (one of those given at construction) shows anywhere.
    bool shows(const std::string& text) const {
      const auto it = text_.ink_.find(text);
      if (it == text_.ink_.end() || text_.geo_.cellWidth <= 0) return false;
      const size_t length = it->second.size();
      for (size_t r = 0; r < rows_.size(); ++r) {
        const std::vector<std::vector<uint8_t>>& row = inkOfRow(r);
        for (size_t c = 0; c + length <= row.size(); ++c) {
          size_t k = 0;
          while (k < length && same(row[c + k], it->second[k])) ++k;
          if (k == length) return true;
        }
      }
      return false;
    }

   private:
    const std::vector<std::vector<uint8_t>>& inkOfRow(size_t r) const {
      std::vector<std::vector<uint8_t>>& row = rows_[r];
      if (row.empty())
        for (int c = 0; c < picture_.width / text_.geo_.cellWidth; ++c)
          row.push_back(text_.cellInk(picture_, static_cast<int>(r), c));
      return row;
    }

    const WindowText& text_;
    const Picture& picture_;
    mutable std::vector<std::vector<std::vector<uint8_t>>> rows_;  // each cell's ink, by row
  };

  // Whether `text` (one of those given at construction) shows anywhere in
  // `picture`, a picture of a window of the same cells.
  bool shows(const Picture& picture, const std::string& text) const { return Reading(*this, picture).shows(text); }

  // The background of cell (row, col): its top-left pixel, which no glyph
  // and no frame line reaches.
  Rgb backgroundOf(const Picture& picture, int row, int col) const {
    return pixel(picture, col * geo_.cellWidth, row * geo_.cellHeight);
  }

 private:
  static constexpr int kEdgePixels = 12;  // smoothed edges may fall either way

  static Rgb pixel(const Picture& p, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 3;
    return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
  }
  static int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

  std::vector<uint8_t> cellInk(const Picture& p, int row, int col) const {
    const int x0 = col * geo_.cellWidth, y0 = row * geo_.cellHeight;
    std::vector<uint8_t> ink(static_cast<size_t>(geo_.cellWidth * geo_.cellHeight), 0);
    if (x0 + geo_.cellWidth > p.width || y0 + geo_.cellHeight > p.height) return ink;
    const Rgb background = backgroundOf(p, row, col);
    int strongest = 0;
    for (int y = 0; y < geo_.cellHeight; ++y)
      for (int x = 0; x < geo_.cellWidth; ++x) strongest = std::max(strongest, distance(pixel(p, x0 + x, y0 + y), background));
    if (strongest < 60) return ink;  // a blank cell
    for (int y = 0; y < geo_.cellHeight; ++y)
      for (int x = 0; x < geo_.cellWidth; ++x)
        ink[static_cast<size_t>(y * geo_.cellWidth + x)] = 2 * distance(pixel(p, x0 + x, y0 + y), background) > strongest;
    return ink;
  }
  static bool same(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int differ = 0;
    for (size_t i = 0; i < a.size() && differ <= kEdgePixels; ++i) differ += a[i] != b[i];
    return differ <= kEdgePixels;
  }

  CellGeometry geo_;
  std::map<std::string, std::vector<std::vector<uint8_t>>> ink_;
};

}  // namespace kob::testing
