// BrowseSource: row movement over an index or through blocks.
#include "platform/widgets/browse_source.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kob::widgets {

BrowseSource BrowseSource::overIndex(std::shared_ptr<int> index, std::function<int()> count) {
  BrowseSource s;
  // The stored row is clamped into 1..total before moving, so a stale index (0 left by an empty
  // set, or past a shrunken count) counts from row 1. For example, with total 5, *index 4 and n =
  // 3, the row becomes 5 and the result is 1.
  s.skip = [index, count](int n) {
    const int total = count();
    if (total == 0) {
      *index = 0;
      return 0;
    }
    const int from = std::clamp(*index, 1, total);
    *index = std::clamp(from + n, 1, total);
    return *index - from;
  };
  // The index is set to 0 rather than 1 when there are no rows, so the empty-set rule of skip
  // still holds.
  s.goTop = [index, count] { *index = count() > 0 ? 1 : 0; };
  s.goBottom = [index, count] { *index = count(); };
  s.empty = [count] { return count() == 0; };
  return s;
}

BrowseSource BrowseSource::ofBlocks(Runtime& rt, const Value& skip, const Value& top, const Value& bottom) {
  Runtime* r = &rt;
  BrowseSource s;
  // empty stays unset here, so the browser never treats this source as empty. A missing skip block
  // moves 0 rows, and the block's number is rounded to whole rows.
  s.skip = [r, skip](int n) {
    BlockData* b = skip.asBlock();
    if (!b) return 0;
    std::array<Value, 1> args{Value::integer(n)};
    return static_cast<int>(std::lround(b->call(*r, args).asNumber()));
  };
  s.goTop = [r, top] {
    if (BlockData* b = top.asBlock()) b->call(*r, {});
  };
  s.goBottom = [r, bottom] {
    if (BlockData* b = bottom.asBlock()) b->call(*r, {});
  };
  return s;
}

}  // namespace kob::widgets
