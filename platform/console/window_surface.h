// The SDL side of the window back end: the window, its surface, the font
// with its glyph cache, and the events. Only built with the window
// libraries; included by window_backend.cpp alone.
#pragma once

#if KOB_HAVE_WINDOW
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/console/clock.h"
#include "platform/console/window_backend.h"

namespace kob {

struct WindowBackend::Impl {
  static std::unique_ptr<Impl> open(int cols, std::string_view family, std::string* why);
  ~Impl();

  const CellGeometry& geometry() const { return geo_; }
  bool fullScreen() const { return full_; }
  void toggleFullScreen();
  const std::string& family() const { return family_; }
  void present(const Screen& screen);
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen, Clock& clock);
  void setTitle(std::string_view utf8);
  bool setFont(std::string_view family);
  bool capture(Picture& out);

 private:
  bool loadFont(std::string_view family);
  void fitFont();
  void dropGlyphs();
  SDL_Surface* glyph(char32_t g);
  void drawCell(SDL_Surface* s, int row, int col, Cell cell, const Palette& pal);
  void paintCell(SDL_Surface* s, SDL_Rect r, Cell cell, const Palette& pal);
  void dropDrawn();
  void drawCursor(SDL_Surface* s, const Screen& screen);
  void resized(const Screen& screen);
  bool handle(const SDL_Event& e, KeyQueue& queue, const Screen& screen);
  bool mouse(const SDL_Event& e, KeyQueue& queue);

  SDL_Window* win_ = nullptr;
  TTF_Font* font_ = nullptr;
  std::string family_;
  std::string fontFile_;
  CellGeometry geo_;
  bool full_ = false;
  SDL_Rect before_{};  // the window's place before full screen
  bool skipText_ = false;  // the text of a key already given as a Ctrl or Alt code
  std::unordered_map<char32_t, SDL_Surface*> glyphs_;
  static constexpr size_t kDrawnCells = 4096;  // glyph and attribute pairs kept drawn
  std::unordered_map<uint64_t, SDL_Surface*> drawn_;  // by glyph << 8 | attribute
  std::vector<Cell> shown_;  // what the surface holds
  uint64_t paletteVersion_ = ~uint64_t{0};
  int cursorRow_ = -1, cursorCol_ = -1;
};

}  // namespace kob
#endif
