// BrowseSource: how a table browser moves over its rows: skip(n) moves the
// data cursor n rows (negative: back) and returns how many it really moved
// (signed); goTop and goBottom go to the first and last row. The browser
// knows nothing else of the data, so the same browser runs over a table in an
// index order, a filtered order, or an array.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::widgets {

struct BrowseSource {
  std::function<int(int n)> skip;
  std::function<void()> goTop;
  std::function<void()> goBottom;
  // Optional: true when there is no row at all (the browser then draws none).
  std::function<bool()> empty;

  // Over the rows 1..count() with the current row in *index (shared with the
  // caller, who reads its columns through it). An empty set keeps *index 0.
  static BrowseSource overIndex(std::shared_ptr<int> index, std::function<int()> count);
  // Three blocks: skip called with n (returns the rows moved), top and bottom
  // with no argument.
  static BrowseSource ofBlocks(Runtime& rt, const Value& skip, const Value& top, const Value& bottom);
};

}  // namespace kob::widgets
