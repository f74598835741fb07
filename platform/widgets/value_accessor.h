// ValueAccessor: how a field editor reads and writes the value it edits.
// Either two C++ callbacks, or a get/set block called with no argument to
// read and with the new value to write (the classic set-get block).
#pragma once

#include <functional>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::widgets {

class ValueAccessor {
 public:
  using Getter = std::function<Value()>;
  using Setter = std::function<void(const Value&)>;

  ValueAccessor() = default;
  ValueAccessor(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}

  // A block: block() gives the value, block(v) stores v.
  static ValueAccessor ofBlock(Runtime& rt, const Value& block);
  // A C++ variable that outlives the accessor.
  static ValueAccessor ofVariable(Value& slot);

  // Nil when there is no getter; set() without a setter does nothing.
  Value get() const { return get_ ? get_() : Value(); }
  void set(const Value& v) const {
    if (set_) set_(v);
  }
  bool readOnly() const { return !set_; }

 private:
  Getter get_;
  Setter set_;
};

}  // namespace kob::widgets
