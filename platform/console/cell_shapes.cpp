// Drawing frame pieces, arrows, bullets and blocks as cell shapes.
#include "platform/console/cell_shapes.h"

#include <algorithm>
#include <cmath>

namespace kob {
namespace {

// The arms of a line piece: none, single or double, towards each side.
struct Arms {
  char32_t glyph;
  uint8_t up, right, down, left;
};

constexpr Arms kArms[] = {
    {U'\u2500', 0, 1, 0, 1}, {U'\u2502', 1, 0, 1, 0}, {U'\u250C', 0, 1, 1, 0}, {U'\u2510', 0, 0, 1, 1},
    {U'\u2514', 1, 1, 0, 0}, {U'\u2518', 1, 0, 0, 1}, {U'\u251C', 1, 1, 1, 0}, {U'\u2524', 1, 0, 1, 1},
    {U'\u252C', 0, 1, 1, 1}, {U'\u2534', 1, 1, 0, 1}, {U'\u253C', 1, 1, 1, 1}, {U'\u2550', 0, 2, 0, 2},
    {U'\u2551', 2, 0, 2, 0}, {U'\u2552', 0, 2, 1, 0}, {U'\u2553', 0, 1, 2, 0}, {U'\u2554', 0, 2, 2, 0},
    {U'\u2555', 0, 0, 1, 2}, {U'\u2556', 0, 0, 2, 1}, {U'\u2557', 0, 0, 2, 2}, {U'\u2558', 1, 2, 0, 0},
    {U'\u2559', 2, 1, 0, 0}, {U'\u255A', 2, 2, 0, 0}, {U'\u255B', 1, 0, 0, 2}, {U'\u255C', 2, 0, 0, 1},
    {U'\u255D', 2, 0, 0, 2}, {U'\u255E', 1, 2, 1, 0}, {U'\u255F', 2, 1, 2, 0}, {U'\u2560', 2, 2, 2, 0},
    {U'\u2561', 1, 0, 1, 2}, {U'\u2562', 2, 0, 2, 1}, {U'\u2563', 2, 0, 2, 2}, {U'\u2564', 0, 2, 1, 2},
    {U'\u2565', 0, 1, 2, 1}, {U'\u2566', 0, 2, 2, 2}, {U'\u2567', 1, 2, 0, 2}, {U'\u2568', 2, 1, 0, 1},
    {U'\u2569', 2, 2, 0, 2}, {U'\u256A', 1, 2, 1, 2}, {U'\u256B', 2, 1, 2, 1}, {U'\u256C', 2, 2, 2, 2},
};

const Arms* armsOf(char32_t g) {
  for (const Arms& a : kArms)
    if (a.glyph == g) return &a;
  return nullptr;
}

class Mask {
 public:
  Mask(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
  // Covers the rectangle [x0, x1) x [y0, y1), clipped to the cell.
  void fill(int x0, int y0, int x1, int y1, uint8_t v = 255) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w_), y1 = std::min(y1, h_);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] = v;
  }
  void set(int x, int y) { fill(x, y, x + 1, y + 1); }
  int w() const { return w_; }
  int h() const { return h_; }
  std::vector<uint8_t> take() { return std::move(px_); }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

// Lines: a single line through the middle, a double one as two lines a gap
// apart; the arms of a piece reach the cell's edge.
void drawArms(Mask& m, const Arms& a) {
  const int t = std::max(1, m.w() / 8);                 // line thickness
  const int gap = std::max(t, m.w() / 5);               // distance of a double line from the middle
  const int cx = (m.w() - t) / 2, cy = (m.h() - t) / 2;  // where a single line starts
  auto offsets = [&](uint8_t kind) -> std::vector<int> {
    if (kind == 2) return {-gap, gap};
    if (kind == 1) return {0};
    return {};
  };
  const bool dblV = a.up == 2 || a.down == 2, dblH = a.left == 2 || a.right == 2;
  // How far a horizontal arm reaches into the middle: to the far line of a
  // double vertical when the vertical is double.
  const int hInner = dblV ? gap + t : t;
  const int vInner = dblH ? gap + t : t;
  for (int o : offsets(a.left)) m.fill(0, cy + o, cx + (a.up || a.down ? hInner : t), cy + o + t);
  for (int o : offsets(a.right)) m.fill(cx - (a.up || a.down ? hInner - t : 0), cy + o, m.w(), cy + o + t);
  for (int o : offsets(a.up)) m.fill(cx + o, 0, cx + o + t, cy + (a.left || a.right ? vInner : t));
  for (int o : offsets(a.down)) m.fill(cx + o, cy - (a.left || a.right ? vInner - t : 0), cx + o + t, m.h());
}

// A filled triangle pointing in a direction, inside the box (x0, y0, x1, y1).
void triangle(Mask& m, int dir, int x0, int y0, int x1, int y1) {
  const double w = x1 - x0, h = y1 - y0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double fx = (x + 0.5 - x0) / w, fy = (y + 0.5 - y0) / h;
      bool in = false;
      if (dir == 0) in = std::abs(fx - 0.5) <= fy / 2;        // up
      if (dir == 1) in = std::abs(fy - 0.5) <= (1 - fx) / 2;  // right
      if (dir == 2) in = std::abs(fx - 0.5) <= (1 - fy) / 2;  // down
      if (dir == 3) in = std::abs(fy - 0.5) <= fx / 2;        // left
      if (in) m.set(x, y);
    }
}

// An arrow: a shaft and a head.
void arrow(Mask& m, int dir) {
  const int t = std::max(1, m.w() / 8);
  const int w = m.w(), h = m.h();
  if (dir == 0 || dir == 2) {
    const int head = w;
    m.fill((w - t) / 2, h / 4, (w - t) / 2 + t, h * 3 / 4);
    if (dir == 0) triangle(m, 0, 0, h / 4, w, h / 4 + head * 2 / 3);
    else triangle(m, 2, 0, h * 3 / 4 - head * 2 / 3, w, h * 3 / 4);
  } else {
    m.fill(0, (h - t) / 2, w, (h - t) / 2 + t);
    if (dir == 1) triangle(m, 1, w / 3, h / 2 - w / 2, w, h / 2 + w / 2);
    else triangle(m, 3, 0, h / 2 - w / 2, w * 2 / 3, h / 2 + w / 2);
  }
}

void disc(Mask& m, double r, bool inverse) {
  const double cx = m.w() / 2.0, cy = m.h() / 2.0;
  for (int y = 0; y < m.h(); ++y)
    for (int x = 0; x < m.w(); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const bool in = dx * dx + dy * dy <= r * r;
      if (in != inverse) m.set(x, y);
    }
}

// Shades: a regular pattern covering a quarter, a half or three quarters.
void shade(Mask& m, int level) {
  for (int y = 0; y < m.h(); ++y)
    for (int x = 0; x < m.w(); ++x) {
      const bool quarter = (x & 1) == 0 && (y & 1) == 0;
      const bool on = level == 1 ? quarter : level == 2 ? ((x + y) & 1) == 0 : !quarter;
      if (on) m.set(x, y);
    }
}

bool drawOther(Mask& m, char32_t g) {
  const int w = m.w(), h = m.h();
  switch (g) {
    case U'\u2588': m.fill(0, 0, w, h); return true;
    case U'\u2580': m.fill(0, 0, w, h / 2); return true;
    case U'\u2584': m.fill(0, h / 2, w, h); return true;
    case U'\u258C': m.fill(0, 0, w / 2, h); return true;
    case U'\u2590': m.fill(w / 2, 0, w, h); return true;
    case U'\u2591': shade(m, 1); return true;
    case U'\u2592': shade(m, 2); return true;
    case U'\u2593': shade(m, 3); return true;
    case U'\u25A0': m.fill(w / 6, h / 2 - w / 3, w - w / 6, h / 2 + w / 3); return true;
    case U'\u2022': disc(m, w / 4.0, false); return true;
    case U'\u25D8': disc(m, w / 4.0, true); return true;
    case U'\u25CB': disc(m, w / 3.0, false); disc(m, w / 3.0 - std::max(1, w / 8), false); return true;
    case U'\u25B2': triangle(m, 0, 0, h / 2 - w / 2, w, h / 2 + w / 2); return true;
    case U'\u25BA': triangle(m, 1, 0, h / 2 - w / 2, w, h / 2 + w / 2); return true;
    case U'\u25BC': triangle(m, 2, 0, h / 2 - w / 2, w, h / 2 + w / 2); return true;
    case U'\u25C4': triangle(m, 3, 0, h / 2 - w / 2, w, h / 2 + w / 2); return true;
    case U'\u2191': arrow(m, 0); return true;
    case U'\u2192': arrow(m, 1); return true;
    case U'\u2193': arrow(m, 2); return true;
    case U'\u2190': arrow(m, 3); return true;
    case U'\u2195': arrow(m, 0); arrow(m, 2); return true;
    case U'\u2194': arrow(m, 1); arrow(m, 3); return true;
    default: return false;
  }
}

}  // namespace

bool CellShapes::isShape(char32_t g) {
  if (armsOf(g)) return true;
  Mask probe(2, 2);
  return drawOther(probe, g);
}

std::optional<std::vector<uint8_t>> CellShapes::mask(char32_t glyph, int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  Mask m(w, h);
  if (const Arms* a = armsOf(glyph)) drawArms(m, *a);
  else if (!drawOther(m, glyph)) return std::nullopt;
  return m.take();
}

}  // namespace kob
