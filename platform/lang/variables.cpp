// Named variables: privates per scope, publics, the visible-privates list.
#include "platform/lang/variables.h"

#include <algorithm>

#include "platform/lang/runtime.h"

namespace kob {

// Looks the name up without copying it, since the map hashes and compares ignoring case. Only a
// new name is upper-cased as its key. The record sits behind a unique_ptr, so the returned pointer
// stays valid when the map rehashes.
VariableName* Variables::intern(std::string_view name) {
  auto it = names_.find(name);
  if (it != names_.end()) return it->second.get();
  std::string key = upperName(name);
  auto made = std::make_unique<VariableName>(key);
  VariableName* raw = made.get();
  names_.emplace(std::move(key), std::move(made));
  return raw;
}

// An unknown name gives null without being interned. A known name gives its innermost private,
// else its public, else null.
Value* Variables::find(std::string_view name) {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second->visible();
}

Value Variables::value(std::string_view name) {
  const Value* v = find(name);
  return v ? *v : Value();
}

std::string Variables::text(std::string_view name) {
  const Value* v = find(name);
  return v && v->isText() ? v->textCopy() : std::string();
}

double Variables::number(std::string_view name) {
  const Value* v = find(name);
  return v ? v->asNumber() : 0.0;
}

Date Variables::date(std::string_view name) {
  const Value* v = find(name);
  return v ? v->asDate() : Date();
}

bool Variables::logical(std::string_view name) {
  const Value* v = find(name);
  return v && v->asLogical();
}

// The serial comes from the counter that private slots also draw on. visiblePublics orders by it.
// An existing public keeps both its value and its serial.
Value& Variables::declarePublic(std::string_view name) {
  VariableName* n = intern(name);
  if (!n->public_) {
    n->public_ = std::make_unique<Value>(Value::logical(false));
    n->publicSerial_ = ++nextSerial_;
  }
  return *n->public_;
}

Value& Variables::setPublic(std::string_view name, Value v) {
  Value& slot = declarePublic(name);
  slot = std::move(v);
  return slot;
}

// Only the public slot is freed. The VariableName record stays interned, so pointers the compiler
// keeps to it remain valid.
void Variables::releasePublic(std::string_view name) {
  auto it = names_.find(name);
  if (it != names_.end()) it->second->public_.reset();
}

Value& Variables::assign(std::string_view name, Value v) { return assign(intern(name), std::move(v)); }

// Dynamic scope: whatever slot is visible is overwritten, even a private of an outer, still open
// scope. A new variable is made only when the name has none.
Value& Variables::assign(VariableName* name, Value v) {
  if (Value* slot = name->visible()) {
    *slot = std::move(v);
    return *slot;
  }
  if (!scopes_.empty()) return scopes_.back()->declare(name->name(), std::move(v));
  return setPublic(name->name(), std::move(v));
}

// Several scopes may hold the same name. Only the private on top of its name's stack is visible,
// so hidden ones are left out.
std::vector<Variables::Visible> Variables::visiblePrivates() const {
  struct Entry {
    uint64_t serial;
    const VariableName* name;
  };
  std::vector<Entry> found;
  for (const PrivateScope* scope : scopes_) {
    for (const auto& slot : scope->slots_) {
      if (slot.name->visible() == slot.value.get()) found.push_back({slot.serial, slot.name});
    }
  }
  // Newest first. Example: X declared with serial 3 in an outer scope, then Y with serial 5 in an
  // inner one, gives Y, X.
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.serial > b.serial; });
  std::vector<Visible> out;
  out.reserve(found.size());
  for (const Entry& e : found) out.push_back({e.name->name(), *e.name->visible()});
  return out;
}

std::vector<Variables::Visible> Variables::visiblePublics() const {
  std::vector<const VariableName*> found;
  for (const auto& [key, name] : names_)
    if (name->public_) found.push_back(name.get());
  std::sort(found.begin(), found.end(),
            [](const VariableName* a, const VariableName* b) { return a->publicSerial_ > b->publicSerial_; });
  std::vector<Visible> out;
  out.reserve(found.size());
  for (const VariableName* n : found) out.push_back({n->name(), *n->public_});
  return out;
}

// Registers itself as the innermost open scope. The destructor relies on this entry.
PrivateScope::PrivateScope(Runtime& rt) : vars_(rt.service<Variables>()) { vars_.scopes_.push_back(this); }

// Each slot's pointer is searched from the top of its name's stack. std::next(pos).base() turns
// the reverse iterator into a forward one at the same element. The Values themselves are freed
// afterwards, when slots_ is destroyed.
PrivateScope::~PrivateScope() {
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
    auto& stack = it->name->privates_;
    auto pos = std::find(stack.rbegin(), stack.rend(), it->value.get());
    if (pos != stack.rend()) stack.erase(std::next(pos).base());
  }
  auto self = std::find(vars_.scopes_.rbegin(), vars_.scopes_.rend(), this);
  if (self != vars_.scopes_.rend()) vars_.scopes_.erase(std::next(self).base());
}

// Declaring the same name again in this scope overwrites the value in place. The slot keeps its
// serial and its place in the name's stack.
Value& PrivateScope::declare(std::string_view name, Value initial) {
  VariableName* n = vars_.intern(name);
  for (auto& slot : slots_) {
    if (slot.name == n) {
      *slot.value = std::move(initial);
      return *slot.value;
    }
  }
  // The Value lives behind a unique_ptr, so its address stays fixed while slots_ grows.
  slots_.push_back({n, vars_.nextSerial_++, std::make_unique<Value>(std::move(initial))});
  Value* v = slots_.back().value.get();
  // The newest declaration hides every other, even one made by an inner scope
  // still open: it goes on top of the name's stack.
  n->privates_.push_back(v);
  return *v;
}

}  // namespace kob
