// callRegistered: the tests' call of a function registered by name, as an
// expression would make it. A function that is not registered fails the
// test (without ending it) and gives nil.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::testing {

inline Value callRegistered(Runtime& rt, std::string_view name, std::vector<Value> args = {}) {
  const FunctionRegistry::Entry* e = rt.functions().find(name);
  EXPECT_TRUE(e && e->fn) << name;
  if (!e || !e->fn) return Value();
  Args a(args);
  return e->fn(rt, a);
}

}  // namespace kob::testing
