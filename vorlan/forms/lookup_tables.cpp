// LookupTables: the embedded code lists and the look-up list over them.
#include "vorlan/forms/lookup_tables.h"

#include "platform/console/console.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::forms {

std::optional<std::vector<std::string>> LookupTables::items(std::string_view name) const {
  if (!loader_) return std::nullopt;
  std::optional<Value> v = loader_(name);
  if (!v || !v->isArray()) return std::nullopt;
  return ArrayPickList::itemsOf(*v);
}

bool LookupTables::isValid(const std::vector<std::string>& items, std::string_view value) {
  for (const std::string& item : items)
    if (!item.empty() && item.starts_with(value)) return true;
  return false;
}

std::string LookupTables::description(const std::vector<std::string>& items, std::string_view code, int width) {
  if (code.empty()) return {};
  for (const std::string& item : items) {
    // The code is the first width characters with trailing blanks cut. For "MP01 - contanti" and
    // width 4 that is "MP01", and the description after " - " is "contanti".
    std::string c = item.substr(0, static_cast<size_t>(std::max(width, 0)));
    // For an all-blank prefix find_last_not_of gives npos, and npos + 1 wraps to 0, emptying it.
    // An empty code is turned away above, so blank codes never match.
    c.erase(c.find_last_not_of(' ') + 1);
    if (c != code) continue;
    const size_t dash = item.find(" - ", c.size());
    // The first item whose code matches decides, even when it has no " - ".
    return dash == std::string::npos ? std::string() : item.substr(dash + 3);
  }
  return {};
}

std::optional<std::string> pickLookup(Runtime& rt, const LookupPick& desc, PickOptions opts) {
  std::optional<std::vector<std::string>> items = rt.service<LookupTables>().items(desc.table);
  if (!items) {
    msgStop(rt, "Tabella di decodifica " + desc.table + " non disponibile", "");
    return std::nullopt;
  }
  opts.header = desc.header;
  opts.footer = desc.footer;
  if (!opts.anchor) opts.anchor = activeAnchor(rt);
  // The items are moved into the pick list, so a copy is kept to read the chosen one.
  const std::vector<std::string> shown = *items;
  const int chosen = ArrayPickList(rt, std::move(*items), std::move(opts)).run();
  if (chosen <= 0) return std::nullopt;
  const std::string& item = shown[static_cast<size_t>(chosen - 1)];
  if (item.empty()) return std::nullopt;
  // A codeWidth below 1 counts as 1, and an item shorter than the width is returned whole.
  return item.substr(0, std::min(item.size(), static_cast<size_t>(std::max(desc.codeWidth, 1))));
}

bool lookupIntoField(Runtime& rt, const LookupPick& desc, bool typeCode) {
  const std::optional<std::string> code = pickLookup(rt, desc);
  if (!code) return false;
  rt.service<Variables>().assign("_VAR", Value::text(*code));
  KeyQueue& q = rt.service<Console>().queue();
  if (typeCode) q.pushText(*code);
  q.push(key::kEnter);
  return false;
}

}  // namespace kob::forms
