// KeyList parsing and the registered key functions.
#include "vorlan/forms/engine/form_keys.h"

#include "platform/console/console.h"
#include "platform/lang/compiler.h"
#include "vorlan/forms/keys/keybar.h"
#include "vorlan/forms/keys/keylabel.h"
#include "vorlan/forms/keys/tooltip.h"

namespace kob::forms {

namespace {

// Val() of the start of an entry.
int leadingCode(std::string_view s) {
  // Works like Val: blanks are skipped, then an optional sign and digits up to the first
  // non-digit. Digits stop being read once the value reaches 100000. Examples: "-8#x" gives -8,
  // "abc" gives 0, all blanks give 0.
  size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
  long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000) v = v * 10 + (s[i++] - '0');
  return static_cast<int>(negative ? -v : v);
}

// Entries are never rejected here: an unreadable code becomes 0, and label and action are still
// kept.
KeyEntry parseKeyEntry(std::string_view text) {
  KeyEntry e;
  size_t bar = text.find('|');
  std::string_view head = text.substr(0, bar);
  e.code = leadingCode(head);
  size_t hash = head.find('#');
  if (hash != std::string_view::npos) e.label = std::string(head.substr(hash + 1));
  if (bar != std::string_view::npos) e.action = std::string(text.substr(bar + 1));
  return e;
}

// Argument helpers of the registered functions.
int codeArg(const Args& a, int i) { return static_cast<int>(a[i].asNumber()); }

Value fnKeyLabel(Runtime&, Args& a) { return Value::text(keyLabel(codeArg(a, 0))); }

Value fnKeyDescrDefault(Runtime&, Args& a) { return Value::text(keyDescrDefault(codeArg(a, 0))); }

Value fnKeyLabels(Runtime& rt, Args& a) {
  // The key bar is built from the literal list. Its click map is stored in the KeyClickMap
  // service, so WHATKEY answers only after a KEYLABELS call.
  KeyBar bar = KeyBar::build(KeyList::parse(a[0].asText()));
  rt.service<KeyClickMap>().set(bar.clickMap());
  return Value::text(bar.text());
}

Value fnKeyDescr(Runtime& rt, Args& a) {
  return Value::text(KeyList::resolve(rt, a[1].asText()).describe(codeArg(a, 0)));
}

Value fnWhatKey(Runtime& rt, Args& a) {
  // The mouse column is made relative to the bar's start column, which defaults to 0.
  int start = a.has(0) ? codeArg(a, 0) : 0;
  int col = rt.service<Console>().mouseCol();
  return Value::integer(KeyBar::whatKey(rt.service<KeyClickMap>().map(), col - start));
}

}  // namespace

KeyList KeyList::parse(std::string_view text) {
  KeyList list;
  // Empty text gives no entries. Otherwise every separator yields an entry, so two adjacent
  // separators add one with code 0 in between.
  if (text.empty()) return list;
  size_t start = 0;
  while (true) {
    size_t end = text.find(kSeparator, start);
    list.entries_.push_back(parseKeyEntry(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return list;
}

std::string KeyList::resolveText(Runtime& rt, std::string_view text) {
  // Text starting with "=" is evaluated as an expression; a result that is not text gives an empty
  // list text.
  if (text.empty() || text[0] != '=') return std::string(text);
  Value v = evaluate(rt, text.substr(1));
  return v.isText() ? v.textCopy() : std::string();
}

const KeyEntry* KeyList::find(int code) const {
  for (const KeyEntry& e : entries_)
    if (e.code == code) return &e;
  return nullptr;
}

std::string KeyList::describe(int code) const {
  const KeyEntry* e = find(code);
  if (!e) return "";
  // A label in the list overrides the standard description. A code not in the list gives an empty
  // text.
  return e->label.empty() ? keyDescrDefault(code) : e->label;
}

void registerKeyFunctions(Runtime& rt) {
  rt.functions().add("KEYLABEL", fnKeyLabel);
  rt.functions().add("KEYDESCRDEFAULT", fnKeyDescrDefault);
  rt.functions().add("KEYLABELS", fnKeyLabels);
  rt.functions().add("KEYDESCR", fnKeyDescr);
  rt.functions().add("WHATKEY", fnWhatKey);
  // The tooltip class is registered with the key functions, so one call installs everything the
  // key bar uses.
  registerTooltipClass(rt);
}

}  // namespace kob::forms
