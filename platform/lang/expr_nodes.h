// The evaluation nodes of compiled expressions (internal to the compiler): the
// node interface, block frames and the factories the parser builds trees with.
//
// A node evaluates itself against a context (the Runtime and the frame of the
// block running, if any). Assignable nodes also write and update in place.
// The nodes live in expr_nodes.cpp (base, literals, lists), expr_names.cpp,
// expr_calls.cpp, expr_operators.cpp and expr_blocks.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/operators.h"
#include "platform/lang/runtime.h"

namespace kob {
class Expression;
class VariableName;
class ClassTable;
class CallTrace;
}  // namespace kob

namespace kob::expr {

// The parameters of one running block; nested blocks keep their parent alive.
struct Frame : RefCounted {
  Ref<Frame> parent;
  std::vector<Value> vars;
};

// One evaluation: the Runtime and the frame of the block running.
struct Ctx {
  Runtime& rt;
  Frame* frame;
};

// Computes the new value of an assignable target from its old one.
class Updater {
 public:
  virtual Value operator()(Ctx& c, const Value& old) const = 0;

 protected:
  ~Updater() = default;
};

// What a node is, for the nodes that reach their operands without a virtual
// call in the common cases: a bare name (Identifier, expr_fields.h), a text
// compared with a constant text, .AND., .OR. (expr_operators.cpp), anything
// else.
enum class NodeKind : uint8_t { Other, Name, TextTest, And, Or };

class Node {
 public:
  explicit Node(int pos, NodeKind kind = NodeKind::Other) : pos_(pos), kind_(kind) {}
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  virtual Value eval(Ctx& c) = 0;
  virtual bool assignable() const { return false; }
  // Writes the target (only when assignable()).
  virtual void assign(Ctx& c, const Value& v);
  // Reads the target, computes the new value and writes it back, evaluating
  // the parts of the target (array, index, object) once; returns the new value.
  virtual Value update(Ctx& c, const Updater& f);
  // The stable slot of a variable, for by-reference arguments; null otherwise.
  virtual Value* slot(Ctx&) { return nullptr; }
  // The value as a logical: 1 or 0; -1 when it is not logical, with the
  // value left in `other`.
  virtual int truth(Ctx& c, Value& other);

  int pos() const { return pos_; }
  NodeKind kind() const { return kind_; }
  int depth() const { return depth_; }
  void setDepth(int d) { depth_ = d; }

 protected:
  // Raises at this node's position.
  Value raise(Ctx& c, Ref<ErrorObject> e) const;
  int pos_;
  NodeKind kind_;
  int depth_ = 1;
};

using NodePtr = std::unique_ptr<Node>;

// The compiled part of a block literal, shared by every block it makes.
struct BlockCode {
  int params = 0;
  NodePtr body;
  std::string source;
  Expression* owner = nullptr;  // set once the whole expression exists
};

// What the parser needs of the runtime to build nodes.
struct Services {
  Runtime* rt;
  ClassTable* classes;
};

NodePtr literal(int pos, Value v);
NodePtr arrayLiteral(int pos, std::vector<NodePtr> items);
NodePtr list(int pos, std::vector<NodePtr> items);
NodePtr local(int pos, int up, int index);
// A bare name: the field of the current area, else the variable.
NodePtr identifier(int pos, VariableName* name);
NodePtr memvar(int pos, VariableName* name);
NodePtr field(int pos, std::string alias, std::string name);  // alias "" = current area
NodePtr aliasExpr(int pos, std::string alias, NodePtr body);
NodePtr dynamicAliasField(int pos, NodePtr alias, std::string name);
// A call by name; while it runs it shows in `trace` with its arguments.
NodePtr call(int pos, const FunctionRegistry::Entry* fn, CallTrace* trace, std::vector<NodePtr> args,
             std::vector<bool> byRef);
NodePtr send(int pos, NodePtr object, std::string name, ClassTable* classes, bool withArgs,
             std::vector<NodePtr> args, std::vector<bool> byRef);
NodePtr index(int pos, NodePtr array, NodePtr idx);
NodePtr negate(int pos, NodePtr a);
NodePtr unaryPlus(int pos, NodePtr a);
NodePtr logicalNot(int pos, NodePtr a);
NodePtr step(int pos, NodePtr target, int delta, bool prefix);
NodePtr binary(int pos, BinaryOp op, NodePtr a, NodePtr b);
NodePtr logicalAnd(int pos, NodePtr a, NodePtr b);
NodePtr logicalOr(int pos, NodePtr a, NodePtr b);
NodePtr conditional(int pos, NodePtr cond, NodePtr a, NodePtr b);
NodePtr assignment(int pos, NodePtr target, NodePtr value);
NodePtr compoundAssignment(int pos, BinaryOp op, NodePtr target, NodePtr value);
NodePtr block(int pos, std::shared_ptr<BlockCode> code);
NodePtr macroVariable(int pos, VariableName* name);
NodePtr macroExpression(int pos, NodePtr text);
// A text whose macros (&name, &name.) are substituted before it is compiled.
NodePtr macroText(int pos, std::string templ);

}  // namespace kob::expr
