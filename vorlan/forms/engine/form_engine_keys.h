// Key lists of forms and fields: entries joined by "\xA7", each a signed key
// code, optionally "#" and a label, then "|" and the expression run when the
// key is pressed ("-8#Allega file|GetPdf()\xA7-9|RicMov()").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::forms {

struct FormKeyEntry {
  int code = 0;
  std::string label;       // empty: the key's standard description
  std::string expression;  // the text after the first "|"
};

// The entries of a list; entries without a readable code are skipped.
std::vector<FormKeyEntry> parseFormKeys(std::string_view list);

// The expression bound to `code` in the list, if any.
std::optional<std::string> formKeyExpression(std::string_view list, int code);

}  // namespace kob::forms
