// The operators of the expression language on Values: arithmetic on numbers,
// texts and dates, comparisons with the EXACT rules and the Italian collation,
// substring test. Type errors raise the classic argument errors (BASE 1070 to
// 1089, 1109) with the operands as args; a handler's value replaces the result.
// Division by zero raises BASE 1340 ("/") or 1341 ("%").
#pragma once

#include <string_view>

#include "platform/core/value.h"

namespace kob {

class Runtime;

enum class BinaryOp : uint8_t {
  Add, Sub, Mul, Div, Mod, Pow,
  EqualExact,  // ==
  Equal,       // =
  NotEqual,    // != <> #
  Less, LessEqual, Greater, GreaterEqual,
  Contains,  // $ : right contains left
};

// The operator's text and the subcode of its argument error.
std::string_view operatorText(BinaryOp op);
int argumentSubcode(BinaryOp op);

Value binaryOp(Runtime& rt, BinaryOp op, const Value& a, const Value& b);
Value negateOp(Runtime& rt, const Value& a);           // unary -, BASE 1080
Value notOp(Runtime& rt, const Value& a);              // .NOT., BASE 1077
Value stepOp(Runtime& rt, const Value& a, int delta);  // ++ (1086) and -- (1087)

// The text rules, for callers that compare texts themselves.
// "=": EXACT off compares only as many bytes as the right text has (an empty
// right text equals anything); EXACT on ignores trailing blanks of both.
bool textEqual(std::string_view a, std::string_view b, bool exact);
// <0, 0, >0 by the collation, with the same EXACT rules for the equal part.
int textCompare(std::string_view a, std::string_view b, bool exact);

// Raises an argument error for `op` on the given operands and returns the
// handler's substitute.
Value argumentError(Runtime& rt, int subCode, std::string_view op, const Value& a, const Value* b);

}  // namespace kob
