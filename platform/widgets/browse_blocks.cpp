// Blocks as browser columns and colour functions.
#include "platform/widgets/browse_blocks.h"

#include <array>
#include <cmath>

namespace kob::widgets {

namespace {

// A plain number n gives {n, 2}, and an array of two or more items gives its first two rounded, so
// [3.4, 5] gives {3, 5} and any further items are ignored. Anything else, including a one-item
// array, gives the default {1, 2}.
ColorPair pairOf(const Value& v) {
  if (v.isNumber()) return {static_cast<int>(std::lround(v.asNumber())), 2};
  const ArrayData* a = v.asArray();
  if (!a || a->items.size() < 2) return {1, 2};
  return {static_cast<int>(std::lround(a->items[0].asNumber())), static_cast<int>(std::lround(a->items[1].asNumber()))};
}

}  // namespace

BrowseColumn columnOfBlock(Runtime& rt, std::string heading, const Value& block, std::string picture) {
  Runtime* r = &rt;
  BrowseColumn c;
  c.heading = std::move(heading);
  c.picture = std::move(picture);
  // The block is looked up again on every call, so a value that is not a block gives an empty
  // Value rather than failing. The Runtime is kept only as a pointer, so it must outlive the
  // column.
  c.value = [r, block] {
    BlockData* b = block.asBlock();
    return b ? b->call(*r, {}) : Value();
  };
  return c;
}

std::function<ColorPair(const Value&)> cellColorsOfBlock(Runtime& rt, const Value& block) {
  Runtime* r = &rt;
  // This runs once per drawn cell, so the block sees the data cursor on the row being drawn.
  return [r, block](const Value& cell) {
    BlockData* b = block.asBlock();
    if (!b) return ColorPair{1, 2};
    std::array<Value, 1> args{cell};
    return pairOf(b->call(*r, args));
  };
}

std::function<ColorPair()> rowColorsOfBlock(Runtime& rt, const Value& block) {
  Runtime* r = &rt;
  return [r, block] {
    BlockData* b = block.asBlock();
    return b ? pairOf(b->call(*r, {})) : ColorPair{1, 2};
  };
}

}  // namespace kob::widgets
