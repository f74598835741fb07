// The expression compiler: tables of expressions and their values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lang_fixture.h"
#include "platform/lang/recover.h"
#include "platform/lang/variables.h"

namespace kob {
namespace {

using testing::show;

// One row of a table: the text to evaluate and the show() rendering its value must have.
struct Case {
  const char* text;
  const char* expected;
};

class Expr : public ::testing::Test {
 protected:
  void SetUp() override { testing::registerTestFunctions(rt); }
  std::string run(std::string_view text) { return show(evaluate(rt, text)); }
  // Each failing row reports its own text, so one table can hold many expressions.
  void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.expected) << c.text;
  }
  Runtime rt;
};

TEST_F(Expr, Literals) {
  check({
      {"12", "12"},
      {"1.50", "1.5"},
      {".5", "0.5"},
      {"0x1F", "31"},
      {"\"a'b\"", "\"a'b\""},
      {"'x\"y'", "\"x\"y\""},
      {"[br]", "\"br\""},
      {".T.", ".T."},
      {".f.", ".F."},
      {".y.", ".T."},
      {".N.", ".F."},
      {"NIL", "NIL"},
      {"nil", "NIL"},
      {"{1,\"a\",{2}}", "{1,\"a\",{2}}"},
      {"{}", "{}"},
      {"{1,,3}", "{1,NIL,3}"},
  });
  // "1.50" shows as 1.5 but keeps the 2 decimals written in the literal.
  EXPECT_EQ(evaluate(rt, "1.50").decimals(), 2);
}

TEST_F(Expr, PrecedenceAndAssociativity) {
  // Grouping can be read from the values. 2**3**2 gives 64, which is (2**3)**2, so power groups
  // from the left. -2**2 gives 4, so the minus applies before the power. !"B"$"BDHP" gives .F., so
  // $ is done before !.
  check({
      {"1+2*3", "7"},
      {"(1+2)*3", "9"},
      {"10-4-3", "3"},
      {"2*3**2", "18"},
      {"2**3**2", "64"},
      {"2^3^2", "64"},
      {"-2**2", "4"},
      {"- 2 + 5", "3"},
      {"7%4*2", "6"},
      {"12/4/3", "1"},
      {"1+2=3", ".T."},
      {"1<2 .and. 2<1", ".F."},
      {".t. .or. .f. .and. .f.", ".T."},
      {"(.t. .or. .f.) .and. .f.", ".F."},
      {"!.t. .or. .t.", ".T."},
      {".not. .t. .and. .f.", ".F."},
      {"!\"B\"$\"BDHP\"", ".F."},
      {"!\"X\"$\"BDHP\"", ".T."},
      {"\"ab\"+\"cd\"==\"abcd\"", ".T."},
      {"(1, 2, 3)", "3"},
      {"1, 2", "2"},
      {"iif(1>2, \"a\", \"b\")", "\"b\""},
      {"IF(.t., 1, 2)+1", "2"},
      {"-(-5)", "5"},
  });
}

TEST_F(Expr, EqualsDependsOnExact) {
  struct Row {
    const char* text;
    const char* exactOff;
    const char* exactOn;
  };
  // With exact off, = compares only as far as the right side's length: "abc" = "ab" and "abc" = ""
  // are true. With exact on, trailing spaces are ignored instead. == ignores the setting and needs
  // identical texts. != follows =, and > and >= follow the same prefix rule.
  std::vector<Row> rows{
      {"\"abc\" = \"ab\"", ".T.", ".F."},
      {"\"ab\" = \"abc\"", ".F.", ".F."},
      {"\"abc\" = \"\"", ".T.", ".F."},
      {"\"\" = \"abc\"", ".F.", ".F."},
      {"\"abc  \" = \"abc\"", ".T.", ".T."},
      {"\"abc\" = \"abc  \"", ".F.", ".T."},
      {"\"abc\" == \"ab\"", ".F.", ".F."},
      {"\"abc \" == \"abc\"", ".F.", ".F."},
      {"\"abc\" == \"abc\"", ".T.", ".T."},
      {"\"abc\" != \"ab\"", ".F.", ".T."},
      {"\"abc\" <> \"abd\"", ".T.", ".T."},
      {"\"abc\" # \"abc\"", ".F.", ".F."},
      {"\"abc\" > \"ab\"", ".F.", ".T."},
      {"\"abc\" >= \"ab\"", ".T.", ".T."},
      {"\"ab\" < \"abc\"", ".T.", ".T."},
      {"\"b\" > \"a\"", ".T.", ".T."},
      {"\"B\" < \"a\"", ".T.", ".T."},
      {"\"è\" < \"f\"", ".T.", ".T."},
      {"NIL == NIL", ".T.", ".T."},
      {"1 == NIL", ".F.", ".F."},
      {"NIL = \"a\"", ".F.", ".F."},
  };
  for (bool exact : {false, true}) {
    // The setting lives in the runtime. It is left on after the loop, which is harmless because
    // each test has a fresh fixture.
    rt.settings().exact = exact;
    for (const auto& r : rows) EXPECT_EQ(run(r.text), exact ? r.exactOn : r.exactOff) << r.text << " exact " << exact;
  }
}

// A text compared with a constant text, short (held inside the value) and
// long (held apart), alone and as sides of .AND./.OR.: the texts compared are
// released however the test ends (the leak checker runs with the tests).
TEST_F(Expr, TextTestsOfShortAndLongTexts) {
  evaluate(rt, "cBreve := 'AB'");
  evaluate(rt, "cLungo := 'Fattura di vendita numero 1234'");
  evaluate(rt, "cVuoto := ''");
  evaluate(rt, "cUno := 'A'");
  // cAccento holds one byte outside ASCII, written as an escape so the file's encoding does not
  // change it.
  evaluate(rt, "cAccento := '\xC8'");
  struct Row {
    const char* text;
    const char* exactOff;
    const char* exactOn;
  };
  std::vector<Row> rows{
      {"cBreve == \"AB\"", ".T.", ".T."},
      {"cBreve = \"A\"", ".T.", ".F."},
      {"cBreve != \"A\"", ".F.", ".T."},
      {"cLungo == \"Fattura di vendita numero 1234\"", ".T.", ".T."},
      {"cLungo = \"Fattura di vendita\"", ".T.", ".F."},
      {"cLungo != \"Fattura di vendita numero 12345\"", ".T.", ".T."},
      {"cLungo == \"Fattura\"", ".F.", ".F."},
      {"cVuoto == \"\"", ".T.", ".T."},
      {"cVuoto = \"A\"", ".F.", ".F."},
      {"cUno == \"A\"", ".T.", ".T."},
      {"cUno == \"B\"", ".F.", ".F."},
      {"cBreve == \"A\"", ".F.", ".F."},
      {"cVuoto == \"A\"", ".F.", ".F."},
      {"cLungo == \"F\"", ".F.", ".F."},
      {"cAccento == \"\xC8\"", ".T.", ".T."},
      {"cAccento == \"\xC9\"", ".F.", ".F."},
      {"(cUno == \"B\" .and. cBreve == \"AB\") .or. (cUno == \"A\" .and. cAccento == \"\xC8\")", ".T.", ".T."},
      {"(cLungo == \"x\" .and. cBreve == \"AB\") .or. (cBreve == \"AB\" .and. cLungo = \"Fatt\")", ".T.", ".F."},
      {"cLungo = \"Fatt\" .and. cBreve = \"A\"", ".T.", ".F."},
      {"!(cLungo == \"Fattura di vendita numero 1234\")", ".F.", ".F."},
      {"iif(cLungo = \"Fattura\", 1, 2)", "1", "2"},
  };
  for (bool exact : {false, true}) {
    rt.settings().exact = exact;
    for (const auto& r : rows) EXPECT_EQ(run(r.text), exact ? r.exactOn : r.exactOff) << r.text << " exact " << exact;
  }
  // A side that is not a text compares by the general rules.
  EXPECT_EQ(run("cBreve == \"AB\" .and. NIL == \"AB\""), ".F.");
}

// Every mix of literal, omitted and evaluated arguments, short and long
// texts, up to the calls of more arguments than the inline forms take: the
// function sees each argument in its place.
TEST_F(Expr, CallArgumentsInEveryPlaceReachTheFunction) {
  testing::FakeFields fields;
  // Inside the call, the bare names lungo and breve resolve to these fields of area T. LUNGO is
  // the long text and BREVE the short one.
  fields.addArea("T", {{"LUNGO", Value::text("Fattura di vendita numero 1234")}, {"BREVE", Value::text("AB")}});
  rt.setFieldAccess(&fields);
  rt.functions().add("SHOWARGS", [](Runtime&, Args& a) {
    std::string s;
    for (int i = 0; i < a.size(); ++i) s += show(a[i]) + ";";
    return Value::text(s);
  });
  const std::string lungo = "\"Fattura di vendita numero 1234\";";
  std::vector<std::pair<std::string, std::string>> cases{
      {"ShowArgs()", ""},
      {"ShowArgs(breve)", "\"AB\";"},
      {"ShowArgs(1, lungo)", "1;" + lungo},
      {"ShowArgs(lungo, 2, breve)", lungo + "2;\"AB\";"},
      {"ShowArgs(, lungo, , breve)", "NIL;" + lungo + "NIL;\"AB\";"},
      {"ShowArgs(\"a\", 2, .T., lungo)", "\"a\";2;.T.;" + lungo},
      {"ShowArgs(lungo, lungo, lungo, lungo)", lungo + lungo + lungo + lungo},
      {"ShowArgs(breve + lungo, 'x')", "\"ABFattura di vendita numero 1234\";\"x\";"},
      {"ShowArgs(1, 2, 3, 4, lungo)", "1;2;3;4;" + lungo},
      {"ShowArgs('Fattura di vendita numero 1234', 1)", lungo + "1;"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(evaluate(rt, text).textCopy(), expected) << text;
  // fields is local to this test while rt outlives it, so the runtime is detached from it before
  // it goes.
  rt.setFieldAccess(nullptr);
}

// Values that hold a reference, counted while they live.
struct LiveObjects {
  // Counts the live Counted objects. The functions reach it through r.service, so there is one
  // count per runtime.
  int count = 0;
};
// Adds one to the count when built and takes one off when destroyed. A count of 0 means every
// instance was released.
class Counted final : public Object {
 public:
  explicit Counted(LiveObjects& live) : live_(live) { ++live_.count; }
  ~Counted() override { --live_.count; }
  std::string_view className() const override { return "COUNTED"; }

 private:
  LiveObjects& live_;
};

// A called function may put values holding references in any argument, the
// literal ones included: all are released when the call ends.
TEST_F(Expr, ArgumentsAssignedByTheCalledFunctionAreReleased) {
  // Overwrites every argument: odd places get an object and even places an array holding one. It
  // returns the live count while they are all held, which must be above 0.
  rt.functions().add("FILLARGS", [](Runtime& r, Args& a) {
    for (int i = 0; i < a.size(); ++i)
      a.assign(i, i % 2 ? Value::object(makeRef<Counted>(r.service<LiveObjects>()))
                        : Value::array({Value::object(makeRef<Counted>(r.service<LiveObjects>()))}));
    return Value::integer(r.service<LiveObjects>().count);
  });
  evaluate(rt, "cLungo := 'Fattura di vendita numero 1234'");
  for (const char* text : {"FillArgs(1, \"a\", .T.)", "FillArgs(cLungo, 2)", "FillArgs(1, cLungo, 3, 4)",
                           "FillArgs(, 1)", "FillArgs(1, 2, 3, 4, 5)"}) {
    EXPECT_GT(evaluate(rt, text).asNumber(), 0) << text;
    // Once evaluate has returned, the count is 0: every value put into the arguments was released,
    // literal places included.
    EXPECT_EQ(rt.service<LiveObjects>().count, 0) << text;
  }
}

// A call compiled once sees its literal arguments as written on every call,
// also after the function assigned them, and a call of the same node while
// its arguments are evaluated (a block calling itself) has its own.
TEST_F(Expr, ACallSeesItsArgumentsAgainOnEveryCall) {
  // Renders the arguments first, then overwrites each one with "cambiato".
  rt.functions().add("SHOWANDCHANGE", [](Runtime&, Args& a) {
    std::string s;
    for (int i = 0; i < a.size(); ++i) s += show(a[i]) + ";";
    for (int i = 0; i < a.size(); ++i) a.assign(i, Value::text("cambiato"));
    return Value::text(s);
  });
  evaluate(rt, "nVal := 5");
  // The second round still shows 1, 5, "a" and so on. Assigning an argument never reaches the
  // literal compiled into the call.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(evaluate(rt, "ShowAndChange(1, nVal, 'a')").textCopy(), "1;5;\"a\";") << round;
    EXPECT_EQ(evaluate(rt, "ShowAndChange(nVal, 2, 3, 4, 5)").textCopy(), "5;2;3;4;5;") << round;
  }
  // bConta adds n to the value of the block for n - 1: Eval(bConta, 3) is 3 + 2 + 1 + 0 = 6. Each
  // nested call keeps its own n while the inner Eval runs, or the sums would come out wrong.
  evaluate(rt, "bConta := {|n| iif(n > 0, Add2(Eval(bConta, n - 1), n), 0)}");
  EXPECT_EQ(run("Eval(bConta, 3)"), "6");
  EXPECT_EQ(run("Eval(bConta, 4)"), "10");
}

TEST_F(Expr, TextAndDateArithmetic) {
  PrivateScope scope(rt);
  scope.declare("d", Value::date(Date::fromYmd(2024, 2, 28)));
  scope.declare("e", Value::date(Date::fromYmd(2024, 1, 1)));
  scope.declare("empty", Value::date(Date()));
  // 2024 is a leap year, so 28 Feb + 2 is 1 March. d - e counts 31 days of January plus 27 more,
  // which is 58. An empty date plus 5 stays empty. Text minus text moves the left side's trailing
  // spaces to the end: "ab  " - "cd " gives "abcd" and three spaces.
  check({
      {"\"ab  \" + \"cd\"", "\"ab  cd\""},
      {"\"ab  \" - \"cd \"", "\"abcd   \""},
      {"\"ab\" - \"cd\"", "\"abcd\""},
      {"d + 2", "D:20240301"},
      {"2 + d", "D:20240301"},
      {"d - 28", "D:20240131"},
      {"d - e", "58"},
      {"e - d", "-58"},
      {"empty + 5", "D:"},
      {"\"a\" $ \"cat\"", ".T."},
      {"\"\" $ \"cat\"", ".F."},
      {"d > e", ".T."},
      {"d == d + 0", ".T."},
      {"1.5 * 2", "3"},
      {"7 % 3", "1"},
  });
  // Addition keeps the larger decimal count (2). Multiplication adds the two counts: 2 + 1 = 3.
  EXPECT_EQ(evaluate(rt, "1.25 + 1.5").decimals(), 2);
  EXPECT_EQ(evaluate(rt, "1.25 * 1.5").decimals(), 3);
  // 16 + 10 gives 26 characters.
  std::string longer = evaluate(rt, "\"0123456789012345\" + \"0123456789\"").textCopy();
  EXPECT_EQ(longer, "01234567890123450123456789");
}

TEST_F(Expr, TypeErrorsRaiseArgumentErrorsThatMayBeSubstituted) {
  struct Row {
    const char* text;
    int subCode;
    const char* op;
  };
  // Each operator raises an argument error with its own subcode and operation name. The handler's
  // 99 takes the place of the failed result, and here that is the whole expression.
  std::vector<Row> rows{
      {"1 + \"a\"", 1081, "+"},  {"\"a\" - 1", 1082, "-"},   {"\"a\" * 2", 1083, "*"},
      {"{} / 2", 1084, "/"},     {"1 == \"a\"", 1070, "=="}, {"1 = \"a\"", 1071, "="},
      {"1 < \"a\"", 1073, "<"},  {"1 $ \"a\"", 1109, "$"},   {"!1", 1077, ".NOT."},
      {"-\"a\"", 1080, "-"},     {"1 .and. .t.", 1078, ".AND."}, {".f. .or. 2", 1079, ".OR."},
  };
  for (const auto& r : rows) {
    Ref<ErrorObject> seen;
    // The handler scope is rebuilt for each row, so it is removed again at the end of each
    // iteration.
    Runtime::HandlerScope h(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
      seen = Ref<ErrorObject>(&e);
      return Value::integer(99);
    });
    EXPECT_EQ(run(r.text), "99") << r.text;
    ASSERT_TRUE(seen) << r.text;
    EXPECT_EQ(seen->genCode, eg::kArg) << r.text;
    EXPECT_EQ(seen->subCode, r.subCode) << r.text;
    EXPECT_EQ(seen->operation, r.op) << r.text;
    EXPECT_TRUE(seen->canSubstitute);
    EXPECT_EQ(seen->expression, r.text);
    EXPECT_FALSE(seen->args.empty());
  }
}

TEST_F(Expr, DivisionByZeroRaises1340) {
  Ref<ErrorObject> seen;
  Runtime::HandlerScope h(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    seen = Ref<ErrorObject>(&e);
    return Value::integer(0);
  });
  // The handler's 0 stands in for the division, and the evaluation goes on: 0 + 1 gives 1.
  // Position 2 is the offset of '/' counted from 0.
  EXPECT_EQ(run("5 / (3 - 3) + 1"), "1");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->subCode, 1340);
  EXPECT_EQ(seen->genCode, eg::kZeroDiv);
  EXPECT_EQ(seen->position, 2);
  EXPECT_EQ(run("5 % 0"), "0");
  // The same handler catches the modulus by zero, which raises 1341 and is replaced by 0.
  EXPECT_EQ(seen->subCode, 1341);
}

TEST_F(Expr, ErrorInsideExpressionReachesHandlerWithText) {
  Ref<ErrorObject> seen;
  Runtime::HandlerScope h(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    seen = Ref<ErrorObject>(&e);
    // Returning no value means the error is not substituted, so evaluate throws ErrorUnwind. The
    // handler has still seen the error first.
    return std::nullopt;
  });
  try {
    evaluate(rt, "1 + nonEsiste * 2");
    FAIL();
  } catch (const ErrorUnwind& u) {
    EXPECT_EQ(u.error()->genCode, eg::kNoVar);
    EXPECT_EQ(u.error()->subCode, 1003);
    EXPECT_EQ(u.error()->operation, "NONESISTE");
    EXPECT_EQ(u.error()->description, "Variable does not exist");
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->expression, "1 + nonEsiste * 2");
  // Position 4 is where nonEsiste starts in the text. The operation name is upper-cased.
  EXPECT_EQ(seen->position, 4);
  // An error raised by a called function carries the text and the call's position.
  EXPECT_THROW(evaluate(rt, "1 + Fails()"), ErrorUnwind);
  EXPECT_EQ(seen->subCode, 7777);
  EXPECT_EQ(seen->expression, "1 + Fails()");
  EXPECT_EQ(seen->position, 4);
  // Once the error has unwound, the runtime keeps no evaluation text.
  EXPECT_EQ(rt.evalSite().text, nullptr);
}

TEST_F(Expr, UnknownFunctionIsReportedAtCompileTimeByName) {
  Ref<ErrorObject> err;
  EXPECT_FALSE(recover(rt, [&] { return compile(rt, "1 + NonDefinita(2)"); }, &err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->genCode, eg::kNoFunc);
  EXPECT_EQ(err->subCode, 1001);
  EXPECT_NE(err->description.find("NONDEFINITA"), std::string::npos);
  // Position 4 is where NonDefinita starts. The description names the function in upper case.
  EXPECT_EQ(err->position, 4);
  // Compiling runs nothing: a known function in the same text is not called.
  EXPECT_FALSE(recover(rt, [&] { return compile(rt, "Counter() .and. Manca()"); }, &err));
  // CALLS, the public that Counter() counts in, was never created, so compiling alone ran no
  // function.
  EXPECT_EQ(rt.service<Variables>().find("CALLS"), nullptr);
  compile(rt, "Counter()");
  EXPECT_EQ(rt.service<Variables>().find("CALLS"), nullptr);
}

TEST_F(Expr, MalformedTextGivesSyntaxErrorWithPosition) {
  struct Row {
    const char* text;
    int position;
  };
  // The position points where parsing failed. An unterminated string points at its opening quote
  // (0). "1 +" points at the end of the text (3). "{|a,a| 1}" points at the repeated parameter
  // (4). "iif(1,2)" points at iif itself (0).
  std::vector<Row> rows{
      {"1 +", 3},         {"(1", 2},          {"1 2", 2},           {"\"abc", 0},
      {"a[1", 3},         {"{|a| a", 6},      {"f(", 2},            {"1 := 2", 2},
      {"x.y", 1},         {"a ? b", 2},       {"iif(1,2)", 0},      {"{|a,a| 1}", 4},
      {"", 0},            {")", 0},           {"M->(1)", 0},      {"--5", 0},        {"5 ++", 2},
  };
  // F is registered, so "f(" fails for its missing parenthesis, not as an unknown function.
  rt.functions().add("F", [](Runtime&, Args&) { return Value(); });
  for (const auto& r : rows) {
    Ref<ErrorObject> err;
    EXPECT_FALSE(recover(rt, [&] { return compile(rt, r.text); }, &err)) << r.text;
    ASSERT_TRUE(err) << r.text;
    EXPECT_EQ(err->genCode, eg::kSyntax) << r.text;
    EXPECT_EQ(err->subsystem, "BASE");
    EXPECT_EQ(err->expression, r.text);
    EXPECT_EQ(err->position, r.position) << r.text;
  }
}

TEST_F(Expr, DeepNestingIsAnErrorNotACrash) {
  std::string deep(5000, '(');
  Ref<ErrorObject> err;
  // 5000 nested parentheses and a chain of 3001 additions are both rejected as syntax errors while
  // compiling.
  EXPECT_FALSE(recover(rt, [&] { return compile(rt, deep + "1" + std::string(5000, ')')); }, &err));
  EXPECT_EQ(err->genCode, eg::kSyntax);
  std::string chain = "1";
  for (int i = 0; i < 3000; ++i) chain += "+1";
  EXPECT_FALSE(recover(rt, [&] { return compile(rt, chain); }, &err));
  EXPECT_EQ(err->genCode, eg::kSyntax);
  // A block that calls itself ends in an error.
  PrivateScope scope(rt);
  scope.declare("b");
  evaluate(rt, "b := {|n| Eval(b, n + 1)}");
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "Eval(b, 1)"); }, &err));
  // A block that calls itself without end stops with a limit error when run, not at compile time.
  EXPECT_EQ(err->genCode, eg::kLimit);
}

TEST_F(Expr, LogicalOperatorsAndIifEvaluateOnlyWhatTheyNeed) {
  struct Row {
    const char* text;
    const char* value;
    int calls;  // how many times COUNTER() ran
  };
  std::vector<Row> rows{
      {".f. .and. Counter()", ".F.", 0},          {".t. .and. Counter()", ".T.", 1},
      {".t. .or. Counter()", ".T.", 0},           {".f. .or. Counter()", ".T.", 1},
      {"iif(.t., 1, Counter())", "1", 0},         {"iif(.f., Counter(), 2)", "2", 0},
      {"!(.f. .and. Counter()) .or. Counter()", ".T.", 0},
  };
  for (const auto& r : rows) {
    // CALLS is set back to 0 before each row, so the count belongs to that row alone.
    rt.service<Variables>().setPublic("CALLS", Value::integer(0));
    EXPECT_EQ(run(r.text), r.value) << r.text;
    EXPECT_EQ(run("calls"), std::to_string(r.calls)) << r.text;
  }
}

TEST_F(Expr, CacheReturnsTheSameCompiledExpression) {
  Ref<Expression> a = compile(rt, "1+2");
  Ref<Expression> b = compile(rt, "1+2");
  EXPECT_EQ(a.get(), b.get());
  // The cache looks up the exact text. "1 +2" differs only in spacing, but it is compiled apart,
  // which leaves two entries.
  EXPECT_NE(compile(rt, "1 +2").get(), a.get());
  EXPECT_EQ(compiledCount(rt), 2u);
}

}  // namespace
}  // namespace kob
