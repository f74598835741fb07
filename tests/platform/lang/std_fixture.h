// A Runtime with the standard library registered, and calls by name with
// plain argument lists, for the tests of the library's functions.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"

namespace kob::testing {

class StdLibTest : public ::testing::Test {
 protected:
  StdLibTest() { registerStandardLibrary(rt_); }
  Value call(std::string_view name, std::vector<Value> args) {
    const auto* entry = rt_.functions().find(name);
    EXPECT_NE(entry, nullptr) << name;
    if (!entry) return Value();
    Args a(args);
    return entry->fn(rt_, a);
  }
  Runtime rt_;
};

}  // namespace kob::testing
