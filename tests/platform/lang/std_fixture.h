// A Runtime with the standard library registered, and calls by name with
// plain argument lists, for the tests of the library's functions.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"
#include "platform/lang/stdlib.h"
#include "tests/support/call_registered.h"

namespace kob::testing {

class StdLibTest : public ::testing::Test {
 protected:
  StdLibTest() { registerStandardLibrary(rt_); }
  Value call(std::string_view name, std::vector<Value> args) {
    return kob::testing::callRegistered(rt_, name, std::move(args));
  }
  Runtime rt_;
};

}  // namespace kob::testing
