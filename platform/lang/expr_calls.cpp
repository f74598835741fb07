// Evaluation nodes for calls by name (with by-reference arguments), sends to
// objects and array subscripts.
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/lang/call_trace.h"
#include "platform/lang/classes.h"
#include "platform/lang/expr_fields.h"
#include "platform/lang/expr_kit.h"

namespace kob::expr {

namespace {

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
      values_[i] = operand(*nodes[i], c);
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

// Which arguments of a call are evaluated: bit i set for argument i when it
// is neither a plain literal nor omitted. The others are plain bytes made
// when the call is compiled.
inline unsigned evaluatedMask(const std::vector<NodePtr>& args) {
  unsigned mask = 0;
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] && !plainLiteral(args[i].get())) mask |= 1u << i;
  return mask;
}

// The arguments of a call of N arguments, none by reference, as compiled: an
// image of the argument array with the plain literals in place and nil for
// the rest, and the nodes of the arguments to evaluate (those of kEvaluated)
// by position.
template <size_t N, unsigned kEvaluated>
struct CallShape {
  static constexpr size_t kSize = N ? N : 1;
  static constexpr bool evaluated(size_t i) { return (kEvaluated >> i) & 1u; }
  alignas(Value) unsigned char image[kSize * sizeof(Value)];
  Node* node[kSize] = {};

  explicit CallShape(const std::vector<NodePtr>& args) {
    const Value nil;
    for (size_t i = 0; i < N; ++i) {
      const Value* plain = evaluated(i) ? nullptr : plainLiteral(args[i].get());
      std::memcpy(image + i * sizeof(Value), static_cast<const void*>(plain ? plain : &nil), sizeof(Value));
      if (evaluated(i)) node[i] = args[i].get();
    }
  }
};

// The arguments of one call of N arguments, built in place: every slot made
// from the image as bytes (a valid plain value from the start), then fill()
// writes the evaluated arguments over theirs. Destroyed when the call ends
// or unwinds, also from within fill(). Only the evaluated slots may hold a
// reference, unless the called function assigned an argument: then any slot
// may.
template <size_t N, unsigned kEvaluated>
class ArgFrame {
  using Shape = CallShape<N, kEvaluated>;

 public:
  explicit ArgFrame(const Shape& shape) : args_(at(0), nullptr, static_cast<int>(N)) {
    std::memcpy(raw_, shape.image, sizeof raw_);
  }
  ~ArgFrame() {
    if (args_.assigned()) [[unlikely]] {
      releaseAll();
      return;
    }
    for (size_t i = 0; i < N; ++i)
      if (Shape::evaluated(i) && ownsHeap(*at(i))) at(i)->~Value();
  }
  ArgFrame(const ArgFrame&) = delete;
  ArgFrame& operator=(const ArgFrame&) = delete;
  // The slots written here hold nil: made over, not assigned.
  [[gnu::always_inline]] void fill(Ctx& c, const Shape& shape) {
    for (size_t i = 0; i < N; ++i)
      if (Shape::evaluated(i)) new (at(i)) Value(operand(*shape.node[i], c));
  }
  Args& args() { return args_; }

 private:
  [[gnu::noinline]] void releaseAll() {
    for (size_t i = 0; i < N; ++i)
      if (ownsHeap(*at(i))) at(i)->~Value();
  }
  Value* at(size_t i) { return reinterpret_cast<Value*>(raw_) + i; }
  Args args_;
  alignas(Value) unsigned char raw_[Shape::kSize * sizeof(Value)];
};

// The argument slots a call node keeps for its calls that are not nested:
// the literals stay in place from one call to the next, a call writes the
// evaluated arguments over their slots and, when it ends or unwinds, releases
// what they hold. After a called function assigned an argument the slots are
// made again from the image.
template <size_t N, unsigned kEvaluated>
class KeptArgs {
  using Shape = CallShape<N, kEvaluated>;

 public:
  explicit KeptArgs(const Shape& shape) : shape_(shape), args_(at(0), nullptr, static_cast<int>(N)) {
    std::memcpy(raw_, shape.image, sizeof raw_);
  }
  // Between calls the slots hold plain values only.
  ~KeptArgs() = default;
  KeptArgs(const KeptArgs&) = delete;
  KeptArgs& operator=(const KeptArgs&) = delete;

  // True while a call uses the slots: a call of the same node further in
  // (an argument or the function running it again) needs slots of its own.
  bool busy() const { return busy_; }
  Args& args() { return args_; }

  // The slots used by one call for the life of the scope.
  class Use {
   public:
    explicit Use(KeptArgs& kept) : kept_(kept) { kept_.busy_ = true; }
    ~Use() { kept_.release(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    // The slots written here hold plain values: made over, not assigned.
    [[gnu::always_inline]] void fill(Ctx& c) {
      for (size_t i = 0; i < N; ++i)
        if (Shape::evaluated(i)) new (kept_.at(i)) Value(operand(*kept_.shape_.node[i], c));
    }

   private:
    KeptArgs& kept_;
  };

 private:
  void release() {
    if (args_.assigned()) [[unlikely]] {
      remake();
    } else {
      for (size_t i = 0; i < N; ++i)
        if (Shape::evaluated(i) && ownsHeap(*at(i))) {
          at(i)->~Value();
          new (at(i)) Value();
        }
    }
    busy_ = false;
  }
  [[gnu::noinline]] void remake() {
    for (size_t i = 0; i < N; ++i)
      if (ownsHeap(*at(i))) at(i)->~Value();
    std::memcpy(raw_, shape_.image, sizeof raw_);
    args_ = Args(at(0), nullptr, static_cast<int>(N));
  }
  Value* at(size_t i) { return reinterpret_cast<Value*>(raw_) + i; }
  const Shape& shape_;
  Args args_;
  bool busy_ = false;
  alignas(Value) unsigned char raw_[Shape::kSize * sizeof(Value)];
};

// A call of N arguments, none by reference, of which those in kEvaluated are
// evaluated. A call uses the argument slots and the trace frame the node
// keeps; a call of the same node while one runs makes its own.
template <size_t N, unsigned kEvaluated>
class CallN final : public Node {
 public:
  CallN(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr> args)
      : Node(pos), fn_(fn), name_(fn->name), trace_(trace), shape_(args), args_(std::move(args)) {}
  Value eval(Ctx& c) override {
    if (keptArgs_.busy()) [[unlikely]]
      return evalNested(c);
    typename KeptArgs<N, kEvaluated>::Use use(keptArgs_);
    use.fill(c);
    c.rt.evalSite().position = pos_;
    KeptCallFrame::Shown shown(keptFrame_, &keptArgs_.args());
    return fn_->fn(c.rt, keptArgs_.args());
  }

 private:
  [[gnu::noinline]] Value evalNested(Ctx& c) {
    ArgFrame<N, kEvaluated> frame(shape_);
    frame.fill(c, shape_);
    Args& args = frame.args();
    c.rt.evalSite().position = pos_;
    CallFrame shown(*trace_, name_, &args);
    return fn_->fn(c.rt, args);
  }
  const FunctionRegistry::Entry* fn_;
  std::string_view name_;  // of the entry, which keeps it
  CallTrace* trace_;
  CallShape<N, kEvaluated> shape_;
  KeptCallFrame keptFrame_{*trace_, name_};
  KeptArgs<N, kEvaluated> keptArgs_{shape_};
  std::vector<NodePtr> args_;  // owns the nodes of shape_
};

template <size_t N, unsigned kEvaluated>
NodePtr makeCallN(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr>& args) {
  return std::make_unique<CallN<N, kEvaluated>>(pos, fn, trace, std::move(args));
}

// The call node of N arguments for the mask of its evaluated ones.
template <size_t N, unsigned... kMasks>
NodePtr callOf(unsigned mask, std::integer_sequence<unsigned, kMasks...>, int pos, const FunctionRegistry::Entry* fn,
               CallTrace* trace, std::vector<NodePtr>& args) {
  using Make = NodePtr (*)(int, const FunctionRegistry::Entry*, CallTrace*, std::vector<NodePtr>&);
  static constexpr Make kMakers[] = {&makeCallN<N, kMasks>...};
  return kMakers[mask](pos, fn, trace, args);
}

template <size_t N>
NodePtr callOf(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr>& args) {
  return callOf<N>(evaluatedMask(args), std::make_integer_sequence<unsigned, 1u << N>(), pos, fn, trace, args);
}

// Any other call: more arguments, or some by reference.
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

}  // namespace

NodePtr call(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr> args,
             std::vector<bool> byRef) {
  int d = maxDepth(args);
  if (!anyOf(byRef)) {
    switch (args.size()) {
      case 0: return finish(callOf<0>(pos, fn, trace, args), d);
      case 1: return finish(callOf<1>(pos, fn, trace, args), d);
      case 2: return finish(callOf<2>(pos, fn, trace, args), d);
      case 3: return finish(callOf<3>(pos, fn, trace, args), d);
      case 4: return finish(callOf<4>(pos, fn, trace, args), d);
      default: break;
    }
  }
  return finish(std::make_unique<Call>(pos, fn, trace, std::move(args), std::move(byRef)), d);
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

}  // namespace kob::expr
