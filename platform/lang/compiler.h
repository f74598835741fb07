// The expression compiler: dBase-syntax expression texts compiled once into a
// tree of evaluation nodes, cached by text.
//
// Accepted: literals (numbers, texts in "", '' and [], .T./.F./.Y./.N., NIL,
// arrays {1,2}); identifiers (a field of the current area, else a named
// variable), `alias->field`, `FIELD->x`, `M->x`, `alias->(expr)`; calls
// `Name(a, @var)`; sends `o:x`, `o:m(a)`; subscripts `a[i]`, `a[i,j]`; unary
// `- + ! .not. ++ --`; binary `** ^`, `* / %`, `+ -`, `= == != <> # < <= > >= $`,
// `.and.`, `.or.` (short-circuit); `:= += -= *= /=`; postfix `++ --`; comma
// lists in parentheses; blocks `{|a,b| e1, e2}`; macros `&name`, `&(expr)`,
// `&name.` inside a longer text; `iif`/`if` evaluating one branch only.
//
// Identifiers resolve when evaluated; function names resolve when compiled (an
// unknown one is a compile error). Compiling never runs anything. Reading a
// bare name gives the field of the current area of that name, else the
// variable; assigning one writes an existing variable, else the field, else
// creates a private in the innermost open scope (a public when none is open).
// Block parameters are locals of the block and hide fields and variables.
//
// Compiled expressions belong to the Runtime that compiled them and must only
// be evaluated with it.
//
// Errors: a syntax error raises BASE 1449 "Syntax error" (eg::kSyntax) with
// the text and the 0-based position of the fault; an unknown function raises
// BASE 1001 "Undefined function: NAME" (eg::kNoFunc). Errors raised while
// evaluating carry the expression text and the position of the operation.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/expr_nodes.h"
#include "platform/lang/runtime.h"

namespace kob {

class Expression : public RefCounted {
 public:
  Expression(std::string text, expr::Node* root);
  ~Expression() override;

  const std::string& text() const { return text_; }
  // Inline: index keys and conditions evaluate once per record.
  Value eval(Runtime& rt) const {
    Runtime::SiteScope site(rt, &text_);
    expr::Ctx c{rt, nullptr};
    return root_->eval(c);
  }
  // True for a variable, field, array element, member or macro: assign()
  // writes there. assign() on anything else raises BASE 1449-style syntax
  // error "Assignment to a non-assignable expression".
  bool assignable() const;
  void assign(Runtime& rt, const Value& v) const;

 private:
  std::string text_;
  expr::Node* root_;
};

// Compiles (or finds in the cache) an expression text.
Ref<Expression> compile(Runtime& rt, std::string_view text);
// Compiles a text that may only read: calls of functions flagged pure (and
// IIF/IF), fields, variables, literals and operators; assignments, ++/--,
// by-reference arguments, sends, macros and blocks are refused. For index
// keys and conditions. A refusal raises BASE 1449 (eg::kSyntax) naming what
// is not allowed.
Ref<Expression> compileSideEffectFree(Runtime& rt, std::string_view text);
// Compiles and evaluates.
Value evaluate(Runtime& rt, std::string_view text);
// Compiles a block text "{|a,b| ...}"; anything else is a syntax error.
Ref<BlockData> compileBlock(Runtime& rt, std::string_view blockText);
// A block without parameters that evaluates the expression text ("{|| text}").
Ref<BlockData> blockFromExpression(Runtime& rt, std::string_view exprText);

// Count of texts in the compile cache (for tests).
size_t compiledCount(Runtime& rt);

// Registers EVAL, TYPE, VALTYPE, IIF and IF.
void registerLanguageFunctions(Runtime& rt);

}  // namespace kob
