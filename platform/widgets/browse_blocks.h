// Blocks of the expression language as the parts of a table browser: a
// column whose value is a block, and colour blocks for rows and cells. A
// colour block returns {normal, selected} (1-based indexes into the
// browser's colours); a single number n means {n, 2}; anything else the
// default {1, 2}.
#pragma once

#include <functional>
#include <string>

#include "platform/core/value.h"
#include "platform/widgets/browser.h"

namespace kob::widgets {

BrowseColumn columnOfBlock(Runtime& rt, std::string heading, const Value& block, std::string picture = {});
// The block is called with the cell value.
std::function<ColorPair(const Value&)> cellColorsOfBlock(Runtime& rt, const Value& block);
// The block is called with no argument, the data on the row being drawn.
std::function<ColorPair()> rowColorsOfBlock(Runtime& rt, const Value& block);

}  // namespace kob::widgets
