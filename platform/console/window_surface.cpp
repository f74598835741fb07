// Drawing the cells and reading the events of the window.
#include "platform/console/window_surface.h"

#if KOB_HAVE_WINDOW
#include <algorithm>
#include <cstring>

#include "platform/console/cell_shapes.h"
#include "platform/console/font_catalog.h"
#include "platform/console/window_keys.h"

namespace kob {
namespace {

// SDL is started with the first window and stays for the rest of the
// process: the libraries it loads keep what they hold until the end.
bool sdlStarted = false;

// Starts SDL video and the font library once per process; later calls return true at once. On any
// failure `why` (when given) gets the reason and sdlStarted stays false, so the next window tries
// again.
bool startSdl(std::string* why) {
  if (sdlStarted) return true;
  // SDL installs no signal handlers of its own, so interrupt and terminate signals reach the
  // program as they would without SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window does not ask an X11 compositor to step aside, so the desktop keeps compositing
  // while it is shown.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The cells are drawn in the window's own memory and copied to the display
  // as they change: no 3D renderer between (it would upload the whole window
  // for every change).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only a desktop's display: never a driver that draws off screen or on
  // the bare console.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    if (why) *why = SDL_GetError();
    return false;
  }
  // The driver SDL actually picked is checked as well; a null name is read as "" and fails like
  // any other driver, and SDL is shut down so a later attempt starts from scratch.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "x11" && driver != "wayland") {
    if (why) *why = "nessun display del desktop";
    SDL_Quit();
    return false;
  }
  sdlStarted = true;
  return true;
}

// Builds a white ARGB surface whose alpha is the mask's byte for each pixel, read from a row-major
// w*h vector that must hold at least w*h bytes. Rows step by pitch because SDL may pad them. With
// blending on, paintCell tints it through the colour mod: a mask byte of 128 gives pixel
// 0x80FFFFFF, half covering the cell in the foreground colour.
SDL_Surface* maskSurface(const std::vector<uint8_t>& mask, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = (uint32_t{mask[static_cast<size_t>(y * w + x)]} << 24) | 0xFFFFFFu;
  }
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  return s;
}

// A second press counted by SDL (clicks == 2) is a double click, and a third or later press counts
// as a plain press again. Releases ignore the count. Buttons other than left, right and middle
// give kNone, which mouse() drops.
int mouseCode(uint8_t button, bool down, int clicks) {
  if (button == SDL_BUTTON_LEFT) return down ? (clicks == 2 ? key::kLeftDouble : key::kLeftDown) : key::kLeftUp;
  if (button == SDL_BUTTON_RIGHT) return down ? (clicks == 2 ? key::kRightDouble : key::kRightDown) : key::kRightUp;
  if (button == SDL_BUTTON_MIDDLE)
    return down ? (clicks == 2 ? key::kMiddleDouble : key::kMiddleDown) : key::kMiddleUp;
  return key::kNone;
}

}  // namespace

// The leak checker of the sanitised builds: the message bus library that
// SDL starts keeps one buffer of its own to the end of the process.
extern "C" const char* __lsan_default_suppressions();
// The sanitiser's leak checker reads this list at start and ignores leaks reported inside
// libdbus-1.so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// Each failure returns null with `why` set when given. The steps run in this order: SDL, display
// 0's desktop mode, the cell geometry for `cols` across it, the font (the asked family, then the
// default one), then a resizable window of cols*cellWidth by rows*cellHeight pixels, centred. Text
// input is turned on so typed characters arrive as SDL_TEXTINPUT for handle().
std::unique_ptr<WindowBackend::Impl> WindowBackend::Impl::open(int cols, std::string_view family, std::string* why) {
  if (!startSdl(why)) return nullptr;
  auto impl = std::make_unique<Impl>();
  SDL_Rect usable{};
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  (void)usable;
  // A geometry with no row or a cell narrower than one pixel means the desktop cannot hold `cols`
  // columns.
  impl->geo_ = geometryFor(mode.w, mode.h, cols);
  if (impl->geo_.rows < 1 || impl->geo_.cellWidth < 1) {
    if (why) *why = "schermo troppo piccolo";
    return nullptr;
  }
  // geo_ must be set before this line, because loadFont opens the font at cellHeight points and
  // fits it to the cell.
  if (!impl->loadFont(family) && !impl->loadFont(FontCatalog::kDefaultFamily)) {
    if (why) *why = "nessun tipo di carattere a passo fisso installato";
    return nullptr;
  }
  impl->win_ = SDL_CreateWindow("KOB", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                cols * impl->geo_.cellWidth, impl->geo_.rows * impl->geo_.cellHeight,
                                SDL_WINDOW_RESIZABLE);
  if (!impl->win_) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  SDL_StartTextInput();
  return impl;
}

// Cached glyph and drawn-cell surfaces are freed before the font and the window. The window's own
// surface belongs to the window and is not freed here.
WindowBackend::Impl::~Impl() {
  dropGlyphs();
  if (font_) TTF_CloseFont(font_);
  if (win_) SDL_DestroyWindow(win_);
}

// The drawn cells are dropped too, because they hold glyphs at the old size. Clearing shown_ makes
// the next present redraw every cell.
void WindowBackend::Impl::dropGlyphs() {
  dropDrawn();
  for (auto& [g, s] : glyphs_) SDL_FreeSurface(s);
  glyphs_.clear();
  shown_.clear();
}

// The family is resolved against the usable installed faces. An empty file name or a font that
// fails to open leaves the current font, family and file as they were and returns false. On
// success the old font is closed and the new one is fitted to the cell.
bool WindowBackend::Impl::loadFont(std::string_view family) {
  const std::vector<FontFace> faces = FontCatalog::installed();
  const FontChoice choice = FontCatalog::resolve(family, FontCatalog::usable(faces));
  const std::string file = FontCatalog::fileOf(choice.family, faces);
  if (file.empty()) return false;
  TTF_Font* f = TTF_OpenFont(file.c_str(), geo_.cellHeight);
  if (!f) return false;
  if (font_) TTF_CloseFont(font_);
  font_ = f;
  family_ = choice.family;
  fontFile_ = file;
  fitFont();
  return true;
}

// The largest size whose letters fit the cell.
void WindowBackend::Impl::fitFont() {
  dropGlyphs();
  // Sizes are tried from cellHeight (at least 4) down to 4 points, stopping at the first whose
  // line height fits the cell height and whose 'M' advance fits the cell width. If none fits, the
  // font stays at 4 points. For a 9x18 cell the search starts at 18 points and steps down until
  // 'M' is at most 9 pixels wide.
  for (int pt = std::max(geo_.cellHeight, 4); pt > 3; --pt) {
    TTF_SetFontSize(font_, pt);
    int advance = 0;
    TTF_GlyphMetrics32(font_, U'M', nullptr, nullptr, nullptr, nullptr, &advance);
    if (TTF_FontHeight(font_) <= geo_.cellHeight && advance <= geo_.cellWidth) return;
  }
}

bool WindowBackend::Impl::setFont(std::string_view family) {
  if (!loadFont(family)) return false;
  shown_.clear();  // redraw everything at the next present
  return true;
}

// Results are cached per character, failures included: a null surface is stored too, so a
// character with neither a cell shape nor a font glyph is not tried again until dropGlyphs. A mask
// from CellShapes for this cell size wins over the font. Font glyphs are converted to ARGB8888
// with blending so they can be tinted like masks.
SDL_Surface* WindowBackend::Impl::glyph(char32_t g) {
  if (auto it = glyphs_.find(g); it != glyphs_.end()) return it->second;
  SDL_Surface* s = nullptr;
  if (auto mask = CellShapes::mask(g, geo_.cellWidth, geo_.cellHeight)) {
    s = maskSurface(*mask, geo_.cellWidth, geo_.cellHeight);
  } else if (SDL_Surface* t = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(g), SDL_Color{255, 255, 255, 255})) {
    s = SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(t);
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  }
  glyphs_[g] = s;
  return s;
}

// A cell, once drawn, is kept in a surface of its own in the window's format:
// shown again, it is a plain copy instead of a glyph blended anew.
void WindowBackend::Impl::drawCell(SDL_Surface* s, int row, int col, Cell cell, const Palette& pal) {
  SDL_Rect r{col * geo_.cellWidth, row * geo_.cellHeight, geo_.cellWidth, geo_.cellHeight};
  // The attribute takes the low 8 bits. For example, glyph U+0041 with attribute 0x1F gives key
  // 0x411F.
  const uint64_t key = (uint64_t{cell.glyph} << 8) | cell.attr;
  if (auto it = drawn_.find(key); it != drawn_.end()) {
    SDL_BlitSurface(it->second, nullptr, s, &r);
    return;
  }
  paintCell(s, r, cell, pal);
  // When the cache is full it is emptied whole, not trimmed, before this cell is added, so it
  // never holds more than kDrawnCells entries.
  if (drawn_.size() >= kDrawnCells) dropDrawn();
  SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, s->format->BitsPerPixel, s->format->format);
  // If the copy cannot be made, the cell is still painted on the window; it just is not cached.
  if (!c) return;
  // With blending off on both surfaces, the copy takes the painted pixels as they are rather than
  // blending them onto the new surface.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceBlendMode(c, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(s, &r, c, nullptr);
  drawn_[key] = c;
}

void WindowBackend::Impl::dropDrawn() {
  for (auto& [k, c] : drawn_) SDL_FreeSurface(c);
  drawn_.clear();
}

// Fills the cell's background colour and stops there for a blank or 0 glyph. Otherwise it blits
// the glyph tinted with the foreground colour, clipped to the cell and centred: a glyph 7 pixels
// wide in a 9-pixel cell starts (9-7)/2 = 1 pixel in.
void WindowBackend::Impl::paintCell(SDL_Surface* s, SDL_Rect r, Cell cell, const Palette& pal) {
  const int w = geo_.cellWidth, h = geo_.cellHeight;
  const Rgb bg = pal.get(background(cell.attr));
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, bg.r, bg.g, bg.b));
  if (cell.glyph == U' ' || cell.glyph == 0) return;
  SDL_Surface* g = glyph(cell.glyph);
  if (!g) return;
  const Rgb fg = pal.get(foreground(cell.attr));
  // The cached glyph is shared by every colour, so its colour mod must be set again before each
  // blit.
  SDL_SetSurfaceColorMod(g, fg.r, fg.g, fg.b);
  SDL_Rect src{0, 0, std::min(g->w, w), std::min(g->h, h)};
  SDL_Rect dst{r.x + (w - src.w) / 2, r.y + (h - src.h) / 2, src.w, src.h};
  SDL_BlitSurface(g, &src, s, &dst);
}

// Overwrite mode: a bar under the cell; insert mode: the lower half.
void WindowBackend::Impl::drawCursor(SDL_Surface* s, const Screen& screen) {
  // The position is reset first so that present only repaints a cursor that was actually drawn.
  cursorRow_ = cursorCol_ = -1;
  if (screen.cursorShape() == CursorShape::kHidden) return;
  const int row = screen.cursorRow(), col = screen.cursorCol();
  if (!screen.inside(row, col)) return;
  const int w = geo_.cellWidth, h = geo_.cellHeight;
  // kBlock fills the lower half of the cell, and any other visible shape draws a bar of h/8
  // pixels, at least 2. With h = 18 that is 9 pixels for the block and 2 for the bar.
  const int height = screen.cursorShape() == CursorShape::kBlock ? h / 2 : std::max(2, h / 8);
  const Rgb fg = screen.palette().get(foreground(screen.attrAt(row, col)));
  SDL_Rect r{col * w, row * h + h - height, w, height};
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, fg.r, fg.g, fg.b));
  cursorRow_ = row;
  cursorCol_ = col;
}

// Redraws only the cells that differ from shown_, then sends the changed spans to the display. A
// full redraw happens when shown_ does not match the screen's size or the palette's version
// changed. shown_ is cleared after a resize, an exposure or a font change, so each of these forces
// one. For a full redraw the surface is blacked and shown_ is filled with a marker cell of glyph 0
// and attribute 0.
void WindowBackend::Impl::present(const Screen& screen) {
  SDL_Surface* s = SDL_GetWindowSurface(win_);
  if (!s) return;
  const std::vector<Cell>& cells = screen.cells();
  const bool all = shown_.size() != cells.size() || paletteVersion_ != screen.palette().version();
  // A new palette changes the colours of every cached drawn cell, so that cache is emptied.
  if (paletteVersion_ != screen.palette().version()) dropDrawn();
  if (all) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    shown_.assign(cells.size(), Cell{U'\0', 0});
    paletteVersion_ = screen.palette().version();
  }
  const int cols = screen.cols();
  std::vector<SDL_Rect> dirty;
  // Forgetting a cell makes the loop below repaint it. The old cursor place is marked so its
  // pixels are painted over, and the new one so the cursor lands on a freshly painted cell. Row -1
  // means no cursor was drawn and is skipped.
  auto mark = [&](int row, int col) {
    if (row < 0 || !screen.inside(row, col)) return;
    shown_[static_cast<size_t>(row * cols + col)] = Cell{U'\0', 0};
  };
  mark(cursorRow_, cursorCol_);  // where the cursor was drawn
  if (screen.cursorShape() != CursorShape::kHidden) mark(screen.cursorRow(), screen.cursorCol());
  // In each row the dirty rectangle spans from the first to the last changed column, including
  // unchanged cells between them. For example, changes at columns 3 and 7 with 9-pixel cells give
  // x 27 and width 45.
  for (int row = 0; row < screen.rows(); ++row) {
    int first = -1, last = -1;
    for (int col = 0; col < cols; ++col) {
      const size_t i = static_cast<size_t>(row * cols + col);
      if (shown_[i] == cells[i]) continue;
      drawCell(s, row, col, cells[i], screen.palette());
      shown_[i] = cells[i];
      if (first < 0) first = col;
      last = col;
    }
    if (first >= 0)
      dirty.push_back({first * geo_.cellWidth, row * geo_.cellHeight, (last - first + 1) * geo_.cellWidth,
                       geo_.cellHeight});
  }
  // The cursor is drawn after the cells so it lies on top; its cells were marked above, so they
  // are already inside the dirty spans.
  drawCursor(s, screen);
  // A full redraw sends the whole surface. Otherwise only the dirty spans are sent, and nothing at
  // all when no cell changed.
  if (all)
    SDL_UpdateWindowSurface(win_);
  else if (!dirty.empty())
    SDL_UpdateWindowSurfaceRects(win_, dirty.data(), static_cast<int>(dirty.size()));
}

// The new cell size is the window size divided by the columns and rows, at least 1 pixel each: a
// 1000x600 window with 80 columns and 25 rows gives 12x24 cells. The font is refitted only when
// the cell size changed, but the screen is redrawn in full either way.
void WindowBackend::Impl::resized(const Screen& screen) {
  int w = 0, h = 0;
  SDL_GetWindowSize(win_, &w, &h);
  const int cw = std::max(1, w / geo_.cols);
  const int ch = std::max(1, h / std::max(geo_.rows, 1));
  if (cw != geo_.cellWidth || ch != geo_.cellHeight) {
    geo_.cellWidth = cw;
    geo_.cellHeight = ch;
    fitFont();
  }
  shown_.clear();
  present(screen);
}

// Full screen as a window without borders over the whole desktop, which
// needs no window manager; the window comes back where it was.
void WindowBackend::Impl::toggleFullScreen() {
  // Entering saves the window's place and size, then covers the bounds of the display the window
  // is on. Leaving brings back the border, the size and the place.
  full_ = !full_;
  if (full_) {
    SDL_GetWindowPosition(win_, &before_.x, &before_.y);
    SDL_GetWindowSize(win_, &before_.w, &before_.h);
    SDL_Rect desk{};
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(win_), &desk);
    SDL_SetWindowBordered(win_, SDL_FALSE);
    SDL_SetWindowPosition(win_, desk.x, desk.y);
    SDL_SetWindowSize(win_, desk.w, desk.h);
  } else {
    SDL_SetWindowBordered(win_, SDL_TRUE);
    SDL_SetWindowSize(win_, before_.w, before_.h);
    SDL_SetWindowPosition(win_, before_.x, before_.y);
  }
}

void WindowBackend::Impl::setTitle(std::string_view utf8) { SDL_SetWindowTitle(win_, std::string(utf8).c_str()); }

// Copies the drawn cell area into `out` as RGB, three bytes per pixel, row after row. The width is
// cols*cellWidth and the height comes from the row count in shown_, both clipped to the surface,
// so before any present the picture is empty. Each pixel is read at its format's byte width and
// split by SDL_GetRGB.
bool WindowBackend::Impl::capture(Picture& out) {
  SDL_Surface* s = SDL_GetWindowSurface(win_);
  if (!s) return false;
  out.width = geo_.cols * geo_.cellWidth;
  out.height = static_cast<int>(shown_.size() / static_cast<size_t>(std::max(geo_.cols, 1))) * geo_.cellHeight;
  out.width = std::min(out.width, s->w);
  out.height = std::min(out.height, s->h);
  out.rgb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3, 0);
  SDL_LockSurface(s);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      Uint32 px = 0;
      std::memcpy(&px, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
      uint8_t* o = out.rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 3;
      SDL_GetRGB(px, s->format, &o[0], &o[1], &o[2]);
    }
  SDL_UnlockSurface(s);
  return true;
}

// Pixel positions become cell rows and columns clamped into the grid: with 9x18 cells, x 100 and y
// 40 give row 2, column 11. The modifiers are read when the event is handled. It returns true only
// when it queued an event.
bool WindowBackend::Impl::mouse(const SDL_Event& e, KeyQueue& queue) {
  const uint8_t mods = WindowKeys::modifiers(SDL_GetModState());
  auto at = [&](int x, int y, int code) {
    KeyEvent ev{code, mods, std::clamp(y / geo_.cellHeight, 0, geo_.rows - 1),
                std::clamp(x / geo_.cellWidth, 0, geo_.cols - 1)};
    queue.push(ev);
    return true;
  };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      return at(e.motion.x, e.motion.y, key::kMouseMove);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int code = mouseCode(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, e.button.clicks);
      return code != key::kNone && at(e.button.x, e.button.y, code);
    }
    case SDL_MOUSEWHEEL: {
      // Horizontal-only wheel movement queues nothing.
      if (e.wheel.y == 0) return false;
      int x = 0, y = 0;
      // The wheel event's position is not used; the pointer's current position is read instead.
      SDL_GetMouseState(&x, &y);
      return at(x, y, e.wheel.y > 0 ? key::kWheelForward : key::kWheelBackward);
    }
    default:
      return false;
  }
}

// Returns true only when an event was queued. A size change or an exposure redraws at once and
// queues nothing.
bool WindowBackend::Impl::handle(const SDL_Event& e, KeyQueue& queue, const Screen& screen) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        queue.push(KeyEvent{key::kClose});
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized(screen);
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        shown_.clear();
        present(screen);
      }
      return false;
    case SDL_KEYDOWN: {
      // Reset on every key press, so a flag left over from an earlier key cannot swallow this
      // key's text.
      skipText_ = false;
      const KeyEvent ev = WindowKeys::keyDown(e.key.keysym.sym, e.key.keysym.mod);
      // Alt+Enter is handled here and never reaches the queue.
      if (ev.code == key::kAltEnter) {
        toggleFullScreen();
        return false;
      }
      // Keys without a code queue nothing here; their characters arrive later as SDL_TEXTINPUT.
      if (ev.code == key::kNone) return false;
      // A key with Ctrl or Alt has already been queued as a code, so the text SDL may send for the
      // same press is skipped.
      skipText_ = (ev.mods & (key::kCtrl | key::kAlt)) != 0;
      queue.push(ev);
      return true;
    }
    case SDL_TEXTINPUT: {
      // Only the first text event after such a key is dropped.
      if (skipText_) {
        skipText_ = false;
        return false;
      }
      // One event is queued per character; text that yields no event returns false.
      bool any = false;
      for (const KeyEvent& ev : WindowKeys::text(e.text.text)) {
        queue.push(ev);
        any = true;
      }
      return any;
    }
    default:
      return mouse(e, queue);
  }
}

// Waits for events up to timeoutMs: a negative value waits without end, and zero takes only what
// is pending. Each event that wakes the wait is handled together with everything then pending. It
// returns once any event was queued or the time is up, so events that queue nothing do not end a
// wait with no timeout. Elapsed time is measured on the given Clock.
bool WindowBackend::Impl::pump(KeyQueue& queue, int timeoutMs, const Screen& screen, Clock& clock) {
  const int64_t end = clock.nowMs() + std::max(timeoutMs, 0);
  bool any = false;
  for (;;) {
    SDL_Event e;
    const int64_t left = end - clock.nowMs();
    const bool got = timeoutMs < 0 ? SDL_WaitEvent(&e) != 0
                     : left > 0    ? SDL_WaitEventTimeout(&e, static_cast<int>(left)) != 0
                                   : SDL_PollEvent(&e) != 0;
    if (got) {
      any = handle(e, queue, screen) || any;
      while (SDL_PollEvent(&e)) any = handle(e, queue, screen) || any;
    }
    if (any || (timeoutMs >= 0 && clock.nowMs() >= end)) return any;
  }
}

}  // namespace kob
#endif
