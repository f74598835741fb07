// FormSources: fields and the variables they come from, kept in step while
// a form runs.
#include "vorlan/forms/engine/form_sources.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::forms {

namespace {

// One source as parsed: index 0 means the variable itself, and plainName is false when an "M->" or
// "MEMVAR->" prefix was given.
struct SourceName {
  std::string name;
  int index = 0;
  bool plainName = true;
};

bool startsWithCaseless(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // Only s is uppercased, so the prefix must be written in upper case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

void trim(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
}

// "name", "M->name", "MEMVAR->name", each optionally followed by "[n]";
// nothing for any other source (a table field, an expression).
std::optional<SourceName> parseSource(std::string_view s) {
  trim(s);
  SourceName out;
  // "MEMVAR->" is tried before "M->". Either one matches in any case, e.g. "m->Anno".
  for (std::string_view prefix : {std::string_view("MEMVAR->"), std::string_view("M->")}) {
    if (startsWithCaseless(s, prefix)) {
      s.remove_prefix(prefix.size());
      out.plainName = false;
      break;
    }
  }
  size_t n = 0;
  while (n < s.size() && (std::isalnum(static_cast<unsigned char>(s[n])) || s[n] == '_')) ++n;
  // A name must start with a letter or "_", so "1abc" is not a source.
  if (n == 0 || std::isdigit(static_cast<unsigned char>(s[0]))) return std::nullopt;
  out.name = std::string(s.substr(0, n));
  s.remove_prefix(n);
  trim(s);
  if (s.empty()) return out;
  // Anything after the name other than a bracketed index rejects the source: "Cli->Nome" stops at
  // "-" and fails here.
  if (s.front() != '[' || s.back() != ']') return std::nullopt;
  s = s.substr(1, s.size() - 2);
  trim(s);
  // At most six digits keeps stoi inside int. "VP[ 13 ]" gives VP and 13, and "VP[0]" is rejected
  // below.
  if (s.empty() || s.size() > 6) return std::nullopt;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  out.index = std::stoi(std::string(s));
  return out.index > 0 ? std::optional<SourceName>(out) : std::nullopt;
}

}  // namespace

Value* FormSources::slot(Runtime& rt, const Bound& b) const {
  if (b.plainName) {
    // A bare name reads the field of the current work area first.
    FieldSlot field;
    // A bare name that is a field of the current work area hides the variable and gives null. A
    // prefixed name skips this test.
    if (FieldAccess* fields = rt.fieldAccess(); fields && fields->find("", b.name, field)) return nullptr;
  }
  Value* v = rt.service<Variables>().find(b.name);
  if (!v || b.index == 0) return v;
  ArrayData* items = v->asArray();
  // An index past the array's end, or any index on a variable that is not an array, gives null.
  if (!items || static_cast<size_t>(b.index) > items->items.size()) return nullptr;
  return &items->items[static_cast<size_t>(b.index - 1)];
}

void FormSources::bind(Runtime& rt, int pos, const std::string& source, const Value& loaded) {
  // A field bound again only takes the new loaded value as synced; its before and written stay.
  for (Bound& b : bound_) {
    if (b.pos != pos) continue;
    b.synced = loaded;
    return;
  }
  std::optional<SourceName> parsed = parseSource(source);
  if (!parsed) return;
  Bound b;
  b.pos = pos;
  b.name = parsed->name;
  b.index = parsed->index;
  b.plainName = parsed->plainName;
  // A source whose variable does not exist at this moment is not bound at all.
  if (!slot(rt, b)) return;
  b.synced = loaded;
  bound_.push_back(std::move(b));
}

void FormSources::push(Runtime& rt, FormEngine& form) {
  for (Bound& b : bound_) {
    const Value typed = form.get(b.pos).value();
    // Only a value differing from the last agreed one is written, so an unchanged field never
    // overwrites an expression's own change to the variable.
    if (typed.sameAs(b.synced)) continue;
    Value* v = slot(rt, b);
    if (!v) continue;
    // before is taken only on the first write since binding or the last pull, so a run of edits
    // keeps the value the variable had before them.
    if (!b.written) b.before = *v;
    *v = typed;
    b.synced = typed;
    b.written = true;
  }
}

bool FormSources::pull(Runtime& rt, FormEngine& form, int activePos) {
  bool activeChanged = false;
  for (Bound& b : bound_) {
    const Value* v = slot(rt, b);
    // A variable that vanished, or still holds synced, is left alone. Only a change made outside
    // the form reaches the field.
    if (!v || v->sameAs(b.synced)) continue;
    b.synced = *v;
    b.written = false;  // what the variable holds now is the expression's
    const Value now = *v;
    form.get(b.pos).setValue(now);
    if (b.pos == activePos) activeChanged = true;
    form.redisplay(b.pos);
  }
  return activeChanged;
}

void FormSources::restore(Runtime& rt) {
  for (Bound& b : bound_) {
    if (!b.written) continue;
    Value* v = slot(rt, b);
    // A variable changed after this form's last write keeps its new value.
    if (v && v->sameAs(b.synced)) *v = b.before;
  }
}

}  // namespace kob::forms
