// The statement items of the XBRL instance.
#include "books/statements/xbrl_items.h"

#include "platform/core/text.h"

namespace kob::statements {

std::vector<XbrlFact> xbrlItems(const std::vector<XbrlModelRow>& model, const std::string& schemeType,
                                const SchemeYears& rows) {
  std::map<std::string, XbrlFact> byTag;
  for (const XbrlModelRow& m : model) {
    const std::string tag = trimmed(m.tag);
    if (tag.empty()) continue;
    auto [it, fresh] = byTag.try_emplace(tag);
    if (fresh) {
      it->second.tag = tag;
      it->second.periodType = m.periodType;
    }
    const auto row = rows.find(schemeType == "CEE" ? m.ceeRow : m.xbrRow);
    if (row == rows.end()) continue;
    it->second.current = it->second.current + Cents::whole(row->second.first.count() * m.sign);
    it->second.previous = it->second.previous + Cents::whole(row->second.second.count() * m.sign);
  }
  std::vector<XbrlFact> out;
  for (auto& [tag, fact] : byTag) out.push_back(fact);
  return out;
}

}  // namespace kob::statements
