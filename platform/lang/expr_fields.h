// Reading a bare name (internal to the compiler): the cache of a field's
// resolution and the Identifier node, in a header so that the nodes reading
// their operands (comparisons, operators, call arguments) read a name inline
// through operand() instead of a virtual call. The slow paths (resolving
// again, variables, errors, writing) live in expr_names.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lang/expr_nodes.h"
#include "platform/lang/variables.h"

namespace kob::expr {

// A table field found by alias (null: the current area) and name, resolution
// cached under the epoch of the field access. The names are only read when
// the field is resolved again.
class FieldCache {
 public:
  [[gnu::always_inline]] bool resolve(FieldAccess* fa, const std::string* alias, const std::string& name) {
    const uint64_t epoch = fa->epoch();
    if (fa != access_ || epoch != epoch_) refresh(fa, epoch, alias, name);
    return found_;
  }
  const FieldSlot& slot() const { return slot_; }

 private:
  void refresh(FieldAccess* fa, uint64_t epoch, const std::string* alias, const std::string& name);
  FieldAccess* access_ = nullptr;
  uint64_t epoch_ = 0;
  bool found_ = false;
  FieldSlot slot_;
};

// A bare name: the field of the current area of that name, else the visible
// variable.
class Identifier final : public Node {
 public:
  Identifier(int pos, VariableName* name) : Node(pos, NodeKind::Name), name_(name) {}
  [[gnu::always_inline]] Value read(Ctx& c) {
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, nullptr, name_->name())) return fa->get(cache_.slot());
    return readVariable(c);
  }
  Value eval(Ctx& c) override { return read(c); }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override;
  Value* slot(Ctx& c) override;

 private:
  Value readVariable(Ctx& c);
  VariableName* name_;
  FieldCache cache_;
};

// The value of an operand; a bare name is read without a virtual call.
[[gnu::always_inline]] inline Value operand(Node& n, Ctx& c) {
  if (n.kind() == NodeKind::Name) return static_cast<Identifier&>(n).read(c);
  return n.eval(c);
}

}  // namespace kob::expr
