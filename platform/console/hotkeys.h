// The hot-key table: keys bound to actions that input loops run when the key
// is read (SETKEY-style). A form saves the whole table, clears it, binds its
// own keys and restores the saved table when it ends.
#pragma once

#include <functional>
#include <map>

#include "platform/core/value.h"

namespace kob {

class Runtime;

// An action receives the runtime and the key that ran it; what it returns is
// the caller's to interpret (the memo editor ends on true).
using HotKeyAction = std::function<Value(Runtime&, int key)>;

class HotKeys {
 public:
  using Set = std::map<int, HotKeyAction>;

  // Binds a key, replacing any earlier binding; an empty action unbinds.
  void bind(int code, HotKeyAction action);
  void unbind(int code) { set_.erase(code); }
  bool contains(int code) const { return set_.count(code) != 0; }
  // The action of a key, or nullptr.
  const HotKeyAction* find(int code) const;
  // Runs the key's binding: false when it has none (`result` untouched).
  bool run(Runtime& rt, int code, Value* result = nullptr) const;

  Set saveAll() const { return set_; }
  void clear() { set_.clear(); }
  void restore(Set saved) { set_ = std::move(saved); }
  size_t size() const { return set_.size(); }

 private:
  Set set_;
};

}  // namespace kob
