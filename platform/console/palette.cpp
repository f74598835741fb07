// The console palette and its defaults.
#include "platform/console/palette.h"

namespace kob {
namespace {

// Sixteen entries, indexed like the nibbles of an attribute byte; reset() copies them into
// colours_ and defaultColour() reads them directly, so defaultColour() ignores any later set().
constexpr Rgb kDefaults[16] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {202, 202, 202}, {85, 255, 255},
    {240, 240, 240}, {247, 247, 247}, {255, 255, 85},  {255, 255, 255}};

}  // namespace

// Starting through reset() fills colours_ from kDefaults and moves version_ from 0 to 1.
Palette::Palette() { reset(); }

Rgb Palette::defaultColour(int index) { return index >= 0 && index < 16 ? kDefaults[index] : Rgb{}; }

Rgb Palette::get(int index) const { return index >= 0 && index < 16 ? colours_[static_cast<size_t>(index)] : Rgb{}; }

void Palette::set(int index, Rgb colour) {
  if (index < 0 || index >= 16) return;
  colours_[static_cast<size_t>(index)] = colour;
  // The version moves even when the colour is unchanged; an index outside 0..15 returns before
  // this, so it leaves both colours_ and version_ as they were.
  ++version_;
}

void Palette::reset() {
  for (int i = 0; i < 16; ++i) colours_[static_cast<size_t>(i)] = kDefaults[i];
  // One bump for the whole reset, not one per entry.
  ++version_;
}

}  // namespace kob
