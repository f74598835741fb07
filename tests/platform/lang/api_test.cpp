// The compiler's C++ interface as the form and report engines use it:
// assignable sources, setters, recover(), blocks from texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lang_fixture.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/classes.h"
#include "platform/lang/recover.h"
#include "platform/lang/variables.h"

namespace kob {
namespace {

using testing::show;

// Each test gets a fresh runtime with the test functions and one work area, tmov, whose CONTIP
// field holds "F". The runtime keeps a pointer to the fixture's fields.
class Api : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::registerTestFunctions(rt);
    fields.addArea("tmov", {{"CONTIP", Value::text("F")}});
    rt.setFieldAccess(&fields);
  }
  Runtime rt;
  testing::FakeFields fields;
};

TEST_F(Api, AssignableExpressionsHaveASetter) {
  PrivateScope s(rt);
  s.declare("mTDoc", Value::text("A"));
  s.declare("rigmov", Value::array({Value::text("x"), Value::text("y")}));
  s.declare("cVar", Value::text("mTDoc"));
  struct Case {
    const char* source;
    bool assignable;
    const char* readBack;  // the expression showing the effect of assigning "Z"
  };
  // "&cVar" is a macro: cVar holds the text "mTDoc", so assigning through it writes mTDoc.
  // "M->mTDoc" and "(mTDoc)" reach the same variable.
  std::vector<Case> cases{
      {"mTDoc", true, "mTDoc"},          {"rigmov[2]", true, "rigmov[2]"},   {"tmov->contip", true, "tmov->contip"},
      {"M->mTDoc", true, "mTDoc"},       {"(mTDoc)", true, "mTDoc"},         {"&cVar", true, "mTDoc"},
      {"1 + 2", false, nullptr},         {"UpperX('a')", false, nullptr},    {"\"lit\"", false, nullptr},
      {"mTDoc == 'A'", false, nullptr},
  };
  for (const auto& c : cases) {
    Ref<Expression> e = compile(rt, c.source);
    EXPECT_EQ(e->assignable(), c.assignable) << c.source;
    if (c.assignable) {
      e->assign(rt, Value::text("Z"));
      EXPECT_EQ(show(evaluate(rt, c.readBack)), "\"Z\"") << c.source;
      // Puts mTDoc back to "A". Several cases write it through another form, so each case starts
      // from the same value.
      evaluate(rt, "mTDoc := 'A'");
    } else {
      Ref<ErrorObject> err;
      // Assigning to an expression that is not assignable raises a syntax error. recover catches
      // it, returns false and hands over the error object.
      EXPECT_FALSE(recover(rt, [&] { e->assign(rt, Value::text("Z")); }, &err)) << c.source;
      EXPECT_EQ(err->genCode, eg::kSyntax);
    }
  }
}

// While recover runs, an error reaches recover's own handler, not the outer one. The outer handler
// is never called there and is still in place afterwards.
TEST_F(Api, RecoverKeepsErrorsFromOuterHandlers) {
  int outerCalls = 0;
  Runtime::HandlerScope outer(rt, [&](Runtime&, ErrorObject&) -> std::optional<Value> {
    ++outerCalls;
    return Value::integer(0);
  });
  Ref<ErrorObject> err;
  auto v = recover(rt, [&] { return evaluate(rt, "1 + 'a'"); }, &err);
  EXPECT_FALSE(v);
  EXPECT_EQ(err->subCode, 1081);
  EXPECT_EQ(outerCalls, 0);
  auto ok = recover(rt, [&] { return evaluate(rt, "2 * 21"); }, &err);
  ASSERT_TRUE(ok);
  EXPECT_EQ(show(*ok), "42");
  // Two recover calls have come and gone, yet only the outer handler remains on the stack.
  EXPECT_EQ(rt.handlerDepth(), 1u);
  // Outside recover the outer handler substitutes.
  EXPECT_EQ(show(evaluate(rt, "1 + 'a'")), "0");
  EXPECT_EQ(outerCalls, 1);
}

TEST_F(Api, EvalOfANonBlockAndBlocksFromTexts) {
  Ref<ErrorObject> err;
  // Eval of a value that is not a block raises subcode 1004, with EVAL as the operation.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "Eval(1)"); }, &err));
  EXPECT_EQ(err->subCode, 1004);
  EXPECT_EQ(err->operation, "EVAL");
  // blockFromExpression turns a plain expression into a block called with no arguments, and keeps
  // its text as the block's source.
  Ref<BlockData> b = blockFromExpression(rt, "tmov->contip + '!'");
  EXPECT_EQ(show(b->call(rt, {})), "\"F!\"");
  EXPECT_EQ(b->source(), "tmov->contip + '!'");
  // compileBlock needs block syntax, and it accepts spaces around it. A plain expression such as
  // "1 + 2" is a syntax error.
  Ref<BlockData> inner = compileBlock(rt, "  {|a, b| iif(a > b, a, b)}  ");
  Value args[2] = {Value::integer(3), Value::integer(8)};
  EXPECT_EQ(show(inner->call(rt, args)), "8");
  EXPECT_FALSE(recover(rt, [&] { return compileBlock(rt, "1 + 2"); }, &err));
  EXPECT_EQ(err->genCode, eg::kSyntax);
}

TEST_F(Api, ReplacingAFunctionKeepsCompiledCallsValid) {
  Ref<Expression> e = compile(rt, "Add2(1, 2)");
  EXPECT_EQ(show(e->eval(rt)), "3");
  // The name is given in lower case here but Add2 in the compiled text. Still, the same compiled
  // expression now runs the new body: 1 * 2 gives 2.
  rt.functions().add("add2", [](Runtime&, Args& a) { return Value::number(a[0].asNumber() * a[1].asNumber()); });
  EXPECT_EQ(show(e->eval(rt)), "2");
}

TEST_F(Api, ManyArgumentsAndEmptyArguments) {
  EXPECT_EQ(show(evaluate(rt, "NArgs()")), "0");
  // An omitted argument still counts, so (1,,3) passes three arguments.
  EXPECT_EQ(show(evaluate(rt, "NArgs(1,,3)")), "3");
  EXPECT_EQ(show(evaluate(rt, "NArgs(1,2,3,4,5,6,7,8)")), "8");
  EXPECT_EQ(show(evaluate(rt, "Add2(Add2(1, 2), Add2(3, 4))")), "10");
  PrivateScope s(rt);
  s.declare("v", Value::integer(0));
  // @v passes v by reference, so SetRef writes "long" into it even with six more arguments after
  // it.
  EXPECT_EQ(show(evaluate(rt, "SetRef(@v, 'long', 3, 4, 5, 6, 7, 8)")), ".T.");
  EXPECT_EQ(show(evaluate(rt, "v")), "\"long\"");
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// Each frame on the trace shows a function name and its argument count. "Eval({|| Peek()})" shows
// EVAL with the block as its one argument, then PEEK with none. The depth is back to 0 after every
// evaluation.
TEST(CallTraceOfExpressions, ACallByNameShowsWhileItRuns) {
  Runtime rt;
  registerLanguageFunctions(rt);
  rt.functions().add("PEEK", [](Runtime& r, Args&) {
    std::string s;
    for (const CallFrame* f : r.service<CallTrace>().frames())
      s += std::string(f->function()) + "/" + std::to_string(f->args()->size()) + " ";
    return Value::text(s);
  });
  EXPECT_EQ(evaluate(rt, "Peek(1, 2)").textCopy(), "PEEK/2 ");
  EXPECT_EQ(evaluate(rt, "Eval({|| Peek()})").textCopy(), "EVAL/1 PEEK/0 ");
  EXPECT_EQ(rt.service<CallTrace>().depth(), 0u);
  // The same call of a block calling itself shows once per level.
  evaluate(rt, "bGiro := {|n| iif(n > 0, Eval(bGiro, n - 1), Peek(n, n))}");
  // Eval(bGiro, 2) calls Eval(bGiro, 1), then Eval(bGiro, 0), which calls Peek(0, 0). That makes
  // three EVAL/2 frames under PEEK/2.
  EXPECT_EQ(evaluate(rt, "Eval(bGiro, 2)").textCopy(), "EVAL/2 EVAL/2 EVAL/2 PEEK/2 ");
  // The result joins two Peek texts. The left Eval has ended before the right one starts, so its
  // frames are gone from the second trace.
  EXPECT_EQ(evaluate(rt, "Eval(bGiro, 0) + Eval(bGiro, 1)").textCopy(), "EVAL/2 PEEK/2 EVAL/2 EVAL/2 PEEK/2 ");
  EXPECT_EQ(rt.service<CallTrace>().depth(), 0u);
}

std::string namesOf(const CallTrace& trace) {
  std::string s;
  for (const CallFrame* f : trace.frames()) s += std::string(f->function()) + " ";
  return s;
}

// A frame kept alive past the frames pushed over it leaves the trace when it
// ends, and the others stay in order.
TEST(CallTraceOfExpressions, AFrameEndingOutOfOrderLeavesTheOthersInOrder) {
  Runtime rt;
  CallTrace& trace = rt.service<CallTrace>();
  CallFrame outer(trace, "OUTER", nullptr);
  auto kept = std::make_unique<CallFrame>(trace, "KEPT", nullptr);
  {
    CallFrame inner(trace, "INNER", nullptr);
    EXPECT_EQ(namesOf(trace), "OUTER KEPT INNER ");
    EXPECT_EQ(trace.depth(), 3u);
    // Ending the middle frame while INNER is still above it takes out only KEPT's frame. Later
    // pushes go on top of INNER.
    kept.reset();
    EXPECT_EQ(namesOf(trace), "OUTER INNER ");
    CallFrame last(trace, "LAST", nullptr);
    EXPECT_EQ(namesOf(trace), "OUTER INNER LAST ");
  }
  EXPECT_EQ(namesOf(trace), "OUTER ");
  EXPECT_EQ(trace.depth(), 1u);
}

}  // namespace
}  // namespace kob
