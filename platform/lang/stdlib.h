// The standard function library of expressions: texts, dates, numbers,
// arrays, Empty and Transform, registered by name. Texts are Windows-1252
// bytes (binary-safe); numbers carry the width and decimals that Str() shows;
// every rounding goes through roundHalfAway. An argument of the wrong type
// raises BASE "Argument error" (general code 1) with the function name as the
// operation and the arguments, and the call returns what a handler gives.
//
// Not registered here (the language layer does): EVAL, TYPE, VALTYPE, IIF, IF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/lang/runtime.h"

namespace kob {

void registerStandardLibrary(Runtime& rt);

namespace stdlib {

// Raises BASE/`subCode` "Argument error" for `function` with the call's
// arguments and returns the handler's value.
Value argumentError(Runtime& rt, std::string_view function, const Args& args, int subCode);

// The text of Str(n [, width [, decimals]]): missing width and decimals come
// from the number (SET FIXED: decimals from SET DECIMALS, except for a whole
// number without decimals of its own, which stays whole; no width: 10 digits
// for the integer part); too wide for the width gives asterisks.
std::string numberText(const Runtime& rt, const Value& n, std::optional<int> width, std::optional<int> decimals);
// Transform()'s text of a value through a picture: a number shown without a
// template takes Str()'s width and decimals; values of other kinds give "".
std::string transformText(const Runtime& rt, const Value& v, const Picture& picture);

// A number argument as an integer: truncated toward zero, NaN as 0, clamped to
// the range of the result type (so a huge count never overflows).
int64_t toInteger(double v);
int toInt(double v);

// Whether the optional argument i is absent or a number (the check of an
// optional numeric argument).
bool absentOrNumber(const Args& a, int i);

// Windows-1252 case mapping of a whole text.
std::string upper(std::string_view text);
std::string lower(std::string_view text);

void registerTextFunctions(Runtime& rt);
void registerNumberFunctions(Runtime& rt);
void registerDateFunctions(Runtime& rt);
void registerArrayFunctions(Runtime& rt);
void registerConversionFunctions(Runtime& rt);  // Str, Val, StrZero, Transform, Empty
void registerMemoFunctions(Runtime& rt);        // MLCount, MemoLine, MemoTran

}  // namespace stdlib
}  // namespace kob
