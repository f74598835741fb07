// Recursive-descent parser of expression texts, with the classic precedence:
// postfix ([] : ++ --), unary (- + ++ --), ** ^, * / %, + -, relations, .NOT.,
// .AND., .OR., assignments (right to left).
#include "platform/lang/expr_parser.h"

#include "platform/core/error.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/classes.h"
#include "platform/lang/variables.h"

namespace kob::expr {

namespace {

// Turns the tokens of one expression text into a node tree by recursive descent, with one method
// per precedence level from parseExpr down to parsePrimary; each level parses its operands by
// calling the next tighter level. at_ indexes the current token, and peek never reads past the
// last token. Every node built passes through checked, which caps the tree depth, while Nesting
// caps recursion through parseExpr, parseNot and parseUnary. Errors go through fail, which reports
// a syntax error to the runtime and does not return. While a block literal's body is parsed, its
// parameter names sit on params_, so names in the body resolve to locals by block level and
// position.
constexpr int kMaxParseDepth = 120;   // parser recursion
// This is the depth reported by n->depth(); checked fails any node deeper than this.
constexpr int kMaxTreeDepth = 400;  // depth of the node tree

// found is false for anything that is not a relation, and the Add returned in that case must be
// ignored.
BinaryOp relationOf(std::string_view op, bool& found) {
  found = true;
  if (op == "==") return BinaryOp::EqualExact;
  if (op == "=") return BinaryOp::Equal;
  if (op == "!=") return BinaryOp::NotEqual;
  if (op == "<") return BinaryOp::Less;
  if (op == "<=") return BinaryOp::LessEqual;
  if (op == ">") return BinaryOp::Greater;
  if (op == ">=") return BinaryOp::GreaterEqual;
  if (op == "$") return BinaryOp::Contains;
  found = false;
  return BinaryOp::Add;
}

bool compoundOf(std::string_view op, BinaryOp& out) {
  if (op == "+=") out = BinaryOp::Add;
  else if (op == "-=") out = BinaryOp::Sub;
  else if (op == "*=") out = BinaryOp::Mul;
  else if (op == "/=") out = BinaryOp::Div;
  else if (op == "%=") out = BinaryOp::Mod;
  else if (op == "^=") out = BinaryOp::Pow;
  else return false;
  return true;
}

}  // namespace

class Parser::Nesting {
 public:
  explicit Nesting(Parser& p) : p_(p) {
    // Each parenthesis level passes three guards (parseExpr, parseNot, parseUnary), so about 40
    // nested parentheses reach the limit. The destructor undoes the increment when the level
    // returns.
    if (++p_.nesting_ > kMaxParseDepth) p_.fail(p_.peek().pos, "espressione troppo complessa");
  }
  ~Nesting() { --p_.nesting_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  Parser& p_;
};

Parser::Parser(Runtime& rt, std::string_view text, bool sideEffectFree)
    : rt_(rt), text_(text), sideEffectFree_(sideEffectFree), tokens_(tokenize(text)) {}

void Parser::onlyReading(int pos, std::string_view what) {
  if (!sideEffectFree_) return;
  // This is the same code, 1449, as a syntax error but with its own message, together with the
  // text and the position.
  auto e = makeError(eg::kSyntax, 1449, "BASE", "Operazione non ammessa in un'espressione di indice", std::string(what));
  e->expression = std::string(text_);
  e->position = pos;
  rt_.fail(e);
}

const Token& Parser::peek(size_t ahead) const {
  // The index is clamped to the last token, which relies on tokens_ ending with the End token;
  // reads past the end keep returning that token.
  size_t i = std::min(at_ + ahead, tokens_.size() - 1);
  return tokens_[i];
}

bool Parser::isOp(std::string_view op, size_t ahead) const {
  const Token& t = peek(ahead);
  return t.kind == Token::Op && t.op == op;
}

bool Parser::accept(std::string_view op) {
  if (!isOp(op)) return false;
  ++at_;
  return true;
}

void Parser::expect(std::string_view op) {
  if (!accept(op)) failHere();
}

void Parser::fail(int pos, std::string_view what) {
  auto e = makeError(eg::kSyntax, 1449, "BASE", "Syntax error", std::string(what));
  e->expression = std::string(text_);
  e->position = pos;
  rt_.fail(e);
}

void Parser::failHere() {
  const Token& t = peek();
  // The cases need no break because fail does not return. The detail names the offending token:
  // "fine inattesa" at the end, the lexer's text for a bad token, the operator, the identifier, or
  // else the single character at that position.
  switch (t.kind) {
    case Token::End: fail(t.pos, "fine inattesa");
    case Token::Bad: fail(t.pos, t.text);
    case Token::Op: fail(t.pos, t.op);
    default: fail(t.pos, t.kind == Token::Ident ? t.text : std::string(text_.substr(static_cast<size_t>(t.pos), 1)));
  }
}

NodePtr Parser::checked(NodePtr n) {
  if (n->depth() > kMaxTreeDepth) fail(n->pos(), "espressione troppo complessa");
  return n;
}

ParseResult Parser::parse() {
  ParseResult r;
  // A text containing a text macro is compiled whole as one macro node, which side-effect-free
  // mode refuses.
  if (hasTextMacro(text_)) {
    onlyReading(0, "&");
    r.root = macroText(0, std::string(text_));
    return r;
  }
  r.root = parseList("");
  if (peek().kind != Token::End) failHere();
  // firstBlockEnd_ is the index just after a block that starts at the first token. It equals at_
  // only if nothing follows that block, so "{|x| x+1}" is a block but "{|x| x}[1]" is not.
  r.isBlock = firstBlockEnd_ == at_;
  r.blocks = std::move(blocks_);
  return r;
}

// Expressions separated by commas up to `closer` (not consumed); one gives
// itself, several a list valued as the last.
NodePtr Parser::parseList(std::string_view closer) {
  int pos = peek().pos;
  std::vector<NodePtr> items;
  items.push_back(parseExpr());
  while (accept(",")) items.push_back(parseExpr());
  // The closer is checked but not consumed; the caller's expect consumes it.
  if (!closer.empty() && !isOp(closer)) failHere();
  if (items.size() == 1) return std::move(items[0]);
  return checked(list(pos, std::move(items)));
}

NodePtr Parser::parseExpr() {
  Nesting guard(*this);
  NodePtr left = parseOr();
  const Token& t = peek();
  if (t.kind != Token::Op) return left;
  BinaryOp op;
  bool plain = t.op == ":=";
  // Assignments are right-associative because the right side is parsed by parseExpr again: a := b
  // := 1 becomes a := (b := 1).
  if (!plain && !compoundOf(t.op, op)) return left;
  int pos = t.pos;
  // The left side must be assignable, as in x := 1; 1 := x fails with the operator as its detail.
  if (!left->assignable()) fail(pos, t.op);
  onlyReading(pos, t.op);
  ++at_;
  NodePtr right = parseExpr();
  if (plain) return checked(assignment(pos, std::move(left), std::move(right)));
  return checked(compoundAssignment(pos, op, std::move(left), std::move(right)));
}

NodePtr Parser::parseOr() {
  NodePtr left = parseAnd();
  // The loop makes the operator left-associative: a .OR. b .OR. c becomes (a .OR. b) .OR. c.
  // parseAnd below it makes .AND. bind tighter.
  while (isOp(".OR.")) {
    int pos = peek().pos;
    ++at_;
    left = checked(logicalOr(pos, std::move(left), parseAnd()));
  }
  return left;
}

NodePtr Parser::parseAnd() {
  NodePtr left = parseNot();
  while (isOp(".AND.")) {
    int pos = peek().pos;
    ++at_;
    left = checked(logicalAnd(pos, std::move(left), parseNot()));
  }
  return left;
}

NodePtr Parser::parseNot() {
  Nesting guard(*this);
  // At this level "!" binds looser than relations, so !a = b means !(a = b). After an operator,
  // parseUnary takes "!" instead, so in a = !b the negation applies to b alone.
  if (isOp("!")) {
    int pos = peek().pos;
    ++at_;
    return checked(logicalNot(pos, parseNot()));
  }
  return parseRelation();
}

NodePtr Parser::parseRelation() {
  NodePtr left = parseSum();
  // Relations chain from the left: a < b < c becomes (a < b) < c.
  while (peek().kind == Token::Op) {
    bool found;
    BinaryOp op = relationOf(peek().op, found);
    if (!found) break;
    int pos = peek().pos;
    ++at_;
    left = checked(binary(pos, op, std::move(left), parseSum()));
  }
  return left;
}

NodePtr Parser::parseSum() {
  NodePtr left = parseProduct();
  while (isOp("+") || isOp("-")) {
    BinaryOp op = isOp("+") ? BinaryOp::Add : BinaryOp::Sub;
    int pos = peek().pos;
    ++at_;
    left = checked(binary(pos, op, std::move(left), parseProduct()));
  }
  return left;
}

NodePtr Parser::parseProduct() {
  NodePtr left = parsePower();
  while (isOp("*") || isOp("/") || isOp("%")) {
    BinaryOp op = isOp("*") ? BinaryOp::Mul : isOp("/") ? BinaryOp::Div : BinaryOp::Mod;
    int pos = peek().pos;
    ++at_;
    left = checked(binary(pos, op, std::move(left), parsePower()));
  }
  return left;
}

NodePtr Parser::parsePower() {
  NodePtr left = parseUnary();
  // "^" is left-associative here: 2^3^2 becomes (2^3)^2.
  while (isOp("^")) {
    int pos = peek().pos;
    ++at_;
    left = checked(binary(pos, BinaryOp::Pow, std::move(left), parseUnary()));
  }
  return left;
}

NodePtr Parser::parseUnary() {
  Nesting guard(*this);
  int pos = peek().pos;
  // Unary operators wrap a parseUnary, and parsePower sits above them, so -2^2 parses as (-2)^2.
  if (accept("-")) return checked(negate(pos, parseUnary()));
  if (accept("+")) return checked(unaryPlus(pos, parseUnary()));
  if (accept("!")) return checked(logicalNot(pos, parseUnary()));
  if (isOp("++") || isOp("--")) {
    int delta = isOp("++") ? 1 : -1;
    ++at_;
    NodePtr target = parseUnary();
    // The prefix operand comes from parseUnary and must be assignable: ++x is accepted, while ++1
    // fails.
    if (!target->assignable()) fail(pos, delta > 0 ? "++" : "--");
    onlyReading(pos, delta > 0 ? "++" : "--");
    return checked(step(pos, std::move(target), delta, true));
  }
  return parsePostfix();
}

NodePtr Parser::parsePostfix() {
  NodePtr n = parsePrimary();
  while (true) {
    int pos = peek().pos;
    if (accept("[")) {
      // Each comma-separated index wraps the previous node, so a[1,2] builds the same tree as
      // a[1][2].
      do {
        NodePtr idx = parseExpr();
        n = checked(index(pos, std::move(n), std::move(idx)));
      } while (accept(","));
      expect("]");
    } else if (isOp(":") && peek(1).kind == Token::Ident) {
      onlyReading(pos, ":");
      ++at_;
      std::string name = upperName(peek().text);
      ++at_;
      std::vector<NodePtr> args;
      std::vector<bool> byRef;
      bool withArgs = accept("(");
      if (withArgs) parseArgs(args, byRef);
      n = checked(send(pos, std::move(n), std::move(name), &rt_.service<ClassTable>(), withArgs, std::move(args),
                       std::move(byRef)));
    } else if ((isOp("++") || isOp("--")) && n->assignable()) {
      onlyReading(pos, peek().op);
      int delta = isOp("++") ? 1 : -1;
      ++at_;
      n = checked(step(pos, std::move(n), delta, false));
    } else {
      return n;
    }
  }
}

NodePtr Parser::parsePrimary() {
  const Token& t = peek();
  switch (t.kind) {
    // Number literals are created with width 0 and the decimals the lexer counted.
    case Token::Number: ++at_; return literal(t.pos, Value::number(t.number, 0, t.decimals));
    case Token::Text: ++at_; return literal(t.pos, Value::text(t.text));
    case Token::Logical: ++at_; return literal(t.pos, Value::logical(t.logical));
    case Token::Ident: return parseName();
    case Token::Op: break;
    default: failHere();
  }
  int pos = t.pos;
  if (accept("(")) {
    NodePtr inner = parseList(")");
    expect(")");
    // A parenthesised expression followed by "->" names a field whose alias comes from that
    // expression.
    if (accept("->")) {
      if (peek().kind != Token::Ident) failHere();
      std::string name = upperName(peek().text);
      ++at_;
      return checked(dynamicAliasField(pos, std::move(inner), std::move(name)));
    }
    return inner;
  }
  if (isOp("{")) return parseBraces();
  if (isOp("&")) return parseMacro();
  // After the switch only an operator token remains, and one not handled above is a syntax error.
  failHere();
}

NodePtr Parser::parseName() {
  Token t = peek();
  ++at_;
  if (isOp("->")) return parseAlias(t);
  if (isOp("(")) return parseCall(t);
  // NIL that is not followed by "->" or "(" becomes an empty-Value literal.
  if (upperName(t.text) == "NIL") return literal(t.pos, Value());
  return nameNode(t);
}

NodePtr Parser::nameNode(const Token& t) {
  std::string upper = upperName(t.text);
  // The innermost block is searched first; up counts the levels outward. In {|a| {|b| a+b}}, a
  // inside the inner block is local(1, 0) and b is local(0, 0).
  for (size_t up = 0; up < params_.size(); ++up) {
    const auto& names = params_[params_.size() - 1 - up];
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == upper) return local(t.pos, static_cast<int>(up), static_cast<int>(i));
  }
  // A name that is not a block parameter becomes an interned variable identifier.
  return identifier(t.pos, rt_.service<Variables>().intern(upper));
}

NodePtr Parser::parseAlias(const Token& alias) {
  ++at_;  // ->
  std::string a = upperName(alias.text);
  if (accept("(")) {
    // alias->(expr) is refused for the FIELD, _FIELD, M and MEMVAR aliases.
    if (a == "FIELD" || a == "_FIELD" || a == "M" || a == "MEMVAR") fail(alias.pos, a);
    NodePtr body = parseList(")");
    expect(")");
    return checked(aliasExpr(alias.pos, std::move(a), std::move(body)));
  }
  if (peek().kind != Token::Ident) failHere();
  std::string name = upperName(peek().text);
  ++at_;
  // M->x and MEMVAR->x name a memory variable, FIELD->x names a field with an empty alias, and any
  // other alias names a field of that alias.
  if (a == "M" || a == "MEMVAR") return memvar(alias.pos, rt_.service<Variables>().intern(name));
  if (a == "FIELD" || a == "_FIELD") return field(alias.pos, "", std::move(name));
  return field(alias.pos, std::move(a), std::move(name));
}

void Parser::parseArgs(std::vector<NodePtr>& args, std::vector<bool>& byRef) {
  // After "(": arguments up to ")", each possibly empty or by reference.
  if (accept(")")) return;
  // Empty arguments become null entries: f(a, , @b) gives args {a, null, b} and byRef {false,
  // false, true}.
  while (true) {
    if (isOp(",") || isOp(")")) {
      args.push_back(nullptr);
      byRef.push_back(false);
    } else if (isOp("@")) {
      int pos = peek().pos;
      onlyReading(pos, "@");
      ++at_;
      // A by-reference target is parsed by parsePrimary only, so @a[1] passes a alone, and the [1]
      // that follows then fails at expect.
      NodePtr target = parsePrimary();
      if (!target->assignable()) fail(pos, "@");
      args.push_back(std::move(target));
      byRef.push_back(true);
    } else {
      args.push_back(parseExpr());
      byRef.push_back(false);
    }
    if (accept(")")) return;
    expect(",");
  }
}

NodePtr Parser::parseCall(const Token& name) {
  ++at_;  // (
  std::string upper = upperName(name.text);
  std::vector<NodePtr> args;
  std::vector<bool> byRef;
  parseArgs(args, byRef);
  if (upper == "IIF" || upper == "IF") {
    // IIF and IF become Conditional nodes, not calls, and require exactly three arguments with a
    // non-empty condition.
    if (args.size() != 3 || !args[0]) fail(name.pos, upper);
    return checked(conditional(name.pos, std::move(args[0]), std::move(args[1]), std::move(args[2])));
  }
  const FunctionRegistry::Entry* fn = rt_.functions().find(upper);
  if (!fn) {
    auto e = makeError(eg::kNoFunc, 1001, "BASE", "Undefined function: " + upper, upper);
    e->expression = std::string(text_);
    e->position = name.pos;
    rt_.fail(e);
  }
  // An impure function is refused in side-effect-free mode.
  if (!fn->pure) onlyReading(name.pos, upper);
  return checked(call(name.pos, fn, &rt_.service<CallTrace>(), std::move(args), std::move(byRef)));
}

NodePtr Parser::parseBraces() {
  int start = peek().pos;
  ++at_;  // {
  // "{|" opens a block; anything else is an array literal.
  if (isOp("|")) onlyReading(start, "{|");
  if (accept("|")) return parseBlock(start);
  std::vector<NodePtr> items;
  if (!accept("}")) {
    while (true) {
      // Empty slots become null items: {1,,3} has three items with a null in the middle, and {}
      // has none.
      if (isOp(",") || isOp("}")) items.push_back(nullptr);
      else items.push_back(parseExpr());
      if (accept("}")) break;
      expect(",");
    }
  }
  return checked(arrayLiteral(start, std::move(items)));
}

NodePtr Parser::parseBlock(int start) {
  std::vector<std::string> names;
  if (!accept("|")) {
    while (true) {
      if (peek().kind != Token::Ident) failHere();
      std::string n = upperName(peek().text);
      // A repeated parameter name is a syntax error at that token.
      for (const auto& other : names)
        if (other == n) failHere();
      names.push_back(std::move(n));
      ++at_;
      if (accept("|")) break;
      expect(",");
    }
  }
  auto code = std::make_shared<BlockCode>();
  code->params = static_cast<int>(names.size());
  // The names stay pushed only while the body is parsed, so nameNode can resolve them; an empty
  // body becomes a NIL literal.
  params_.push_back(std::move(names));
  if (isOp("}")) code->body = literal(peek().pos, Value());
  else code->body = parseList("}");
  params_.pop_back();
  int end = peek().pos;
  expect("}");
  if (start == tokens_.front().pos) firstBlockEnd_ = at_;
  // The source runs from "{" to "}" inclusive, hence end - start + 1 characters.
  code->source = std::string(text_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start + 1)));
  blocks_.push_back(code);
  return checked(block(start, std::move(code)));
}

NodePtr Parser::parseMacro() {
  int pos = peek().pos;
  onlyReading(pos, "&");
  ++at_;  // &
  // &name becomes a macro variable and &(expr) a macro over an expression; anything else fails.
  if (peek().kind == Token::Ident) {
    std::string name = upperName(peek().text);
    ++at_;
    return macroVariable(pos, rt_.service<Variables>().intern(name));
  }
  if (accept("(")) {
    NodePtr inner = parseList(")");
    expect(")");
    return checked(macroExpression(pos, std::move(inner)));
  }
  failHere();
}

}  // namespace kob::expr
