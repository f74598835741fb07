// Row formulas: only "{r}" and "{r-N}" are filled in, with row numbers;
// anything else in braces, a row above the first, or a text that is not a
// formula gives nothing.
#include "platform/core/row_formula.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kob {
namespace {

TEST(RowFormula, RowReferencesAreFilledInAndNothingElse) {
  struct Case {
    std::string formula;
    long row;
    std::optional<std::string> out;
  };
  const std::vector<Case> cases = {
      {"=ROUND(G{r}*D{r},2)", 9, "=ROUND(G9*D9,2)"},
      {"=SUM(D$1:D{r-1})", 12, "=SUM(D$1:D11)"},
      {"=IF(B{r}=0,\"\",ROUND(C{r}/B{r},2))", 3, "=IF(B3=0,\"\",ROUND(C3/B3,2))"},
      {"=A{r-2}", 3, "=A1"},
      {"=A1+1", 5, "=A1+1"},
      {"=A{r-3}", 3, std::nullopt},  // above the first row
      {"=A{r-0}", 3, std::nullopt},
      {"=A{r+1}", 3, std::nullopt},
      {"=A{row}", 3, std::nullopt},
      {"=A{r-1x}", 3, std::nullopt},
      {"=A{r", 3, std::nullopt},
      {"=A}r", 3, std::nullopt},
      {"A{r}", 3, std::nullopt},  // not a formula
      {"=", 3, std::nullopt},
      {"", 3, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(rowFormula(c.formula, c.row), c.out) << c.formula << " @" << c.row;
}

}  // namespace
}  // namespace kob
