// The expression compiler's entry points: the cache of compiled texts,
// evaluation, blocks, and the functions EVAL, TYPE, VALTYPE, IIF and IF.
#include "platform/lang/compiler.h"

#include <unordered_map>

#include "platform/core/error.h"
#include "platform/lang/expr_parser.h"
#include "platform/lang/recover.h"

namespace kob {

namespace {

// The transparent hash, together with std::equal_to<> on the map, lets find() look up a
// string_view without building a std::string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

// Compiled texts of one Runtime. Bounded: when full it starts again (the
// expressions still in use live on through their references).
class ExpressionCache {
 public:
  // Once the map holds 20000 texts, add() empties the whole map before inserting. Expressions
  // still referenced elsewhere survive the clear.
  static constexpr size_t kLimit = 20000;
  Expression* find(std::string_view text) const {
    auto it = map_.find(text);
    return it == map_.end() ? nullptr : it->second.get();
  }
  void add(const Ref<Expression>& e) {
    if (map_.size() >= kLimit) map_.clear();
    map_.emplace(e->text(), e);
  }
  size_t size() const { return map_.size(); }

 private:
  std::unordered_map<std::string, Ref<Expression>, TextHash, std::equal_to<>> map_;
};

// A block made from an expression text: evaluates it, ignoring arguments.
class ExpressionBlock final : public BlockData {
 public:
  explicit ExpressionBlock(Ref<Expression> e) : e_(std::move(e)) {}
  Value call(Runtime& rt, std::span<const Value>) override { return e_->eval(rt); }
  std::string_view source() const override { return e_->text(); }

 private:
  Ref<Expression> e_;
};

// The cache of texts compiled side-effect free (kept apart: the same text
// compiled freely elsewhere must not be taken for one that was checked).
class CheckedExpressionCache : public ExpressionCache {};

// The Expression takes over the parsed root and deletes it in its destructor. Each block of the
// parse gets the Expression as its owner, which CodeBlock keeps alive and uses for its site text.
// isBlock is an optional out-parameter.
Ref<Expression> build(Runtime& rt, std::string_view text, bool* isBlock, bool sideEffectFree = false) {
  expr::Parser parser(rt, text, sideEffectFree);
  expr::ParseResult r = parser.parse();
  auto e = makeRef<Expression>(std::string(text), r.root.release());
  for (auto& b : r.blocks) b->owner = e.get();
  if (isBlock) *isBlock = r.isBlock;
  return e;
}

// Only a block is accepted, and anything else raises a substitutable 1004. keep holds a reference
// to the block for the length of the call. Arguments after the first are copied and passed to the
// block in order.
Value fnEval(Runtime& rt, Args& a) {
  BlockData* b = a[0].asBlock();
  if (!b) {
    auto e = makeError(eg::kNoMethod, 1004, "BASE", "No exported method", "EVAL");
    e->args.push_back(a[0]);
    e->canSubstitute = true;
    return rt.raise(e);
  }
  Ref<BlockData> keep(b);
  std::vector<Value> rest;
  for (int i = 1; i < a.size(); ++i) rest.push_back(a[i]);
  return b->call(rt, rest);
}

Value fnValType(Runtime&, Args& a) { return Value::text(std::string(1, typeLetter(a[0].type()))); }

// TYPE runs the text, so any side effects in it take place. A compile failure gives "U" for an
// unknown function and "UE" otherwise. An evaluation failure gives "U" for a missing variable or
// alias and "UE" otherwise. For example, TYPE("nosuch()") gives "U" and TYPE("1+") gives "UE".
Value fnType(Runtime& rt, Args& a) {
  if (!a[0].isText()) {
    auto e = makeError(eg::kArg, 1121, "BASE", "Argument error", "TYPE");
    e->args.push_back(a[0]);
    e->canSubstitute = true;
    return rt.raise(e);
  }
  Ref<ErrorObject> err;
  Ref<Expression> compiled;
  recover(rt, [&] { compiled = compile(rt, a[0].asText()); }, &err);
  if (!compiled) return Value::text(err && err->genCode == eg::kNoFunc ? "U" : "UE");
  auto v = recover(rt, [&] { return compiled->eval(rt); }, &err);
  if (!v) return Value::text(err && (err->genCode == eg::kNoVar || err->genCode == eg::kNoAlias) ? "U" : "UE");
  return Value::text(std::string(1, typeLetter(v->type())));
}

// As a registered function, IIF receives both branches already evaluated and returns one of them.
// A non-logical condition raises 1066.
Value fnIif(Runtime& rt, Args& a) {
  if (!a[0].isLogical()) return argumentError(rt, 1066, "conditional", a[0], nullptr);
  return a[0].asLogical() ? a[1] : a[2];
}

}  // namespace

Expression::Expression(std::string text, expr::Node* root) : text_(std::move(text)), root_(root) {}

Expression::~Expression() { delete root_; }

bool Expression::assignable() const { return root_->assignable(); }

// The site points errors at this text. The null frame means no block parameters are in scope.
void Expression::assign(Runtime& rt, const Value& v) const {
  Runtime::SiteScope site(rt, &text_);
  expr::Ctx c{rt, nullptr};
  root_->assign(c, v);
}

// The cache key is the text exactly as given, so texts differing only in case or spacing are
// compiled separately. If build() raises, nothing is cached.
Ref<Expression> compile(Runtime& rt, std::string_view text) {
  ExpressionCache& cache = rt.service<ExpressionCache>();
  if (Expression* e = cache.find(text)) return Ref<Expression>(e);
  Ref<Expression> e = build(rt, text, nullptr);
  cache.add(e);
  return e;
}

// This cache is separate from the main one, so a text compiled freely never answers a request for
// a checked compile.
Ref<Expression> compileSideEffectFree(Runtime& rt, std::string_view text) {
  auto& cache = rt.service<CheckedExpressionCache>();
  if (Expression* e = cache.find(text)) return Ref<Expression>(e);
  Ref<Expression> e = build(rt, text, nullptr, true);
  cache.add(e);
  return e;
}

Value evaluate(Runtime& rt, std::string_view text) { return compile(rt, text)->eval(rt); }

// Block texts are not cached, and each call parses the text anew. A text that is not a block
// literal raises 1449 at position 0.
Ref<BlockData> compileBlock(Runtime& rt, std::string_view blockText) {
  bool isBlock = false;
  Ref<Expression> e = build(rt, blockText, &isBlock);
  if (!isBlock) {
    auto err = makeError(eg::kSyntax, 1449, "BASE", "Syntax error", "{||}");
    err->expression = std::string(blockText);
    err->position = 0;
    rt.fail(err);
  }
  // Evaluating a block literal only makes the block.
  Value v = e->eval(rt);
  return Ref<BlockData>(v.asBlock());
}

// The expression comes from the main cache; the block adds a parameter-less wrapper around it.
Ref<BlockData> blockFromExpression(Runtime& rt, std::string_view exprText) {
  return makeRef<ExpressionBlock>(compile(rt, exprText));
}

size_t compiledCount(Runtime& rt) { return rt.service<ExpressionCache>().size(); }

// Marking functions pure lets compileSideEffectFree accept them. EVAL and TYPE are left unmarked
// because they run code.
void registerLanguageFunctions(Runtime& rt) {
  rt.functions().add("EVAL", fnEval);
  rt.functions().add("TYPE", fnType);
  rt.functions().add("VALTYPE", fnValType);
  rt.functions().add("IIF", fnIif);
  rt.functions().add("IF", fnIif);
  rt.functions().markPure({"VALTYPE", "IIF", "IF"});
}

}  // namespace kob
