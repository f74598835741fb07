// Record skippers over the current work area, with expression texts compiled
// once (cached by text) and evaluated at each call; a text that is missing
// counts as true:
//   printWhile     next record; true while not at the end and `while` holds
//   printFor       next record, then on while `for` fails; true when not at the end
//   printWhileFor  next record, then on while `while` holds and `for` fails;
//                  true when not at the end and `while` holds
// And the empty value of the type an expression text yields (MAKENULVAR).
#pragma once

#include <string>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::report {

bool printWhile(Runtime& rt, const Value& whileText);
bool printFor(Runtime& rt, const Value& forText);
bool printWhileFor(Runtime& rt, const Value& whileText, const Value& forText);
Value emptyOfExpression(Runtime& rt, const std::string& text);

}  // namespace kob::report
