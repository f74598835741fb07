// Named variables: privates hiding outer ones, release at scope end and on
// unwind, publics, listing, and the compiler's view of them.
#include <gtest/gtest.h>

#include "lang_fixture.h"
#include "platform/lang/recover.h"
#include "platform/lang/variables.h"

namespace kob {
namespace {

using testing::show;

// Each test gets a fresh Runtime with the test functions registered; vars refers to that Runtime's
// Variables service.
class Scope : public ::testing::Test {
 protected:
  void SetUp() override { testing::registerTestFunctions(rt); }
  // Texts come back quoted, so a text value pub reads as "\"pub\"".
  std::string run(std::string_view text) { return show(evaluate(rt, text)); }
  Runtime rt;
  // Initialised after rt because members are built in declaration order; moving this above rt
  // would bind it to an unbuilt Runtime.
  Variables& vars = rt.service<Variables>();
};

TEST_F(Scope, PrivateHidesOuterAndIsReleasedAtScopeEnd) {
  vars.setPublic("cDitta", Value::text("pub"));
  // The public was declared as cDitta and is found as cditta, so lookup ignores case.
  EXPECT_EQ(run("cditta"), "\"pub\"");
  {
    PrivateScope outer(rt);
    outer.declare("CDITTA", Value::text("outer"));
    EXPECT_EQ(run("cDitta"), "\"outer\"");
    {
      PrivateScope inner(rt);
      inner.declare("cditta", Value::text("inner"));
      EXPECT_EQ(run("CDITTA"), "\"inner\"");
      // Assignment writes to the innermost visible private, so the outer private still holds
      // "outer" once the inner scope ends.
      evaluate(rt, "cDitta := 'changed'");
      EXPECT_EQ(run("cDitta"), "\"changed\"");
    }
    EXPECT_EQ(run("cDitta"), "\"outer\"");
  }
  EXPECT_EQ(run("cDitta"), "\"pub\"");
  EXPECT_EQ(vars.scopeDepth(), 0u);
}

TEST_F(Scope, PrivatesAreReleasedWhenAnErrorUnwinds) {
  auto body = [&] {
    PrivateScope s(rt);
    s.declare("x", Value::integer(1));
    // Reading the undefined y raises an error that unwinds out of the lambda; PrivateScope's
    // destructor must still release x and pop the scope.
    evaluate(rt, "x + y");  // y does not exist
  };
  Ref<ErrorObject> err;
  EXPECT_FALSE(recover(rt, body, &err));
  // The error names the missing variable in upper case.
  EXPECT_EQ(err->operation, "Y");
  EXPECT_EQ(vars.find("x"), nullptr);
  EXPECT_EQ(vars.scopeDepth(), 0u);
}

TEST_F(Scope, AssignmentToUnknownNameCreatesPrivateInInnermostScope) {
  {
    PrivateScope s(rt);
    // An unknown name assigned inside a scope becomes a private of that scope and disappears with
    // it.
    evaluate(rt, "nuova := 5");
    EXPECT_EQ(run("nuova"), "5");
  }
  EXPECT_EQ(vars.find("NUOVA"), nullptr);
  evaluate(rt, "glob := 'g'");  // no scope open: a public
  EXPECT_EQ(run("glob"), "\"g\"");
  // Both the M-> and the MEMVAR-> prefixes reach the same public.
  EXPECT_EQ(run("M->glob"), "\"g\"");
  EXPECT_EQ(run("MEMVAR->glob"), "\"g\"");
}

TEST_F(Scope, SlotsStayPutWhileOtherVariablesComeAndGo) {
  PrivateScope s(rt);
  // declare returns a reference to the slot. The checks below show that this reference and find
  // keep the same address after 200 more declarations in two scopes, so adding variables must not
  // move existing slots.
  Value& a = s.declare("a", Value::integer(1));
  Value* before = vars.find("a");
  for (int i = 0; i < 100; ++i) s.declare("v" + std::to_string(i));
  {
    PrivateScope inner(rt);
    for (int i = 0; i < 100; ++i) inner.declare("w" + std::to_string(i));
  }
  EXPECT_EQ(vars.find("A"), before);
  EXPECT_EQ(&a, before);
  EXPECT_EQ(vars.declarePublic("p").asLogical(), false);  // new publics start as .F.
}

TEST_F(Scope, VisiblePrivatesAreListedMostRecentFirst) {
  PrivateScope s1(rt);
  s1.declare("A", Value::integer(1));
  s1.declare("B", Value::integer(2));
  PrivateScope s2(rt);
  s2.declare("a", Value::text("hides"));
  s2.declare("C", Value::logical(true));
  // The list has one entry per name, newest first. The a in s2 hides the A in s1, so A is listed
  // after C with s2's value, and B comes last.
  auto list = vars.visiblePrivates();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "C");
  EXPECT_EQ(list[1].name, "A");
  EXPECT_EQ(show(list[1].value), "\"hides\"");
  EXPECT_EQ(list[2].name, "B");
}

TEST_F(Scope, PublicsAreListedMostRecentFirstAndPrivatesDoNotHideThem) {
  vars.setPublic("CODAZ", Value::text("001"));
  vars.setPublic("codan", Value::text("2026"));
  // Setting an existing public changes its value but not its position, so codan, declared later,
  // stays first in the list.
  vars.setPublic("CODAZ", Value::text("002"));  // an existing public keeps its place
  PrivateScope s(rt);
  // A private with the same name does not affect the public listing: CODAN still shows "2026".
  s.declare("CODAN", Value::text("hidden"));
  auto list = vars.visiblePublics();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "CODAN");
  EXPECT_EQ(show(list[0].value), "\"2026\"");
  EXPECT_EQ(list[1].name, "CODAZ");
  EXPECT_EQ(show(list[1].value), "\"002\"");
  vars.releasePublic("CODAZ");
  EXPECT_EQ(vars.visiblePublics().size(), 1u);
}

TEST_F(Scope, NamesIgnoreCase) {
  vars.setPublic("CodAz", Value::text("001"));
  Value* slot = vars.find("CODAZ");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(vars.find("codaz"), slot);
  // intern gives the same pointer for any spelling and stores the name in upper case.
  EXPECT_EQ(vars.intern("cOdAz"), vars.intern("CODAZ"));
  EXPECT_EQ(vars.intern("codaz")->name(), "CODAZ");
  // Only the exact name matches: neither a prefix nor a longer name finds CODAZ.
  EXPECT_EQ(vars.find("CODA"), nullptr);
  EXPECT_EQ(vars.find("CODAZ_"), nullptr);
  vars.releasePublic("codaz");
  EXPECT_EQ(vars.find("CODAZ"), nullptr);
}

TEST_F(Scope, ByReferenceArgumentsWriteBack) {
  PrivateScope s(rt);
  s.declare("x", Value::integer(1));
  // With @x, SetRef writes through the reference; without @ it gets a copy, so x keeps "nuovo".
  EXPECT_EQ(run("SetRef(@x, 'nuovo')"), ".T.");
  EXPECT_EQ(run("x"), "\"nuovo\"");
  EXPECT_EQ(run("SetRef(x, 3)"), ".T.");  // by value: x unchanged
  EXPECT_EQ(run("x"), "\"nuovo\"");
  EXPECT_EQ(run("IsRef(@x)"), ".T.");
  EXPECT_EQ(run("IsRef(x)"), ".F.");
  // 21 arrives as parameter a. SetRef(@a, a * 2) sets a to 42, and the block's value is its last
  // expression, a.
  EXPECT_EQ(run("Eval({|a| SetRef(@a, a * 2), a}, 21)"), "42");
  // The reference taken through M-> reaches the private x; the comma list yields x's new value.
  EXPECT_EQ(run("SetRef(@M->x, 7), x"), "7");
}

TEST_F(Scope, MacrosCompileTheTextOfAVariable) {
  PrivateScope s(rt);
  s.declare("cExp", Value::text("1 + 2"));
  s.declare("cVar", Value::text("nome"));
  s.declare("nome", Value::text("Rossi"));
  s.declare("cSuff", Value::text("me"));
  s.declare("nNum", Value::integer(3));
  // The expanded text acts as one operand, giving (1 + 2) * 2 = 6 rather than 1 + 2 * 2 = 5.
  EXPECT_EQ(run("&cExp * 2"), "6");  // the macro is an operand: (1 + 2) * 2
  EXPECT_EQ(run("&cVar"), "\"Rossi\"");
  EXPECT_EQ(run("&(\"no\" + \"me\")"), "\"Rossi\"");
  // The text "no" joined with the value of cSuff ("me") forms the name nome.
  EXPECT_EQ(run("no&cSuff"), "\"Rossi\"");
  // The dot ends the macro name, so + "!" lies outside the expansion.
  EXPECT_EQ(run("&cVar. + \"!\""), "\"Rossi!\"");
  EXPECT_EQ(run("UpperX(&cVar.)"), "\"ROSSI\"");
  // A macro on the left of := assigns to the variable whose name is the text of cVar.
  evaluate(rt, "&cVar := 'Bianchi'");
  EXPECT_EQ(run("nome"), "\"Bianchi\"");
  Ref<ErrorObject> err;
  // A macro over a non-text value fails with subCode 1065.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "&nNum"); }, &err));
  EXPECT_EQ(err->subCode, 1065);
  s.declare("cBad", Value::text("1 +"));
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "&cBad"); }, &err));
  EXPECT_EQ(err->genCode, eg::kSyntax);
  // The error keeps the text that failed to compile.
  EXPECT_EQ(err->expression, "1 +");
  // cLoop expands to itself; evaluation stops with a kLimit error instead of recursing without
  // end.
  s.declare("cLoop", Value::text("&cLoop"));
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "&cLoop"); }, &err));
  EXPECT_EQ(err->genCode, eg::kLimit);
}

TEST_F(Scope, BlocksWithParameters) {
  PrivateScope s(rt);
  s.declare("x", Value::integer(100));
  EXPECT_EQ(run("Eval({|a, b| a + b}, 1, 2)"), "3");
  EXPECT_EQ(run("Eval({|x| x * 2}, 5)"), "10");  // the parameter hides the variable
  EXPECT_EQ(run("x"), "100");
  EXPECT_EQ(run("Eval({|| x + 1})"), "101");
  // A missing argument leaves its parameter NIL.
  EXPECT_EQ(run("Eval({|a| a})"), "NIL");
  // a := a + 1 makes a 2, then a * 10 gives 20.
  EXPECT_EQ(run("Eval({|a| a := a + 1, a * 10}, 1)"), "20");
  EXPECT_EQ(run("Eval(Eval({|a| {|b| a + b}}, 10), 5)"), "15");  // inner block sees the outer parameter
  EXPECT_EQ(run("Eval({||})"), "NIL");
  EXPECT_EQ(run("ValType({|| 1})"), "\"B\"");

  // compileBlock compiles the text of a block literal and keeps that text unchanged as source().
  Ref<BlockData> b = compileBlock(rt, "{|n| n * n}");
  Value args[1] = {Value::integer(7)};
  EXPECT_EQ(show(b->call(rt, args)), "49");
  EXPECT_EQ(b->source(), "{|n| n * n}");
  Ref<ErrorObject> err;
  // Text after the block literal makes the whole input a syntax error.
  EXPECT_FALSE(recover(rt, [&] { return compileBlock(rt, "{|n| n} + 1"); }, &err));
  EXPECT_EQ(err->genCode, eg::kSyntax);
  // blockFromExpression wraps a plain expression in a block with no parameters; the block reads x
  // (100) when it is called.
  Ref<BlockData> e = blockFromExpression(rt, "x + 1");
  EXPECT_EQ(show(e->call(rt, {})), "101");
}

TEST_F(Scope, AssignmentOperators) {
  PrivateScope s(rt);
  s.declare("n", Value::integer(10));
  s.declare("a", Value::array({Value::integer(1), Value::array({Value::integer(2), Value::integer(3)})}));
  struct Case {
    const char* text;
    const char* expected;
  };
  // The cases run in order and share n and a. n goes 10, 15, 12, 24, 6; n++ yields 6 and leaves 7;
  // ++n yields 8; n-- yields 8 and leaves 7; --n yields 6. a[2][1] += 1 turns 2 into 3, a[2,2]++
  // yields 3 and leaves 4, and x := y := 4 assigns from right to left.
  std::vector<Case> cases{
      {"n += 5", "15"},     {"n -= 3", "12"},   {"n *= 2", "24"},     {"n /= 4", "6"},
      {"n++", "6"},         {"n", "7"},         {"++n", "8"},         {"n--", "8"},
      {"--n", "6"},         {"a[1] := 9", "9"}, {"a[2][1] += 1", "3"}, {"a[2,2]++", "3"},
      {"a", "{9,{3,4}}"},   {"a[2][2]", "4"},   {"x := y := 4", "4"}, {"x + y", "8"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.text), c.expected) << c.text;
  Ref<ErrorObject> err;
  // a has two elements, so reading index 3 gives subCode 1132, assigning to index 0 gives 1133,
  // and indexing a number gives 1068.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "a[3]"); }, &err));
  EXPECT_EQ(err->subCode, 1132);
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "a[0] := 1"); }, &err));
  EXPECT_EQ(err->subCode, 1133);
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "n[1]"); }, &err));
  EXPECT_EQ(err->subCode, 1068);
}

TEST_F(Scope, TypeAndValType) {
  PrivateScope s(rt);
  s.declare("x", Value::integer(1));
  struct Case {
    const char* text;
    const char* expected;
  };
  // Type compiles and evaluates its text. It gives "U" for an unknown name or function, and "UE"
  // when the text fails to compile or fails while evaluating.
  std::vector<Case> cases{
      {"Type('x')", "\"N\""},          {"Type('x + 1')", "\"N\""},       {"Type('\"a\"')", "\"C\""},
      {"Type('manca')", "\"U\""},      {"Type('1 +')", "\"UE\""},        {"Type('x + \"a\"')", "\"UE\""},
      {"Type('NonEsiste()')", "\"U\""}, {"Type('{1}')", "\"A\""},        {"ValType(NIL)", "\"U\""},
      {"ValType(.t.)", "\"L\""},       {"ValType(Date0)", "\"D\""},      {"Type('Eval({|| x})')", "\"N\""},
  };
  // Declared after the cases are built but before they run, because the cases are only texts.
  s.declare("Date0", Value::date(Date()));
  for (const auto& c : cases) EXPECT_EQ(run(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace kob
