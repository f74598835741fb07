// The parser of expression texts (internal to the compiler): builds the node
// tree from the tokens, resolving function names and block parameters. Faults
// are raised through the Runtime as BASE syntax errors (1449) or unknown
// functions (1001), with the text and the 0-based position.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/expr_lexer.h"
#include "platform/lang/expr_nodes.h"

namespace kob::expr {

struct ParseResult {
  NodePtr root;
  std::vector<std::shared_ptr<BlockCode>> blocks;  // every block literal in the text
  bool isBlock = false;                            // the whole text is one block literal
};

class Parser {
 public:
  // `sideEffectFree`: only reading is allowed (see compileSideEffectFree).
  Parser(Runtime& rt, std::string_view text, bool sideEffectFree = false);
  ParseResult parse();

 private:
  const Token& peek(size_t ahead = 0) const;
  bool isOp(std::string_view op, size_t ahead = 0) const;
  bool accept(std::string_view op);
  void expect(std::string_view op);
  [[noreturn]] void fail(int pos, std::string_view what);
  [[noreturn]] void failHere();
  // Refuses, in side-effect-free mode, what could change something.
  void onlyReading(int pos, std::string_view what);
  NodePtr checked(NodePtr n);

  NodePtr parseList(std::string_view closer);
  NodePtr parseExpr();
  NodePtr parseOr();
  NodePtr parseAnd();
  NodePtr parseNot();
  NodePtr parseRelation();
  NodePtr parseSum();
  NodePtr parseProduct();
  NodePtr parsePower();
  NodePtr parseUnary();
  NodePtr parsePostfix();
  NodePtr parsePrimary();
  NodePtr parseName();
  NodePtr parseAlias(const Token& alias);
  NodePtr parseCall(const Token& name);
  NodePtr parseBraces();
  NodePtr parseBlock(int start);
  NodePtr parseMacro();
  void parseArgs(std::vector<NodePtr>& args, std::vector<bool>& byRef);
  NodePtr nameNode(const Token& t);

  class Nesting;

  Runtime& rt_;
  std::string_view text_;
  bool sideEffectFree_ = false;
  std::vector<Token> tokens_;
  size_t at_ = 0;
  size_t firstBlockEnd_ = 0;  // token index after a block that opens the text
  int nesting_ = 0;
  std::vector<std::vector<std::string>> params_;  // block parameters, innermost last
  std::vector<std::shared_ptr<BlockCode>> blocks_;
};

}  // namespace kob::expr
