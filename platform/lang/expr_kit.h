// Helpers shared by the files of evaluation nodes (internal to the compiler):
// the guard of the nesting depth, common errors, text equality, and the
// literal node that other nodes look for.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/expr_nodes.h"
#include "platform/lang/operators.h"

namespace kob::expr {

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

inline Ref<ErrorObject> noVariable(std::string_view name) {
  auto e = makeError(eg::kNoVar, 1003, "BASE", "Variable does not exist", std::string(name));
  e->canSubstitute = true;
  return e;
}

// Byte equality, without a library call for the short texts of keys and
// codes.
[[gnu::always_inline]] inline bool bytesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), a.size()) == 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The "=" of texts (see textEqual), with the common case inline.
[[gnu::always_inline]] inline bool textEquals(std::string_view a, std::string_view b, bool exact) {
  if (exact) return textEqual(a, b, true);
  return b.size() <= a.size() && bytesEqual(a.substr(0, b.size()), b);
}

// A logical from a value a handler substituted: 1/0, or -1 with it in `other`.
inline int truthOf(Value v, Value& other) {
  if (v.isLogical()) return v.asLogical();
  other = std::move(v);
  return -1;
}

inline int maxDepth(std::initializer_list<const Node*> nodes) {
  int d = 0;
  for (const Node* n : nodes)
    if (n) d = std::max(d, n->depth());
  return d + 1;
}

inline int maxDepth(const std::vector<NodePtr>& nodes, int extra = 0) {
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

class Literal final : public Node {
 public:
  Literal(int pos, Value v) : Node(pos), v_(std::move(v)) {}
  Value eval(Ctx&) override { return v_; }
  const Value& value() const { return v_; }

 private:
  Value v_;
};

// True for values that hold a reference (long text, array, block, object):
// only those need their destructor run. Numbers, dates, logicals, nil and
// short texts are plain bytes inside the Value.
[[gnu::always_inline]] inline bool ownsHeap(const Value& v) { return v.ownsMemory(); }

// The value a truth() leaves when its operand is not logical: mostly left
// nil, so destroyed only when it holds something.
class SpareValue {
 public:
  SpareValue() { new (raw_) Value(); }
  ~SpareValue() {
    if (ownsHeap(value())) value().~Value();
  }
  SpareValue(const SpareValue&) = delete;
  SpareValue& operator=(const SpareValue&) = delete;
  Value& value() { return *std::launder(reinterpret_cast<Value*>(raw_)); }

 private:
  alignas(Value) unsigned char raw_[sizeof(Value)];
};

// The two logical values, made once when the node is built: a node returns
// one by copying its bytes, without a call per evaluation.
class LogicalResults {
 public:
  LogicalResults() : of_{Value::logical(false), Value::logical(true)} {}
  [[gnu::always_inline]] Value operator()(bool t) const {
    Value v;
    std::memcpy(static_cast<void*>(&v), static_cast<const void*>(&of_[t ? 1 : 0]), sizeof(Value));
    return v;
  }

 private:
  Value of_[2];
};

// The literal value of a node when it is plain bytes, else null.
inline const Value* plainLiteral(const Node* n) {
  auto* lit = dynamic_cast<const Literal*>(n);
  return lit && !ownsHeap(lit->value()) ? &lit->value() : nullptr;
}

}  // namespace kob::expr
