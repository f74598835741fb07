// Evaluation nodes for names: block parameters, variables, fields of the
// current area or of an alias, and alias->(expression).
#include "platform/lang/expr_fields.h"
#include "platform/lang/expr_kit.h"
#include "platform/lang/variables.h"

namespace kob::expr {

namespace {

// A block parameter: up_ counts how many parent frames to climb from the running frame, index_
// picks the variable there.
class Local final : public Node {
 public:
  Local(int pos, int up, int index) : Node(pos), up_(up), index_(index) {}
  Value eval(Ctx& c) override { return *slot(c); }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override { *slot(c) = v; }
  // Assumes up_ parents exist and index_ lies within that frame's vars.
  Value* slot(Ctx& c) override {
    Frame* f = c.frame;
    for (int i = 0; i < up_; ++i) f = f->parent.get();
    return &f->vars[static_cast<size_t>(index_)];
  }

 private:
  int up_, index_;
};

}  // namespace

// A failed lookup is cached too (found_ false), so the same miss is not searched again until the
// epoch or the FieldAccess changes.
void FieldCache::refresh(FieldAccess* fa, uint64_t epoch, const std::string* alias, const std::string& name) {
  found_ = fa->find(alias ? std::string_view(*alias) : std::string_view(), name, slot_);
  access_ = fa;
  epoch_ = epoch;
}

// Reached when there is no field access or the current area has no field of that name; otherwise
// the value a handler returns from the raised error is the result.
Value Identifier::readVariable(Ctx& c) {
  if (Value* v = name_->visible()) return *v;
  return raise(c, noVariable(name_->name()));
}

// Writes in the opposite order to read(): a visible variable first, then a field, so with both
// present a read gives the field while an assignment writes the variable.
void Identifier::assign(Ctx& c, const Value& v) {
  if (Value* slot = name_->visible()) {
    *slot = v;
    return;
  }
  FieldAccess* fa = c.rt.fieldAccess();
  if (fa && cache_.resolve(fa, nullptr, name_->name())) {
    c.rt.evalSite().position = pos_;
    fa->put(cache_.slot(), v);
    return;
  }
  // Neither a variable nor a field: the write is handed to the Variables service.
  c.rt.service<Variables>().assign(name_, v);
}

Value* Identifier::slot(Ctx& c) {
  if (Value* v = name_->visible()) return v;
  FieldAccess* fa = c.rt.fieldAccess();
  // A field has no stable Value slot, so a by-reference argument naming a field gets null.
  if (fa && cache_.resolve(fa, nullptr, name_->name())) return nullptr;
  raise(c, noVariable(name_->name()));
  return nullptr;
}

namespace {

// Names only variables, never fields of the current area.
class MemVar final : public Node {
 public:
  MemVar(int pos, VariableName* name) : Node(pos), name_(name) {}
  Value eval(Ctx& c) override {
    if (Value* v = name_->visible()) return *v;
    return raise(c, noVariable(name_->name()));
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override { c.rt.service<Variables>().assign(name_, v); }
  Value* slot(Ctx& c) override {
    if (Value* v = name_->visible()) return v;
    raise(c, noVariable(name_->name()));
    return nullptr;
  }

 private:
  VariableName* name_;
};

class Field final : public Node {
 public:
  Field(int pos, std::string alias, std::string name) : Node(pos), alias_(std::move(alias)), name_(std::move(name)) {}
  Value eval(Ctx& c) override {
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, &alias_, name_)) return fa->get(cache_.slot());
    return missing(c, fa);
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, &alias_, name_)) {
      c.rt.evalSite().position = pos_;
      fa->put(cache_.slot(), v);
      return;
    }
    missing(c, fa);
  }

 private:
  // An alias that is given but unknown (or no field access at all) raises "Alias does not exist"
  // (1002); otherwise the field name is missing. Both errors allow a substituted value.
  Value missing(Ctx& c, FieldAccess* fa) {
    if (!alias_.empty() && (!fa || !fa->hasAlias(alias_))) {
      auto e = makeError(eg::kNoAlias, 1002, "BASE", "Alias does not exist", alias_);
      e->canSubstitute = true;
      return raise(c, e);
    }
    return raise(c, noVariable(name_));
  }
  std::string alias_, name_;
  FieldCache cache_;
};

// Selects an area for the time of one evaluation.
class AreaGuard {
 public:
  // Restores the saved area whichever way the scope is left, including a failed selectAlias.
  explicit AreaGuard(FieldAccess* fa) : fa_(fa), saved_(fa->currentArea()) {}
  ~AreaGuard() { fa_->selectArea(saved_); }
  AreaGuard(const AreaGuard&) = delete;
  AreaGuard& operator=(const AreaGuard&) = delete;

 private:
  FieldAccess* fa_;
  int saved_;
};

Value noAlias(Ctx& c, int pos, std::string_view alias) {
  auto e = makeError(eg::kNoAlias, 1002, "BASE", "Alias does not exist", std::string(alias));
  e->canSubstitute = true;
  c.rt.evalSite().position = pos;
  return c.rt.raise(e);
}

// Evaluates the body with the alias's area current, for instance cust->(name + city), then the
// guard puts the previous area back.
class AliasExpr final : public Node {
 public:
  AliasExpr(int pos, std::string alias, NodePtr body) : Node(pos), alias_(std::move(alias)), body_(std::move(body)) {}
  Value eval(Ctx& c) override {
    FieldAccess* fa = c.rt.fieldAccess();
    if (!fa) return noAlias(c, pos_, alias_);
    AreaGuard guard(fa);
    if (!fa->selectAlias(alias_)) return noAlias(c, pos_, alias_);
    return body_->eval(c);
  }

 private:
  std::string alias_;
  NodePtr body_;
};

// The alias comes from an expression evaluated on every read and write, so nothing is cached; on
// failure eval yields an empty Value.
class DynamicAliasField final : public Node {
 public:
  DynamicAliasField(int pos, NodePtr alias, std::string name) : Node(pos), alias_(std::move(alias)), name_(std::move(name)) {}
  Value eval(Ctx& c) override {
    FieldSlot slot;
    FieldAccess* fa = find(c, slot);
    return fa ? fa->get(slot) : Value();
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    FieldSlot slot;
    if (FieldAccess* fa = find(c, slot)) {
      fa->put(slot, v);
    }
  }

 private:
  // The alias expression is evaluated once per access; a non-text value, no field access or an
  // unknown alias raises "Alias does not exist" with the text copy. The position is set before
  // returning so that get or put errors point here.
  FieldAccess* find(Ctx& c, FieldSlot& slot) {
    Value a = alias_->eval(c);
    std::string alias = a.textCopy();
    FieldAccess* fa = c.rt.fieldAccess();
    if (!fa || !a.isText() || !fa->hasAlias(alias)) {
      noAlias(c, pos_, alias);
      return nullptr;
    }
    if (!fa->find(alias, name_, slot)) {
      raise(c, noVariable(name_));
      return nullptr;
    }
    c.rt.evalSite().position = pos_;
    return fa;
  }
  NodePtr alias_;
  std::string name_;
};

}  // namespace

NodePtr local(int pos, int up, int index) { return std::make_unique<Local>(pos, up, index); }
NodePtr identifier(int pos, VariableName* name) { return std::make_unique<Identifier>(pos, name); }
NodePtr memvar(int pos, VariableName* name) { return std::make_unique<MemVar>(pos, name); }
NodePtr field(int pos, std::string alias, std::string name) {
  return std::make_unique<Field>(pos, std::move(alias), std::move(name));
}
NodePtr aliasExpr(int pos, std::string alias, NodePtr body) {
  // A node's depth is one more than its deepest child; a body of depth 3 gives 4, while leaf nodes
  // keep the default of 1.
  int d = maxDepth({body.get()});
  return finish(std::make_unique<AliasExpr>(pos, std::move(alias), std::move(body)), d);
}
NodePtr dynamicAliasField(int pos, NodePtr alias, std::string name) {
  int d = maxDepth({alias.get()});
  return finish(std::make_unique<DynamicAliasField>(pos, std::move(alias), std::move(name)), d);
}

}  // namespace kob::expr
