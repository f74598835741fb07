// The tokenizer of expression texts (internal to the compiler).
//
// Operators come out in one spelling: "#" and "<>" as "!=", "**" as "^",
// ".NOT." as "!", ".AND." and ".OR." as themselves. "[" opens a text literal
// where an operand is expected and a subscript after one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::expr {

struct Token {
  enum Kind { End, Number, Text, Ident, Logical, Op, Bad };
  Kind kind = End;
  std::string_view op;  // Op: the operator's one spelling
  std::string text;     // Ident: the name as written; Text: the content; Bad: what is wrong
  double number = 0;
  int decimals = 0;
  bool logical = false;
  int pos = 0;  // 0-based byte offset in the source
};

// Splits the text into tokens ending with an End token; a fault gives a Bad
// token (with its position) in place of the End.
std::vector<Token> tokenize(std::string_view text);

// True when the text holds a macro that must be substituted as text before
// compiling: "&name." or "&name(" or "&name->", or "&" right after a name.
bool hasTextMacro(std::string_view text);

bool isIdentStart(char c);
bool isIdentChar(char c);

}  // namespace kob::expr
