// Evaluation nodes: literals, names, fields, calls, sends, subscripts,
// operators, assignments, blocks and macros.
#include "platform/lang/expr_nodes.h"

#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "platform/core/error.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/classes.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"

namespace kob::expr {

namespace {

// Nesting of macros and block calls, bounded so that a block calling itself
// ends in an error instead of exhausting the stack.
struct NestingDepth {
  int depth = 0;
};
constexpr int kMaxNesting = 200;

class NestingGuard {
 public:
  NestingGuard(Ctx& c, const Node& at) : d_(c.rt.service<NestingDepth>()) {
    if (d_.depth >= kMaxNesting) {
      c.rt.evalSite().position = at.pos();
      c.rt.fail(makeError(eg::kLimit, 0, "BASE", "Troppi livelli di annidamento", "EVAL"));
    }
    ++d_.depth;
  }
  ~NestingGuard() { --d_.depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  NestingDepth& d_;
};

// Makes the evaluation site point at `text` while in scope.
class SiteGuard {
 public:
  // The two fields are saved one by one: copying the pair at once reads
  // back, as one wide load, what narrower stores have just written.
  SiteGuard(Runtime& rt, const std::string* text)
      : site_(rt.evalSite()), savedText_(site_.text), savedPosition_(site_.position) {
    site_.text = text;
    site_.position = -1;
  }
  ~SiteGuard() {
    site_.text = savedText_;
    site_.position = savedPosition_;
  }
  SiteGuard(const SiteGuard&) = delete;
  SiteGuard& operator=(const SiteGuard&) = delete;

 private:
  Runtime::EvalSite& site_;
  const std::string* savedText_;
  int savedPosition_;
};

Ref<ErrorObject> noVariable(std::string_view name) {
  auto e = makeError(eg::kNoVar, 1003, "BASE", "Variable does not exist", std::string(name));
  e->canSubstitute = true;
  return e;
}

// Byte equality, without a library call for the short texts of keys and
// codes.
inline bool bytesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The "=" of texts (see textEqual), with the common case inline.
inline bool textEquals(std::string_view a, std::string_view b, bool exact) {
  if (exact) return textEqual(a, b, true);
  return b.size() <= a.size() && bytesEqual(a.substr(0, b.size()), b);
}

// A logical from a value a handler substituted: 1/0, or -1 with it in `other`.
int truthOf(Value v, Value& other) {
  if (v.isLogical()) return v.asLogical();
  other = std::move(v);
  return -1;
}

int maxDepth(std::initializer_list<const Node*> nodes) {
  int d = 0;
  for (const Node* n : nodes)
    if (n) d = std::max(d, n->depth());
  return d + 1;
}

int maxDepth(const std::vector<NodePtr>& nodes, int extra = 0) {
  int d = extra;
  for (const auto& n : nodes)
    if (n) d = std::max(d, n->depth());
  return d + 1;
}

template <class N>
NodePtr finish(std::unique_ptr<N> n, int depth) {
  n->setDepth(depth);
  return n;
}

// ---- literals and lists ----

class Literal final : public Node {
 public:
  Literal(int pos, Value v) : Node(pos), v_(std::move(v)) {}
  Value eval(Ctx&) override { return v_; }
  const Value& value() const { return v_; }

 private:
  Value v_;
};

class ArrayLiteral final : public Node {
 public:
  ArrayLiteral(int pos, std::vector<NodePtr> items) : Node(pos), items_(std::move(items)) {}
  Value eval(Ctx& c) override {
    std::vector<Value> out;
    out.reserve(items_.size());
    for (auto& n : items_) out.push_back(n ? n->eval(c) : Value());
    return Value::array(std::move(out));
  }

 private:
  std::vector<NodePtr> items_;
};

class List final : public Node {
 public:
  List(int pos, std::vector<NodePtr> items) : Node(pos), items_(std::move(items)) {}
  Value eval(Ctx& c) override {
    for (size_t i = 0; i + 1 < items_.size(); ++i) items_[i]->eval(c);
    return items_.back()->eval(c);
  }
  bool assignable() const override { return items_.size() == 1 && items_[0]->assignable(); }
  void assign(Ctx& c, const Value& v) override { items_[0]->assign(c, v); }
  Value update(Ctx& c, const Updater& f) override { return items_[0]->update(c, f); }

 private:
  std::vector<NodePtr> items_;
};

// ---- names ----

class Local final : public Node {
 public:
  Local(int pos, int up, int index) : Node(pos), up_(up), index_(index) {}
  Value eval(Ctx& c) override { return *slot(c); }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override { *slot(c) = v; }
  Value* slot(Ctx& c) override {
    Frame* f = c.frame;
    for (int i = 0; i < up_; ++i) f = f->parent.get();
    return &f->vars[static_cast<size_t>(index_)];
  }

 private:
  int up_, index_;
};

// A table field found by alias and name, resolution cached under the epoch
// of the field access.
class FieldCache {
 public:
  bool resolve(FieldAccess* fa, std::string_view alias, std::string_view name) {
    uint64_t e = fa->epoch();
    if (fa != access_ || e != epoch_) {
      found_ = fa->find(alias, name, slot_);
      access_ = fa;
      epoch_ = e;
    }
    return found_;
  }
  const FieldSlot& slot() const { return slot_; }

 private:
  FieldAccess* access_ = nullptr;
  uint64_t epoch_ = 0;
  bool found_ = false;
  FieldSlot slot_;
};

class Identifier final : public Node {
 public:
  Identifier(int pos, VariableName* name) : Node(pos), name_(name) {}
  Value eval(Ctx& c) override {
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, {}, name_->name())) return fa->get(cache_.slot());
    if (Value* v = name_->visible()) return *v;
    return raise(c, noVariable(name_->name()));
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    if (Value* slot = name_->visible()) {
      *slot = v;
      return;
    }
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, {}, name_->name())) {
      c.rt.evalSite().position = pos_;
      fa->put(cache_.slot(), v);
      return;
    }
    c.rt.service<Variables>().assign(name_, v);
  }
  Value* slot(Ctx& c) override {
    if (Value* v = name_->visible()) return v;
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, {}, name_->name())) return nullptr;
    raise(c, noVariable(name_->name()));
    return nullptr;
  }

 private:
  VariableName* name_;
  FieldCache cache_;
};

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
    if (fa && cache_.resolve(fa, alias_, name_)) return fa->get(cache_.slot());
    return missing(c, fa);
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    FieldAccess* fa = c.rt.fieldAccess();
    if (fa && cache_.resolve(fa, alias_, name_)) {
      c.rt.evalSite().position = pos_;
      fa->put(cache_.slot(), v);
      return;
    }
    missing(c, fa);
  }

 private:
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
    if (FieldAccess* fa = find(c, slot)) fa->put(slot, v);
  }

 private:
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

// ---- calls and sends ----

// Evaluated arguments of a call: values and, for @var arguments, the slots
// they write back to.
class ArgBuffer {
 public:
  ArgBuffer(Ctx& c, const std::vector<NodePtr>& nodes, const std::vector<bool>& byRef, bool anyRef) {
    size_t n = nodes.size();
    if (n > kInline) {
      heapValues_.resize(n);
      heapRefs_.assign(n, nullptr);
    }
    values_ = n > kInline ? heapValues_.data() : inlineValues_;
    refs_ = n > kInline ? heapRefs_.data() : inlineRefs_;
    for (size_t i = 0; i < n; ++i) {
      refs_[i] = nullptr;
      if (!nodes[i]) continue;
      if (anyRef && byRef[i]) {
        if (Value* s = nodes[i]->slot(c)) {
          refs_[i] = s;
          values_[i] = *s;
          continue;
        }
      }
      values_[i] = nodes[i]->eval(c);
    }
    args_.emplace(values_, anyRef ? refs_ : nullptr, static_cast<int>(n));
  }
  Args& args() { return *args_; }

 private:
  static constexpr size_t kInline = 6;
  Value inlineValues_[kInline];
  Value* inlineRefs_[kInline];
  std::vector<Value> heapValues_;
  std::vector<Value*> heapRefs_;
  Value* values_;
  Value** refs_;
  std::optional<Args> args_;
};

bool anyOf(const std::vector<bool>& v) {
  for (bool b : v)
    if (b) return true;
  return false;
}

// True for values that hold a reference (long text, array, block, object):
// only those need their destructor run. Numbers, dates, logicals and nil are
// plain bytes inside the Value.
bool ownsHeap(const Value& v) {
  ValueType t = v.type();
  return t == ValueType::Text || t == ValueType::Array || t == ValueType::Block || t == ValueType::Object;
}

// The literal value of a node when it is plain bytes, else null.
const Value* plainLiteral(const Node* n) {
  auto* lit = dynamic_cast<const Literal*>(n);
  return lit && !ownsHeap(lit->value()) ? &lit->value() : nullptr;
}

// The arguments of a call of N arguments as compiled: the nodes (null for an
// empty argument), the plain literals among them, which are by reference.
template <size_t N>
struct CallShape {
  static constexpr size_t kSize = N ? N : 1;
  Node* node[kSize] = {};
  const Value* plain[kSize] = {};
  bool byRef[kSize] = {};
  bool anyRef = false;

  explicit CallShape(const std::vector<NodePtr>& args, const std::vector<bool>& refs) {
    for (size_t i = 0; i < N; ++i) {
      node[i] = args[i].get();
      plain[i] = plainLiteral(node[i]);
      byRef[i] = refs[i];
      anyRef = anyRef || refs[i];
    }
  }
};

// Arguments built in place for a call of N arguments (no default values made
// only to be overwritten; plain literals copied as bytes), destroyed when the
// call ends or unwinds.
template <size_t N>
class ArgFrame {
 public:
  ArgFrame(Ctx& c, const CallShape<N>& shape) {
    for (size_t i = 0; i < N; ++i) {
      if (shape.anyRef) refs_[i] = nullptr;
      if (shape.plain[i]) {
        std::memcpy(static_cast<void*>(new (at(i)) Value()), shape.plain[i], sizeof(Value));
      } else if (Node* n = shape.node[i]) {
        Value* s = shape.byRef[i] ? n->slot(c) : nullptr;
        if (s) {
          refs_[i] = s;
          new (at(i)) Value(*s);
        } else {
          new (at(i)) Value(n->eval(c));
        }
      } else {
        new (at(i)) Value();
      }
      built_ = i + 1;
    }
  }
  ~ArgFrame() {
    for (size_t i = 0; i < built_; ++i)
      if (ownsHeap(*at(i))) at(i)->~Value();
  }
  ArgFrame(const ArgFrame&) = delete;
  ArgFrame& operator=(const ArgFrame&) = delete;
  Args args(bool anyRef) { return Args(at(0), anyRef ? refs_ : nullptr, static_cast<int>(N)); }

 private:
  Value* at(size_t i) { return reinterpret_cast<Value*>(raw_) + i; }
  alignas(Value) unsigned char raw_[(N ? N : 1) * sizeof(Value)];
  Value* refs_[N ? N : 1];
  size_t built_ = 0;
};

template <size_t N>
class CallN final : public Node {
 public:
  CallN(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr> args,
        std::vector<bool> byRef)
      : Node(pos), fn_(fn), trace_(trace), shape_(args, byRef), args_(std::move(args)) {}
  Value eval(Ctx& c) override {
    ArgFrame<N> frame(c, shape_);
    Args args = frame.args(shape_.anyRef);
    c.rt.evalSite().position = pos_;
    CallFrame shown(*trace_, fn_->name, &args);
    return fn_->fn(c.rt, args);
  }

 private:
  const FunctionRegistry::Entry* fn_;
  CallTrace* trace_;
  CallShape<N> shape_;
  std::vector<NodePtr> args_;  // owns the nodes of shape_
};

class Call final : public Node {
 public:
  Call(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr> args,
       std::vector<bool> byRef)
      : Node(pos), fn_(fn), trace_(trace), args_(std::move(args)), byRef_(std::move(byRef)), anyRef_(anyOf(byRef_)) {}
  Value eval(Ctx& c) override {
    ArgBuffer buf(c, args_, byRef_, anyRef_);
    c.rt.evalSite().position = pos_;
    CallFrame shown(*trace_, fn_->name, &buf.args());
    return fn_->fn(c.rt, buf.args());
  }

 private:
  const FunctionRegistry::Entry* fn_;
  CallTrace* trace_;
  std::vector<NodePtr> args_;
  std::vector<bool> byRef_;
  bool anyRef_;
};

class Send final : public Node {
 public:
  Send(int pos, NodePtr object, std::string name, ClassTable* classes, bool withArgs, std::vector<NodePtr> args,
       std::vector<bool> byRef)
      : Node(pos),
        object_(std::move(object)),
        name_(std::move(name)),
        classes_(classes),
        withArgs_(withArgs),
        args_(std::move(args)),
        byRef_(std::move(byRef)),
        anyRef_(anyOf(byRef_)) {}
  Value eval(Ctx& c) override {
    Value o = object_->eval(c);
    return invoke(c, o);
  }
  bool assignable() const override { return !withArgs_; }
  void assign(Ctx& c, const Value& v) override {
    Value o = object_->eval(c);
    write(c, o, v);
  }
  Value update(Ctx& c, const Updater& f) override {
    Value o = object_->eval(c);
    Value nv = f(c, invoke(c, o));
    write(c, o, nv);
    return nv;
  }

 private:
  Value invoke(Ctx& c, const Value& o) {
    ArgBuffer buf(c, args_, byRef_, anyRef_);
    c.rt.evalSite().position = pos_;
    if (Object* obj = o.asObject()) return classes_->call(c.rt, *obj, name_, buf.args());
    auto e = makeError(eg::kNoMethod, 1004, "BASE", "No exported method", name_);
    e->args.push_back(o);
    e->canSubstitute = true;
    return c.rt.raise(e);
  }
  void write(Ctx& c, const Value& o, const Value& v) {
    c.rt.evalSite().position = pos_;
    if (Object* obj = o.asObject()) {
      classes_->assign(c.rt, *obj, name_, v);
      return;
    }
    auto e = makeError(eg::kNoVarMethod, 1005, "BASE", "No exported variable", name_);
    e->args = {o, v};
    c.rt.raise(e);
  }
  NodePtr object_;
  std::string name_;
  ClassTable* classes_;
  bool withArgs_;
  std::vector<NodePtr> args_;
  std::vector<bool> byRef_;
  bool anyRef_;
};

class Index final : public Node {
 public:
  Index(int pos, NodePtr array, NodePtr idx) : Node(pos), array_(std::move(array)), idx_(std::move(idx)) {}
  Value eval(Ctx& c) override {
    Value a = array_->eval(c);
    Value i = idx_->eval(c);
    Value* el = element(c, a, i, false);
    return el ? *el : substitute_;
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    Value a = array_->eval(c);
    Value i = idx_->eval(c);
    if (Value* el = element(c, a, i, true)) *el = v;
  }
  Value update(Ctx& c, const Updater& f) override {
    Value a = array_->eval(c);
    Value i = idx_->eval(c);
    Value* el = element(c, a, i, true);
    if (!el) return substitute_;
    Value nv = f(c, *el);
    // The updater may have resized the array: find the element again.
    if (Value* again = element(c, a, i, true)) *again = nv;
    return nv;
  }

 private:
  // The element, or null after an error whose handler gave a substitute
  // (kept in substitute_).
  Value* element(Ctx& c, const Value& a, const Value& i, bool forWrite) {
    ArrayData* arr = a.asArray();
    if (!arr || !i.isNumber()) {
      substitute_ = argumentError(c, forWrite ? 1069 : 1068, a, i);
      return nullptr;
    }
    double n = i.asNumber();
    if (!(n >= 1 && n <= static_cast<double>(arr->items.size()))) {
      c.rt.evalSite().position = pos_;
      auto e = makeError(eg::kBound, forWrite ? 1133 : 1132, "BASE", "Bound error", "array access");
      e->args = {a, i};
      e->canSubstitute = !forWrite;
      substitute_ = c.rt.raise(e);
      return nullptr;
    }
    return &arr->items[static_cast<size_t>(n) - 1];
  }
  Value argumentError(Ctx& c, int sub, const Value& a, const Value& i) {
    c.rt.evalSite().position = pos_;
    return kob::argumentError(c.rt, sub, "array access", a, &i);
  }
  NodePtr array_, idx_;
  Value substitute_;
};

// ---- operators ----

class Negate final : public Node {
 public:
  Negate(int pos, NodePtr a) : Node(pos), a_(std::move(a)) {}
  Value eval(Ctx& c) override {
    Value v = a_->eval(c);
    if (v.isNumber()) return Value::number(-v.asNumber(), v.width(), v.decimals());
    c.rt.evalSite().position = pos_;
    return negateOp(c.rt, v);
  }

 private:
  NodePtr a_;
};

class UnaryPlus final : public Node {
 public:
  UnaryPlus(int pos, NodePtr a) : Node(pos), a_(std::move(a)) {}
  Value eval(Ctx& c) override {
    Value v = a_->eval(c);
    if (v.isNumber()) return v;
    c.rt.evalSite().position = pos_;
    return argumentError(c.rt, 1081, "+", v, nullptr);
  }

 private:
  NodePtr a_;
};

class Not final : public Node {
 public:
  Not(int pos, NodePtr a) : Node(pos), a_(std::move(a)) {}
  Value eval(Ctx& c) override {
    Value other;
    int t = truth(c, other);
    return t < 0 ? other : Value::logical(t);
  }
  int truth(Ctx& c, Value& other) override {
    int t = a_->truth(c, other);
    if (t >= 0) return !t;
    c.rt.evalSite().position = pos_;
    return truthOf(notOp(c.rt, other), other);
  }

 private:
  NodePtr a_;
};

class StepUpdater final : public Updater {
 public:
  StepUpdater(int delta, int pos) : delta_(delta), pos_(pos) {}
  Value operator()(Ctx& c, const Value& old) const override {
    old_ = old;
    c.rt.evalSite().position = pos_;
    return stepOp(c.rt, old, delta_);
  }
  mutable Value old_;

 private:
  int delta_, pos_;
};

class Step final : public Node {
 public:
  Step(int pos, NodePtr target, int delta, bool prefix)
      : Node(pos), target_(std::move(target)), delta_(delta), prefix_(prefix) {}
  Value eval(Ctx& c) override {
    StepUpdater u(delta_, pos_);
    Value nv = target_->update(c, u);
    return prefix_ ? nv : u.old_;
  }

 private:
  NodePtr target_;
  int delta_;
  bool prefix_;
};

constexpr bool isComparison(BinaryOp op) {
  return op == BinaryOp::EqualExact || op == BinaryOp::Equal || op == BinaryOp::NotEqual || op == BinaryOp::Less ||
         op == BinaryOp::LessEqual || op == BinaryOp::Greater || op == BinaryOp::GreaterEqual ||
         op == BinaryOp::Contains;
}

template <BinaryOp Op>
class Binary final : public Node {
 public:
  Binary(int pos, NodePtr a, NodePtr b) : Node(pos), a_(std::move(a)), b_(std::move(b)) {
    if (auto* lit = dynamic_cast<Literal*>(b_.get())) constRight_ = &lit->value();
  }
  Value eval(Ctx& c) override {
    Value x = a_->eval(c);
    if (constRight_) return compute(c, x, *constRight_);
    Value y = b_->eval(c);
    return compute(c, x, y);
  }
  int truth(Ctx& c, Value& other) override {
    if constexpr (!isComparison(Op)) {
      return Node::truth(c, other);
    } else {
      Value x = a_->eval(c);
      if (constRight_) return test(c, x, *constRight_, other);
      Value y = b_->eval(c);
      return test(c, x, y, other);
    }
  }

 private:
  Value compute(Ctx& c, const Value& x, const Value& y) {
    if constexpr (Op == BinaryOp::Add) {
      if (x.isText() && y.isText()) {
        std::string_view s = x.asText(), t = y.asText();
        if (s.size() + t.size() <= Value::kInlineText) {
          char buf[Value::kInlineText];
          std::memcpy(buf, s.data(), s.size());
          std::memcpy(buf + s.size(), t.data(), t.size());
          return Value::text(std::string_view(buf, s.size() + t.size()));
        }
      }
    } else if constexpr (isComparison(Op)) {
      int t = quickCompare(c, x, y);
      if (t >= 0) return Value::logical(t);
    }
    c.rt.evalSite().position = pos_;
    return binaryOp(c.rt, Op, x, y);
  }
  int test(Ctx& c, const Value& x, const Value& y, Value& other) {
    int t = quickCompare(c, x, y);
    if (t >= 0) return t;
    c.rt.evalSite().position = pos_;
    return truthOf(binaryOp(c.rt, Op, x, y), other);
  }
  // Texts and numbers compared here; -1 sends the rest to binaryOp.
  static int quickCompare(Ctx& c, const Value& x, const Value& y) {
    if (x.isText() && y.isText()) {
      std::string_view a = x.asText(), b = y.asText();
      if constexpr (Op == BinaryOp::EqualExact) return bytesEqual(a, b);
      else if constexpr (Op == BinaryOp::Equal) return textEquals(a, b, c.rt.settings().exact);
      else if constexpr (Op == BinaryOp::NotEqual) return !textEquals(a, b, c.rt.settings().exact);
      else if constexpr (Op == BinaryOp::Contains) return !a.empty() && b.find(a) != std::string_view::npos;
      else return -1;
    }
    if (x.isNumber() && y.isNumber()) {
      double p = x.asNumber(), q = y.asNumber();
      switch (Op) {
        case BinaryOp::EqualExact:
        case BinaryOp::Equal: return p == q;
        case BinaryOp::NotEqual: return p != q;
        case BinaryOp::Less: return p < q;
        case BinaryOp::LessEqual: return p <= q;
        case BinaryOp::Greater: return p > q;
        case BinaryOp::GreaterEqual: return p >= q;
        default: return -1;
      }
    }
    return -1;
  }
  NodePtr a_, b_;
  const Value* constRight_ = nullptr;  // the right operand when it is a literal
};

// A text compared with a constant text (riga == "L"): the constant is kept
// as bytes and only the left side is evaluated.
template <BinaryOp Op>
class CompareText final : public Node {
 public:
  CompareText(int pos, NodePtr a, std::unique_ptr<Literal> constant)
      : Node(pos), a_(std::move(a)), constant_(std::move(constant)), text_(constant_->value().textCopy()) {}
  Value eval(Ctx& c) override {
    Value other;
    int t = truth(c, other);
    return t < 0 ? other : Value::logical(t);
  }
  int truth(Ctx& c, Value& other) override {
    Value x = a_->eval(c);
    if (x.isText()) {
      std::string_view a = x.asText();
      if constexpr (Op == BinaryOp::EqualExact) return bytesEqual(a, text_);
      else if constexpr (Op == BinaryOp::Equal) return textEquals(a, text_, c.rt.settings().exact);
      else return !textEquals(a, text_, c.rt.settings().exact);
    }
    c.rt.evalSite().position = pos_;
    return truthOf(binaryOp(c.rt, Op, x, constant_->value()), other);
  }

 private:
  NodePtr a_;
  std::unique_ptr<Literal> constant_;
  std::string text_;
};

class And final : public Node {
 public:
  And(int pos, NodePtr a, NodePtr b) : Node(pos), a_(std::move(a)), b_(std::move(b)) {}
  Value eval(Ctx& c) override {
    Value other;
    int t = truth(c, other);
    return t < 0 ? other : Value::logical(t);
  }
  int truth(Ctx& c, Value& other) override {
    int t = a_->truth(c, other);
    if (t < 0) return substitute(c, other);
    if (!t) return 0;
    t = b_->truth(c, other);
    return t < 0 ? substitute(c, other) : t;
  }

 private:
  int substitute(Ctx& c, Value& other) {
    c.rt.evalSite().position = pos_;
    return truthOf(argumentError(c.rt, 1078, ".AND.", other, nullptr), other);
  }
  NodePtr a_, b_;
};

class Or final : public Node {
 public:
  Or(int pos, NodePtr a, NodePtr b) : Node(pos), a_(std::move(a)), b_(std::move(b)) {}
  Value eval(Ctx& c) override {
    Value other;
    int t = truth(c, other);
    return t < 0 ? other : Value::logical(t);
  }
  int truth(Ctx& c, Value& other) override {
    int t = a_->truth(c, other);
    if (t < 0) return substitute(c, other);
    if (t) return 1;
    t = b_->truth(c, other);
    return t < 0 ? substitute(c, other) : t;
  }

 private:
  int substitute(Ctx& c, Value& other) {
    c.rt.evalSite().position = pos_;
    return truthOf(argumentError(c.rt, 1079, ".OR.", other, nullptr), other);
  }
  NodePtr a_, b_;
};

class Conditional final : public Node {
 public:
  Conditional(int pos, NodePtr cond, NodePtr a, NodePtr b)
      : Node(pos), cond_(std::move(cond)), a_(std::move(a)), b_(std::move(b)) {}
  Value eval(Ctx& c) override {
    Value other;
    int t = cond_->truth(c, other);
    if (t < 0) {
      c.rt.evalSite().position = pos_;
      t = truthOf(argumentError(c.rt, 1066, "conditional", other, nullptr), other);
      if (t < 0) return other;
    }
    Node* n = t ? a_.get() : b_.get();
    return n ? n->eval(c) : Value();
  }

 private:
  NodePtr cond_, a_, b_;
};

class Assignment final : public Node {
 public:
  Assignment(int pos, NodePtr target, NodePtr value) : Node(pos), target_(std::move(target)), value_(std::move(value)) {}
  Value eval(Ctx& c) override {
    Value v = value_->eval(c);
    target_->assign(c, v);
    return v;
  }

 private:
  NodePtr target_, value_;
};

class CompoundUpdater final : public Updater {
 public:
  CompoundUpdater(BinaryOp op, const Value& rhs, int pos) : op_(op), rhs_(rhs), pos_(pos) {}
  Value operator()(Ctx& c, const Value& old) const override {
    c.rt.evalSite().position = pos_;
    return binaryOp(c.rt, op_, old, rhs_);
  }

 private:
  BinaryOp op_;
  const Value& rhs_;
  int pos_;
};

class CompoundAssignment final : public Node {
 public:
  CompoundAssignment(int pos, BinaryOp op, NodePtr target, NodePtr value)
      : Node(pos), op_(op), target_(std::move(target)), value_(std::move(value)) {}
  Value eval(Ctx& c) override {
    Value rhs = value_->eval(c);
    return target_->update(c, CompoundUpdater(op_, rhs, pos_));
  }

 private:
  BinaryOp op_;
  NodePtr target_, value_;
};

// ---- blocks ----

class CodeBlock final : public BlockData {
 public:
  CodeBlock(std::shared_ptr<BlockCode> code, Ref<Frame> parent, const Node& at)
      : code_(std::move(code)), owner_(code_->owner), parent_(std::move(parent)), pos_(at.pos()) {}
  Value call(Runtime& rt, std::span<const Value> args) override {
    SiteGuard site(rt, &owner_->text());
    auto frame = makeRef<Frame>();
    frame->parent = parent_;
    frame->vars.resize(static_cast<size_t>(code_->params));
    for (size_t i = 0; i < frame->vars.size() && i < args.size(); ++i) frame->vars[i] = args[i];
    Ctx c{rt, frame.get()};
    NestingGuard depth(c, *code_->body);
    return code_->body->eval(c);
  }
  std::string_view source() const override { return code_->source; }

 private:
  std::shared_ptr<BlockCode> code_;
  Ref<Expression> owner_;
  Ref<Frame> parent_;
  int pos_;
};

class Block final : public Node {
 public:
  Block(int pos, std::shared_ptr<BlockCode> code) : Node(pos), code_(std::move(code)) {}
  Value eval(Ctx& c) override {
    return Value::block(makeRef<CodeBlock>(code_, Ref<Frame>(c.frame), *this));
  }

 private:
  std::shared_ptr<BlockCode> code_;
};

// ---- macros ----

Ref<Expression> compileMacro(Ctx& c, int pos, const Value& text, std::string_view what) {
  if (!text.isText()) {
    c.rt.evalSite().position = pos;
    auto e = makeError(eg::kArg, 1065, "BASE", "Argument error", "&");
    e->args.push_back(text);
    c.rt.fail(e);
  }
  (void)what;
  return compile(c.rt, text.asText());
}

class MacroNode : public Node {
 public:
  using Node::Node;
  Value eval(Ctx& c) override {
    Ref<Expression> e = target(c);
    NestingGuard depth(c, *this);
    return e->eval(c.rt);
  }
  bool assignable() const override { return true; }
  void assign(Ctx& c, const Value& v) override {
    Ref<Expression> e = target(c);
    NestingGuard depth(c, *this);
    e->assign(c.rt, v);
  }

 protected:
  virtual Ref<Expression> target(Ctx& c) = 0;
};

class MacroVariable final : public MacroNode {
 public:
  MacroVariable(int pos, VariableName* name) : MacroNode(pos), name_(name) {}

 private:
  Ref<Expression> target(Ctx& c) override {
    Value* v = name_->visible();
    Value text = v ? *v : raise(c, noVariable(name_->name()));
    return compileMacro(c, pos_, text, name_->name());
  }
  VariableName* name_;
};

class MacroExpression final : public MacroNode {
 public:
  MacroExpression(int pos, NodePtr text) : MacroNode(pos), text_(std::move(text)) {}

 private:
  Ref<Expression> target(Ctx& c) override { return compileMacro(c, pos_, text_->eval(c), "&()"); }
  NodePtr text_;
};

bool identChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

class MacroText final : public MacroNode {
 public:
  MacroText(int pos, std::string templ) : MacroNode(pos), templ_(std::move(templ)) {}

 private:
  Ref<Expression> target(Ctx& c) override { return compileMacro(c, pos_, Value::text(expand(c)), templ_); }

  // Replaces each &name (and &name. with its dot) outside quoted texts by the
  // text of the variable.
  std::string expand(Ctx& c) {
    std::string out;
    Variables& vars = c.rt.service<Variables>();
    for (size_t i = 0; i < templ_.size();) {
      char ch = templ_[i];
      if (ch == '"' || ch == '\'') {
        size_t end = templ_.find(ch, i + 1);
        end = end == std::string::npos ? templ_.size() : end + 1;
        out.append(templ_, i, end - i);
        i = end;
        continue;
      }
      if (ch != '&' || i + 1 >= templ_.size() || !identChar(templ_[i + 1])) {
        out.push_back(ch);
        ++i;
        continue;
      }
      size_t j = i + 1;
      while (j < templ_.size() && identChar(templ_[j])) ++j;
      std::string name = templ_.substr(i + 1, j - i - 1);
      if (j < templ_.size() && templ_[j] == '.') ++j;
      Value* v = vars.find(name);
      Value text = v ? *v : raise(c, noVariable(upperName(name)));
      if (!text.isText()) {
        c.rt.evalSite().position = pos_;
        auto e = makeError(eg::kArg, 1065, "BASE", "Argument error", "&");
        e->args.push_back(text);
        c.rt.fail(e);
      }
      out.append(text.asText());
      i = j;
    }
    return out;
  }
  std::string templ_;
};

}  // namespace

int Node::truth(Ctx& c, Value& other) { return truthOf(eval(c), other); }

Value Node::raise(Ctx& c, Ref<ErrorObject> e) const {
  c.rt.evalSite().position = pos_;
  return c.rt.raise(std::move(e));
}

void Node::assign(Ctx& c, const Value&) {
  c.rt.evalSite().position = pos_;
  c.rt.fail(makeError(eg::kSyntax, 1449, "BASE", "Syntax error", "assignment"));
}

Value Node::update(Ctx& c, const Updater& f) {
  Value nv = f(c, eval(c));
  assign(c, nv);
  return nv;
}

NodePtr literal(int pos, Value v) { return std::make_unique<Literal>(pos, std::move(v)); }
NodePtr arrayLiteral(int pos, std::vector<NodePtr> items) {
  int d = maxDepth(items);
  return finish(std::make_unique<ArrayLiteral>(pos, std::move(items)), d);
}
NodePtr list(int pos, std::vector<NodePtr> items) {
  int d = maxDepth(items);
  return finish(std::make_unique<List>(pos, std::move(items)), d);
}
NodePtr local(int pos, int up, int index) { return std::make_unique<Local>(pos, up, index); }
NodePtr identifier(int pos, VariableName* name) { return std::make_unique<Identifier>(pos, name); }
NodePtr memvar(int pos, VariableName* name) { return std::make_unique<MemVar>(pos, name); }
NodePtr field(int pos, std::string alias, std::string name) {
  return std::make_unique<Field>(pos, std::move(alias), std::move(name));
}
NodePtr aliasExpr(int pos, std::string alias, NodePtr body) {
  int d = maxDepth({body.get()});
  return finish(std::make_unique<AliasExpr>(pos, std::move(alias), std::move(body)), d);
}
NodePtr dynamicAliasField(int pos, NodePtr alias, std::string name) {
  int d = maxDepth({alias.get()});
  return finish(std::make_unique<DynamicAliasField>(pos, std::move(alias), std::move(name)), d);
}
NodePtr call(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr> args,
             std::vector<bool> byRef) {
  int d = maxDepth(args);
  switch (args.size()) {
    case 0: return finish(std::make_unique<CallN<0>>(pos, fn, trace, std::move(args), std::move(byRef)), d);
    case 1: return finish(std::make_unique<CallN<1>>(pos, fn, trace, std::move(args), std::move(byRef)), d);
    case 2: return finish(std::make_unique<CallN<2>>(pos, fn, trace, std::move(args), std::move(byRef)), d);
    case 3: return finish(std::make_unique<CallN<3>>(pos, fn, trace, std::move(args), std::move(byRef)), d);
    case 4: return finish(std::make_unique<CallN<4>>(pos, fn, trace, std::move(args), std::move(byRef)), d);
    default: return finish(std::make_unique<Call>(pos, fn, trace, std::move(args), std::move(byRef)), d);
  }
}
NodePtr send(int pos, NodePtr object, std::string name, ClassTable* classes, bool withArgs,
             std::vector<NodePtr> args, std::vector<bool> byRef) {
  int d = maxDepth(args, object->depth());
  return finish(std::make_unique<Send>(pos, std::move(object), std::move(name), classes, withArgs, std::move(args),
                                       std::move(byRef)),
                d);
}
NodePtr index(int pos, NodePtr array, NodePtr idx) {
  int d = maxDepth({array.get(), idx.get()});
  return finish(std::make_unique<Index>(pos, std::move(array), std::move(idx)), d);
}
NodePtr negate(int pos, NodePtr a) {
  int d = maxDepth({a.get()});
  return finish(std::make_unique<Negate>(pos, std::move(a)), d);
}
NodePtr unaryPlus(int pos, NodePtr a) {
  int d = maxDepth({a.get()});
  return finish(std::make_unique<UnaryPlus>(pos, std::move(a)), d);
}
NodePtr logicalNot(int pos, NodePtr a) {
  int d = maxDepth({a.get()});
  return finish(std::make_unique<Not>(pos, std::move(a)), d);
}
NodePtr step(int pos, NodePtr target, int delta, bool prefix) {
  int d = maxDepth({target.get()});
  return finish(std::make_unique<Step>(pos, std::move(target), delta, prefix), d);
}

NodePtr binary(int pos, BinaryOp op, NodePtr a, NodePtr b) {
  int d = maxDepth({a.get(), b.get()});
  auto* lit = dynamic_cast<Literal*>(b.get());
  bool equality = op == BinaryOp::EqualExact || op == BinaryOp::Equal || op == BinaryOp::NotEqual;
  if (lit && lit->value().isText() && equality) {
    std::unique_ptr<Literal> constant(static_cast<Literal*>(b.release()));
    if (op == BinaryOp::EqualExact)
      return finish(std::make_unique<CompareText<BinaryOp::EqualExact>>(pos, std::move(a), std::move(constant)), d);
    if (op == BinaryOp::Equal)
      return finish(std::make_unique<CompareText<BinaryOp::Equal>>(pos, std::move(a), std::move(constant)), d);
    return finish(std::make_unique<CompareText<BinaryOp::NotEqual>>(pos, std::move(a), std::move(constant)), d);
  }
  auto make = [&]<BinaryOp Op>() -> NodePtr {
    return finish(std::make_unique<Binary<Op>>(pos, std::move(a), std::move(b)), d);
  };
  switch (op) {
    case BinaryOp::Add: return make.template operator()<BinaryOp::Add>();
    case BinaryOp::Sub: return make.template operator()<BinaryOp::Sub>();
    case BinaryOp::Mul: return make.template operator()<BinaryOp::Mul>();
    case BinaryOp::Div: return make.template operator()<BinaryOp::Div>();
    case BinaryOp::Mod: return make.template operator()<BinaryOp::Mod>();
    case BinaryOp::Pow: return make.template operator()<BinaryOp::Pow>();
    case BinaryOp::EqualExact: return make.template operator()<BinaryOp::EqualExact>();
    case BinaryOp::Equal: return make.template operator()<BinaryOp::Equal>();
    case BinaryOp::NotEqual: return make.template operator()<BinaryOp::NotEqual>();
    case BinaryOp::Less: return make.template operator()<BinaryOp::Less>();
    case BinaryOp::LessEqual: return make.template operator()<BinaryOp::LessEqual>();
    case BinaryOp::Greater: return make.template operator()<BinaryOp::Greater>();
    case BinaryOp::GreaterEqual: return make.template operator()<BinaryOp::GreaterEqual>();
    case BinaryOp::Contains: return make.template operator()<BinaryOp::Contains>();
  }
  return nullptr;
}

NodePtr logicalAnd(int pos, NodePtr a, NodePtr b) {
  int d = maxDepth({a.get(), b.get()});
  return finish(std::make_unique<And>(pos, std::move(a), std::move(b)), d);
}
NodePtr logicalOr(int pos, NodePtr a, NodePtr b) {
  int d = maxDepth({a.get(), b.get()});
  return finish(std::make_unique<Or>(pos, std::move(a), std::move(b)), d);
}
NodePtr conditional(int pos, NodePtr cond, NodePtr a, NodePtr b) {
  int d = maxDepth({cond.get(), a.get(), b.get()});
  return finish(std::make_unique<Conditional>(pos, std::move(cond), std::move(a), std::move(b)), d);
}
NodePtr assignment(int pos, NodePtr target, NodePtr value) {
  int d = maxDepth({target.get(), value.get()});
  return finish(std::make_unique<Assignment>(pos, std::move(target), std::move(value)), d);
}
NodePtr compoundAssignment(int pos, BinaryOp op, NodePtr target, NodePtr value) {
  int d = maxDepth({target.get(), value.get()});
  return finish(std::make_unique<CompoundAssignment>(pos, op, std::move(target), std::move(value)), d);
}
NodePtr block(int pos, std::shared_ptr<BlockCode> code) {
  int d = code->body->depth() + 1;
  return finish(std::make_unique<Block>(pos, std::move(code)), d);
}
NodePtr macroVariable(int pos, VariableName* name) { return std::make_unique<MacroVariable>(pos, name); }
NodePtr macroExpression(int pos, NodePtr text) {
  int d = maxDepth({text.get()});
  return finish(std::make_unique<MacroExpression>(pos, std::move(text)), d);
}
NodePtr macroText(int pos, std::string templ) { return std::make_unique<MacroText>(pos, std::move(templ)); }

}  // namespace kob::expr
