// Row formulas: the spreadsheet formula of a report layout item, written
// with row references that only the output device can fill in. The text
// is the layout's own ("=" and a formula in A1 notation); "{r}" stands for
// the number of the worksheet row being written (from 1) and "{r-N}" for
// the row N above it. Nothing else is substituted: a brace that does not
// open one of these, a row below 1, or a text not beginning with "=" make
// the formula invalid.
//
//   rowFormula("=ROUND(G{r}*D{r},2)", 9)  -> "=ROUND(G9*D9,2)"
//   rowFormula("=SUM(D$1:D{r-1})", 12)     -> "=SUM(D$1:D11)"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob {

// The formula for worksheet row `row` (from 1); nothing when invalid.
std::optional<std::string> rowFormula(std::string_view formula, long row);

}  // namespace kob
