// Evaluation nodes: the node base, literals and lists.
#include "platform/lang/expr_kit.h"

namespace kob::expr {

namespace {

class ArrayLiteral final : public Node {
 public:
  ArrayLiteral(int pos, std::vector<NodePtr> items) : Node(pos), items_(std::move(items)) {}
  Value eval(Ctx& c) override {
    std::vector<Value> out;
    out.reserve(items_.size());
    // A null item gives a nil element.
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
    // Evaluates every item in order and returns the last; items must not be empty.
    for (size_t i = 0; i + 1 < items_.size(); ++i) items_[i]->eval(c);
    return items_.back()->eval(c);
  }
  // Assignable only as a single parenthesized target, as in (x) := 1.
  bool assignable() const override { return items_.size() == 1 && items_[0]->assignable(); }
  void assign(Ctx& c, const Value& v) override { items_[0]->assign(c, v); }
  Value update(Ctx& c, const Updater& f) override { return items_[0]->update(c, f); }

 private:
  std::vector<NodePtr> items_;
};

}  // namespace

int Node::truth(Ctx& c, Value& other) { return truthOf(eval(c), other); }

Value Node::raise(Ctx& c, Ref<ErrorObject> e) const {
  c.rt.evalSite().position = pos_;
  return c.rt.raise(std::move(e));
}

// The default for nodes that cannot be written: fails with syntax error 1449 at this node.
void Node::assign(Ctx& c, const Value&) {
  c.rt.evalSite().position = pos_;
  c.rt.fail(makeError(eg::kSyntax, 1449, "BASE", "Syntax error", "assignment"));
}

// The default evaluates the whole target, then assigns it again, so its parts run twice; targets
// with parts override this.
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

}  // namespace kob::expr
