// Calls by name from C++: a missing function is skipped, a present one gets
// its arguments and shows in the call trace while it runs.
#include "platform/lang/named_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lang/call_trace.h"

namespace kob {
namespace {

// What the test functions saw.
struct Seen {
  std::vector<std::string> calls;
  std::vector<size_t> depths;
  std::vector<int> argCounts;
};

// Records, in the Seen service, the function of the innermost trace frame (empty when the trace is
// empty), the trace depth and the argument count, then returns the first argument.
Value echoFirst(Runtime& rt, Args& a) {
  Seen& seen = rt.service<Seen>();
  const CallTrace& trace = rt.service<CallTrace>();
  seen.calls.push_back(trace.depth() ? std::string(trace.frames().back()->function()) : std::string());
  seen.depths.push_back(trace.depth());
  seen.argCounts.push_back(a.size());
  return a[0];
}

TEST(NamedCall, MissingFunctionIsSkipped) {
  Runtime rt;
  // With no entry under the name, the optional comes back empty and nothing runs, so Seen stays
  // empty.
  EXPECT_FALSE(callIfRegistered(rt, "NOTTHERE", {Value::integer(1)}).has_value());
  EXPECT_TRUE(rt.service<Seen>().calls.empty());
}

TEST(NamedCall, EntryWithoutAFunctionIsSkipped) {
  Runtime rt;
  // The name is registered with no callable. callIfRegistered treats it as absent, and
  // callLogicalIfRegistered returns the fallback it is given, here true.
  rt.functions().add("PENDING", nullptr);
  EXPECT_FALSE(callIfRegistered(rt, "PENDING").has_value());
  EXPECT_TRUE(callLogicalIfRegistered(rt, "PENDING", {}, true));
}

TEST(NamedCall, PresentFunctionGetsItsArgumentsAndShowsInTheTrace) {
  Runtime rt;
  rt.functions().add("ECHO", echoFirst);
  // The lower-case "echo" finds the entry added as "ECHO". While it runs, the trace holds one
  // frame named "ECHO"; after it returns, the depth is back to 0.
  std::optional<Value> v = callIfRegistered(rt, "echo", {Value::text("x"), Value::integer(2)});
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->asText(), "x");
  const Seen& seen = rt.service<Seen>();
  ASSERT_EQ(seen.calls.size(), 1u);
  EXPECT_EQ(seen.calls[0], "ECHO");
  EXPECT_EQ(seen.depths[0], 1u);
  EXPECT_EQ(seen.argCounts[0], 2);
  EXPECT_EQ(rt.service<CallTrace>().depth(), 0u);
}

TEST(NamedCall, ResultAsALogical) {
  struct Case {
    const char* name;
    Value result;
    bool absent;
    bool expected;
  };
  // A present function counts as true only when it returns logical .T.; integer 1 and text "T"
  // give false even when absent is true. The absent flag decides the result only for a name with
  // no entry.
  const std::vector<Case> cases = {
      {"ECHO", Value::logical(true), false, true},   {"ECHO", Value::logical(false), true, false},
      {"ECHO", Value::integer(1), true, false},      {"ECHO", Value::text("T"), true, false},
      {"MISSING", Value::logical(true), true, true}, {"MISSING", Value::logical(true), false, false},
  };
  Runtime rt;
  rt.functions().add("ECHO", echoFirst);
  for (const Case& c : cases)
    EXPECT_EQ(callLogicalIfRegistered(rt, c.name, {c.result}, c.absent), c.expected)
        << c.name << " absent=" << c.absent;
}

}  // namespace
}  // namespace kob
