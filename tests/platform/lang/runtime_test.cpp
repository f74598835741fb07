/*
 * Checks how a Runtime handles errors and looks up functions. With no handler in place, a raised
 * error unwinds as ErrorUnwind. A HandlerScope's handler can either turn the error into a value or
 * decline it. An error raised inside a handler goes to the next outer handler. Functions are found
 * by name in any letter case.
 */
#include <gtest/gtest.h>

#include "platform/lang/runtime.h"

namespace kob {
namespace {

TEST(Runtime, HandlerMayGiveAValueOrUnwind) {
  Runtime rt;
  EXPECT_THROW(rt.raise(makeError(eg::kArg, 1, "BASE", "Argument error")), ErrorUnwind);
  {
    // The handler supplies 42 only for subCode 1; returning nullopt declines the error, and raise
    // then throws it.
    Runtime::HandlerScope h(rt, [](Runtime&, ErrorObject& e) -> std::optional<Value> {
      if (e.subCode == 1) return Value::integer(42);
      return std::nullopt;
    });
    EXPECT_EQ(rt.raise(makeError(eg::kArg, 1, "BASE", "x")).asNumber(), 42);
    try {
      rt.raise(makeError(eg::kArg, 2, "BASE", "y"));
      // Reached only if raise returned instead of throwing.
      FAIL();
    } catch (const ErrorUnwind& u) {
      EXPECT_EQ(u.error()->subCode, 2);
    }
  }
  // Leaving the block destroyed the HandlerScope, which removed its handler.
  EXPECT_EQ(rt.handlerDepth(), 0u);
}

TEST(Runtime, ErrorInsideHandlerGoesToTheOuterOne) {
  Runtime rt;
  int outerCalls = 0;
  Runtime::HandlerScope outer(rt, [&](Runtime&, ErrorObject&) -> std::optional<Value> {
    ++outerCalls;
    return Value::integer(1);
  });
  // The inner handler is consulted first because it was installed last. Its own raise goes to the
  // outer handler, whose value 1 becomes the inner handler's result and so the result of the first
  // raise.
  Runtime::HandlerScope inner(rt, [](Runtime& r, ErrorObject&) -> std::optional<Value> {
    return r.raise(makeError(eg::kArg, 9, "BASE", "inner"));
  });
  EXPECT_EQ(rt.raise(makeError(eg::kArg, 3, "BASE", "z")).asNumber(), 1);
  EXPECT_EQ(outerCalls, 1);
  // Both scopes still live until the end of the test.
  EXPECT_EQ(rt.handlerDepth(), 2u);
}

TEST(Runtime, FunctionsAreFoundIgnoringCase) {
  Runtime rt;
  rt.functions().add("Len", [](Runtime&, Args& a) { return Value::integer(static_cast<int64_t>(a[0].asText().size())); });
  ASSERT_TRUE(rt.functions().find("LEN"));
  Value arg = Value::text("abc");
  // Args views the single Value through a span of length one.
  Args args(std::span<Value>(&arg, 1));
  EXPECT_EQ(rt.functions().find("len")->fn(rt, args).asNumber(), 3);
  EXPECT_FALSE(rt.functions().find("NOPE"));
}

}  // namespace
}  // namespace kob
