// The statement items of the XBRL instance.
#include "books/statements/xbrl_items.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/core/text.h"

namespace kob::statements {

std::vector<XbrlFact> xbrlItems(const std::vector<XbrlModelRow>& model, const std::string& schemeType,
                                const SchemeYears& rows) {
  // The model's records by element name, each name's records in model order
  // (its first gives the period type); the sums are exact, in any order.
  std::vector<std::pair<std::string_view, size_t>> byTag;
  byTag.reserve(model.size());
  for (size_t i = 0; i < model.size(); ++i)
    if (const std::string_view tag = trimmedView(model[i].tag); !tag.empty()) byTag.emplace_back(tag, i);
  if (!std::is_sorted(byTag.begin(), byTag.end()))
    std::stable_sort(byTag.begin(), byTag.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const bool cee = schemeType == "CEE";
  std::vector<XbrlFact> out;
  auto next = rows.end();  // past the row found last: the model names the rows mostly in their order
  for (const auto& [tag, i] : byTag) {
    const XbrlModelRow& m = model[i];
    if (out.empty() || out.back().tag != tag) out.push_back({std::string(tag), m.periodType, Cents(), Cents()});
    const std::string& name = cee ? m.ceeRow : m.xbrRow;
    const auto row = next != rows.end() && next->first == name ? next : rows.find(name);
    if (row == rows.end()) continue;
    next = std::next(row);
    XbrlFact& f = out.back();
    f.current = f.current + Cents::whole(row->second.first.count() * m.sign);
    f.previous = f.previous + Cents::whole(row->second.second.count() * m.sign);
  }
  return out;
}

}  // namespace kob::statements
