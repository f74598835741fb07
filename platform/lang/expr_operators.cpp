// Evaluation nodes for operators: unary, binary with fast paths for texts and
// numbers, short-circuit .AND./.OR., iif, assignments and ++/--.
#include <cstdint>
#include <new>

#include "platform/lang/expr_fields.h"
#include "platform/lang/expr_kit.h"

namespace kob::expr {

namespace {

// Builds and evaluates the nodes for operator expressions. Most nodes evaluate their children
// through eval or truth and try an inline case for plain numbers or texts. Otherwise they record
// their source position in the runtime's evalSite and hand the operands to the general runtime
// operations (negateOp, binaryOp, stepOp, argumentError). truth gives 0 or 1 for a logical result;
// a negative result leaves the non-logical value in `other`, which eval then returns as is. The
// factory functions at the end compute each new node's depth from its children and pass it to
// finish.
class Negate final : public Node {
 public:
  Negate(int pos, NodePtr a) : Node(pos), a_(std::move(a)) {}
  Value eval(Ctx& c) override {
    Value v = a_->eval(c);
    // A number is negated here and keeps its width and decimals, so -x formats like x. Any other
    // type goes to negateOp, with the position recorded first so that an error it raises points at
    // this operator.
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
    // Only numbers pass through unchanged. Anything else raises argument error 1081 for "+", and
    // whatever the error's handler returns becomes the result.
    return argumentError(c.rt, 1081, "+", v, nullptr);
  }

 private:
  NodePtr a_;
};

class Not final : public Node {
 public:
  Not(int pos, NodePtr a) : Node(pos), a_(std::move(a)) {}
  Value eval(Ctx& c) override {
    // The spare slot receives the operand when it is not logical; in that case notOp's result, not
    // a logical, is what eval returns.
    SpareValue other;
    int t = truth(c, other.value());
    return t < 0 ? std::move(other.value()) : logical_(t);
  }
  int truth(Ctx& c, Value& other) override {
    // A logical operand is inverted directly (1 gives 0). Otherwise `other` holds the operand,
    // notOp runs on it, and truthOf classifies that result, storing it back into `other` when it
    // is still not logical.
    int t = a_->truth(c, other);
    if (t >= 0) return !t;
    c.rt.evalSite().position = pos_;
    return truthOf(notOp(c.rt, other), other);
  }

 private:
  NodePtr a_;
  LogicalResults logical_;
};

// The target's update calls this on its current value. It keeps that value in old_ so that a
// postfix step can return it after update has stored the new one; old_ is mutable because
// operator() is const.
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
    // Prefix ++x yields the value that update returns, while postfix x++ yields the value the
    // updater saw before the step.
    return prefix_ ? nv : u.old_;
  }

 private:
  NodePtr target_;
  int delta_;
  bool prefix_;
};

// These are the operators whose result is logical, which lets Binary answer truth directly and use
// quickCompare. It is constexpr so that `if constexpr` can select on it.
constexpr bool isComparison(BinaryOp op) {
  return op == BinaryOp::EqualExact || op == BinaryOp::Equal || op == BinaryOp::NotEqual || op == BinaryOp::Less ||
         op == BinaryOp::LessEqual || op == BinaryOp::Greater || op == BinaryOp::GreaterEqual ||
         op == BinaryOp::Contains;
}

// There is one class per operator, so every branch on Op is settled at compile time; binary()
// picks the instantiation.
template <BinaryOp Op>
class Binary final : public Node {
 public:
  Binary(int pos, NodePtr a, NodePtr b) : Node(pos), a_(std::move(a)), b_(std::move(b)) {
    // A literal right operand is read through this pointer on each evaluation instead of being
    // evaluated. The pointer stays valid because b_ owns the literal for the node's lifetime.
    if (auto* lit = dynamic_cast<Literal*>(b_.get())) constRight_ = &lit->value();
  }
  Value eval(Ctx& c) override {
    Value x = operand(*a_, c);
    if (constRight_) return compute(c, x, *constRight_);
    Value y = operand(*b_, c);
    return compute(c, x, y);
  }
  int truth(Ctx& c, Value& other) override {
    // Arithmetic operators use the base truth. Comparisons return 0 or 1 directly when
    // quickCompare decides, with no logical Value built.
    if constexpr (!isComparison(Op)) {
      return Node::truth(c, other);
    } else {
      Value x = operand(*a_, c);
      if (constRight_) return test(c, x, *constRight_, other);
      Value y = operand(*b_, c);
      return test(c, x, y, other);
    }
  }

 private:
  Value compute(Ctx& c, const Value& x, const Value& y) {
    if constexpr (Op == BinaryOp::Add) {
      if (x.isText() && y.isText()) {
        std::string_view s = x.textView(), t = y.textView();
        // Two texts are joined in a stack buffer when their total fits Value's inline capacity;
        // because buf holds exactly kInlineText bytes, this check also bounds both copies. Longer
        // texts fall through to binaryOp.
        if (s.size() + t.size() <= Value::kInlineText) {
          char buf[Value::kInlineText];
          std::memcpy(buf, s.data(), s.size());
          std::memcpy(buf + s.size(), t.data(), t.size());
          return Value::text(std::string_view(buf, s.size() + t.size()));
        }
      }
    } else if constexpr (isComparison(Op)) {
      // A -1 from quickCompare means undecided, so the operation falls through to binaryOp.
      int t = quickCompare(c, x, y);
      if (t >= 0) return logical_(t);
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
    // EqualExact compares bytes, while = and != use textEquals under the runtime's exact setting.
    // For $ the left text is searched for inside the right: "b" $ "abc" gives 1, and an empty left
    // side always gives 0. Ordering comparisons of texts return -1 so that binaryOp applies the
    // runtime's rules.
    if (x.isText() && y.isText()) {
      std::string_view a = x.textView(), b = y.textView();
      if constexpr (Op == BinaryOp::EqualExact) return bytesEqual(a, b);
      else if constexpr (Op == BinaryOp::Equal) return textEquals(a, b, c.rt.settings().exact);
      else if constexpr (Op == BinaryOp::NotEqual) return !textEquals(a, b, c.rt.settings().exact);
      else if constexpr (Op == BinaryOp::Contains) return !a.empty() && b.find(a) != std::string_view::npos;
      else return -1;
    }
    if (x.isNumber() && y.isNumber()) {
      // Numbers compare as doubles, so == and = behave the same here. $ and the arithmetic
      // operators return -1.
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
    // Mixed types and any other kinds of value are left to binaryOp.
    return -1;
  }
  NodePtr a_, b_;
  const Value* constRight_ = nullptr;  // the right operand when it is a literal
  LogicalResults logical_;
};

// An operand read for a test: destroyed only when it holds a reference (a
// short text holds none).
class TestedValue {
 public:
  // The Value is built in raw bytes with placement new so that the destructor can skip ~Value when
  // ownsHeap reports nothing to release.
  [[gnu::always_inline]] TestedValue(Node& n, Ctx& c) { new (raw_) Value(operand(n, c)); }
  [[gnu::always_inline]] ~TestedValue() {
    if (ownsHeap(value())) value().~Value();
  }
  // Copying is removed because two copies would share the same bytes and destroy a heap reference
  // twice.
  TestedValue(const TestedValue&) = delete;
  TestedValue& operator=(const TestedValue&) = delete;
  // std::launder is needed because the Value was created by placement new inside a byte array.
  Value& value() { return *std::launder(reinterpret_cast<Value*>(raw_)); }
  [[gnu::always_inline]] std::string_view text() { return value().textView(); }

 private:
  alignas(Value) unsigned char raw_[sizeof(Value)];
};

// A text compared with a constant text (riga == "L"): the constant is kept
// as bytes and only the left side is evaluated. Op is ==, = or !=.
class TextTest final : public Node {
 public:
  // The constant's bytes are copied once into text_, and a one-byte constant is also kept as its
  // unsigned code; a constant of any other length gets -1.
  TextTest(int pos, BinaryOp op, NodePtr a, std::unique_ptr<Literal> constant)
      : Node(pos, NodeKind::TextTest),
        op_(op),
        a_(std::move(a)),
        constant_(std::move(constant)),
        text_(constant_->value().textCopy()),
        oneByte_(text_.size() == 1 ? static_cast<unsigned char>(text_[0]) : -1) {}
  Value eval(Ctx& c) override {
    SpareValue other;
    int t = test(c, other.value());
    return t < 0 ? std::move(other.value()) : logical_(t);
  }
  // test is public and always_inline so that Logical can call it directly on a side whose kind is
  // TextTest.
  int truth(Ctx& c, Value& other) override { return test(c, other); }
  [[gnu::always_inline]] int test(Ctx& c, Value& other) {
    TestedValue x(*a_, c);
    if (x.value().isText()) {
      std::string_view a = x.text();
      if (op_ == BinaryOp::EqualExact) {
        // For == with a one-byte constant, only a size check and a single byte compare are needed.
        if (oneByte_ >= 0) return a.size() == 1 && static_cast<unsigned char>(a[0]) == oneByte_;
        return bytesEqual(a, text_);
      }
      // = and != depend on the runtime's exact setting, so they can disagree with ==; != is simply
      // the negation of =.
      bool equal = textEquals(a, text_, c.rt.settings().exact);
      return op_ == BinaryOp::Equal ? equal : !equal;
    }
    // A left side that is not a text is compared with the original literal Value, not with text_.
    return compareOther(c, x.value(), other);
  }

 private:
  // The comparison of a left side that is not a text, by the general rules.
  int compareOther(Ctx& c, const Value& x, Value& out) {
    c.rt.evalSite().position = pos_;
    return truthOf(binaryOp(c.rt, op_, x, constant_->value()), out);
  }
  BinaryOp op_;
  NodePtr a_;
  std::unique_ptr<Literal> constant_;
  std::string text_;
  int oneByte_;  // the constant when it is one byte (codes, flags), else -1
  LogicalResults logical_;
};

// .AND. (kOr false) and .OR. (kOr true), short-circuit: the right side runs
// only when the left one does not decide. A side that is not logical raises
// the argument error, whose handler may substitute a logical value. Sides
// that are text tests, and one level of .AND./.OR. below, run inline instead
// of through virtual calls.
template <bool kOr>
class Logical final : public Node {
 public:
  // The kind tag lets side() recognise nested .AND./.OR. nodes without dynamic_cast.
  static constexpr NodeKind kKind = kOr ? NodeKind::Or : NodeKind::And;
  Logical(int pos, NodePtr a, NodePtr b) : Node(pos, kKind), a_(std::move(a)), b_(std::move(b)) {}
  Value eval(Ctx& c) override {
    SpareValue other;
    // sides<1> inlines one nested level of .AND./.OR.; deeper levels go through virtual truth
    // calls.
    int t = sides<1>(c, other.value());
    return t < 0 ? std::move(other.value()) : logical_(t);
  }
  int truth(Ctx& c, Value& other) override { return sides<1>(c, other); }

  template <int kInline>
  [[gnu::always_inline]] int sides(Ctx& c, Value& other) {
    int t = side<kInline>(*a_, c, other);
    if (t < 0) return substitute(c, other);
    // The left side decides the result when it is 1 for .OR. or 0 for .AND., and the right side is
    // then never evaluated. Otherwise the right side's truth is the result.
    if (kOr ? t != 0 : t == 0) return kOr ? 1 : 0;
    t = side<kInline>(*b_, c, other);
    return t < 0 ? substitute(c, other) : t;
  }

 private:
  template <int kInline>
  [[gnu::always_inline]] static int side(Node& n, Ctx& c, Value& other) {
    // The static_cast relies on every node tagged TextTest, And or Or being of that class.
    if (n.kind() == NodeKind::TextTest) return static_cast<TextTest&>(n).test(c, other);
    // kInline counts the inline levels still allowed. At 0, nested logicals use their virtual
    // truth, which also ends the template recursion.
    if constexpr (kInline > 0) {
      if (n.kind() == NodeKind::And) return static_cast<Logical<false>&>(n).template sides<kInline - 1>(c, other);
      if (n.kind() == NodeKind::Or) return static_cast<Logical<true>&>(n).template sides<kInline - 1>(c, other);
    }
    return n.truth(c, other);
  }
  int substitute(Ctx& c, Value& other) {
    c.rt.evalSite().position = pos_;
    // Error 1079 is raised for .OR. and 1078 for .AND. The handler's value replaces `other`, and
    // truthOf classifies it again.
    return truthOf(argumentError(c.rt, kOr ? 1079 : 1078, kOr ? ".OR." : ".AND.", other, nullptr), other);
  }
  NodePtr a_, b_;
  LogicalResults logical_;
};

class Conditional final : public Node {
 public:
  Conditional(int pos, NodePtr cond, NodePtr a, NodePtr b)
      : Node(pos), cond_(std::move(cond)), a_(std::move(a)), b_(std::move(b)) {}
  Value eval(Ctx& c) override {
    SpareValue spare;
    Value& other = spare.value();
    int t = cond_->truth(c, other);
    if (t < 0) {
      c.rt.evalSite().position = pos_;
      // A condition that is not logical raises error 1066. If the handler's value is still not
      // logical, that value is the result.
      t = truthOf(argumentError(c.rt, 1066, "conditional", other, nullptr), other);
      if (t < 0) return std::move(other);
    }
    Node* n = t ? a_.get() : b_.get();
    // A branch can be null, for example from iif(c, , x) with an empty argument; choosing it
    // yields an empty Value.
    return n ? n->eval(c) : Value();
  }

 private:
  NodePtr cond_, a_, b_;
};

class Assignment final : public Node {
 public:
  Assignment(int pos, NodePtr target, NodePtr value) : Node(pos), target_(std::move(target)), value_(std::move(value)) {}
  Value eval(Ctx& c) override {
    // The value is evaluated before the target is assigned, and it is returned so that chained
    // assignments work: in a := b := 1 both receive 1.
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
  // This is a reference to the rhs local in CompoundAssignment::eval. It is valid only while that
  // call runs, and update uses it only within that call.
  const Value& rhs_;
  int pos_;
};

class CompoundAssignment final : public Node {
 public:
  CompoundAssignment(int pos, BinaryOp op, NodePtr target, NodePtr value)
      : Node(pos), op_(op), target_(std::move(target)), value_(std::move(value)) {}
  Value eval(Ctx& c) override {
    // The right side runs before the target's old value is read: in x += f(), f runs first, and
    // any change it makes to x is seen by the update.
    Value rhs = value_->eval(c);
    return target_->update(c, CompoundUpdater(op_, rhs, pos_));
  }

 private:
  BinaryOp op_;
  NodePtr target_, value_;
};

}  // namespace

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

// An equality (==, =, !=) with a text literal on the right becomes a TextTest, as in riga = "L";
// every other case becomes a Binary<Op>.
NodePtr binary(int pos, BinaryOp op, NodePtr a, NodePtr b) {
  int d = maxDepth({a.get(), b.get()});
  auto* lit = dynamic_cast<Literal*>(b.get());
  bool equality = op == BinaryOp::EqualExact || op == BinaryOp::Equal || op == BinaryOp::NotEqual;
  if (lit && lit->value().isText() && equality) {
    // The literal is moved out of b and owned again as a Literal; the static_cast matches the type
    // that dynamic_cast has just confirmed.
    std::unique_ptr<Literal> constant(static_cast<Literal*>(b.release()));
    return finish(std::make_unique<TextTest>(pos, op, std::move(a), std::move(constant)), d);
  }
  // The templated lambda builds the matching Binary<Op>. a and b are moved only in the one branch
  // that runs.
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
  // An operator not listed in the switch yields no node.
  return nullptr;
}

NodePtr logicalAnd(int pos, NodePtr a, NodePtr b) {
  int d = maxDepth({a.get(), b.get()});
  return finish(std::make_unique<Logical<false>>(pos, std::move(a), std::move(b)), d);
}
NodePtr logicalOr(int pos, NodePtr a, NodePtr b) {
  int d = maxDepth({a.get(), b.get()});
  return finish(std::make_unique<Logical<true>>(pos, std::move(a), std::move(b)), d);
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

}  // namespace kob::expr
