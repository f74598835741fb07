// Objects in expressions through the class table, and table fields through
// the field access hook.
#include <gtest/gtest.h>

#include "lang_fixture.h"
#include "platform/lang/classes.h"
#include "platform/lang/recover.h"
#include "platform/lang/variables.h"

namespace kob {
namespace {

using testing::show;

// A report-like object: a position, a name and a child object.
class Report : public Object {
 public:
  std::string_view className() const override { return "TestReport"; }
  int row = 0, col = 0;
  std::string name = "libgio";
  // The child is null unless set, and the oChild getter then gives NIL.
  Ref<Report> child;
};

class PagedReport : public Report {
 public:
  std::string_view className() const override { return "TestPagedReport"; }
  int pages = 3;
};

class Objects : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::registerTestFunctions(rt);
    ClassInfo& c = rt.service<ClassTable>().define("TESTREPORT");
    // A member given both a getter and a setter is assignable. oChild and nPages have only a
    // getter, and assigning nPages raises sub-code 1005 in a later test.
    c.memberOf<Report>(
        "cName", [](Runtime&, Report& r) { return Value::text(r.name); },
        [](Runtime&, Report& r, const Value& v) { r.name = v.textCopy(); });
    c.memberOf<Report>("nRow", [](Runtime&, Report& r) { return Value::integer(r.row); },
                       [](Runtime&, Report& r, const Value& v) { r.row = static_cast<int>(v.asNumber()); });
    c.memberOf<Report>("oChild", [](Runtime&, Report& r) { return r.child ? Value::object(r.child) : Value(); });
    c.methodOf<Report>("SetPRC", [](Runtime&, Report& r, Args& a) {
      r.row = static_cast<int>(a[0].asNumber());
      r.col = static_cast<int>(a[1].asNumber());
      return Value::logical(true);
    });
    c.methodOf<Report>("PRow", [](Runtime&, Report& r, Args&) { return Value::integer(r.row); });
    // Passing &c as the parent lets TestPagedReport objects reach cName, nRow, SetPRC and PRow as
    // well as their own nPages.
    rt.service<ClassTable>().define("TestPagedReport", &c).memberOf<PagedReport>(
        "nPages", [](Runtime&, PagedReport& r) { return Value::integer(r.pages); });
    // oRep and THISREPORT() reach the same PagedReport, whose child is a plain Report named
    // "figlio", so changes made through one path show through the other.
    report = makeRef<PagedReport>();
    report->child = makeRef<Report>();
    report->child->name = "figlio";
    rt.service<Variables>().setPublic("oRep", Value::object(report));
    rt.functions().add("THISREPORT", [](Runtime& r, Args&) { return *r.service<Variables>().find("OREP"); });
  }
  std::string run(std::string_view text) { return show(evaluate(rt, text)); }
  Runtime rt;
  Ref<PagedReport> report;
};

TEST_F(Objects, MembersAndMethods) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The cases share state and run in order. SetPRC leaves row 48 for the later reads, and the
  // child's new name persists. "+= 2" gives 50, the postfix "++" yields 50 and leaves 51.
  std::vector<Case> cases{
      {"ThisReport():cName", "\"libgio\""},
      {"oRep:CNAME", "\"libgio\""},
      {"ThisReport():SetPRC(48, 0)", ".T."},
      {"ThisReport():PRow()", "48"},
      {"oRep:PRow", "48"},  // a method reached without parentheses
      {"oRep:nRow()", "48"},  // a member reached with empty parentheses
      {"oRep:nPages", "3"},   // a member of the subclass
      {"ThisReport():oChild:cName", "\"figlio\""},
      {"ThisReport():oChild:cName := 'altro'", "\"altro\""},
      {"oRep:oChild:cName", "\"altro\""},
      {"oRep:nRow += 2", "50"},
      {"oRep:nRow++", "50"},
      {"oRep:nRow", "51"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.text), c.expected) << c.text;
  EXPECT_EQ(report->row, 51);
  EXPECT_EQ(report->child->name, "altro");
}

TEST_F(Objects, MissingMembersRaiseClassicErrors) {
  Ref<ErrorObject> err;
  // recover returns false and fills err when the evaluation raises. An unknown member gives 1004
  // with the member name in upper case as the operation.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "oRep:nessuno"); }, &err));
  EXPECT_EQ(err->subCode, 1004);
  EXPECT_EQ(err->operation, "NESSUNO");
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "oRep:nPages := 4"); }, &err));  // read-only
  EXPECT_EQ(err->subCode, 1005);
  // Sending a message to a number is also 1004, and the error keeps the whole expression text.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "(1):cName"); }, &err));
  EXPECT_EQ(err->subCode, 1004);
  EXPECT_EQ(err->expression, "(1):cName");
}

TEST_F(Objects, ErrorObjectShowsItsMembers) {
  // The handler binds the error object as the private oErr and builds a text from its members.
  // That text becomes the value of the failing "1 + 'a'".
  Runtime::HandlerScope h(rt, [](Runtime& r, ErrorObject& e) -> std::optional<Value> {
    PrivateScope s(r);
    s.declare("oErr", Value::object(Ref<Object>(&e)));
    return evaluate(r, "oErr:description + '/' + oErr:operation + '/' + Str0(oErr:subCode)");
  });
  rt.functions().add("STR0", [](Runtime&, Args& a) { return Value::text(std::to_string(static_cast<int>(a[0].asNumber()))); });
  EXPECT_EQ(run("1 + 'a'"), "\"Argument error/+/1081\"");
}

class Fields : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::registerTestFunctions(rt);
    // Both areas have a TIPO field ("A" in mov, "Z" in tmov), which is how the tests tell which
    // area a bare name read. IMPORTO is 10.5, so importo * 2 gives 21.
    fields.addArea("mov", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("001")}, {"IMPORTO", Value::number(10.5, 12, 2)}});
    fields.addArea("tmov", {{"CONTIP", Value::text("F")}, {"TIPO", Value::text("Z")}});
    fields.current = 1;
    rt.setFieldAccess(&fields);
  }
  std::string run(std::string_view text) { return show(evaluate(rt, text)); }
  Runtime rt;
  testing::FakeFields fields;
};

TEST_F(Fields, NamesResolveToFieldsThenVariables) {
  PrivateScope s(rt);
  s.declare("tipo", Value::text("variabile"));
  s.declare("altro", Value::integer(5));
  struct Case {
    const char* text;
    const char* expected;
  };
  // A bare name finds the field before the private variable of the same name, and only M-> reaches
  // the variable. "altro" has no field, so it falls through to the variable. The "tipo" case right
  // after "tmov->(...)" shows that area 1 is current again.
  std::vector<Case> cases{
      {"tipo + codice", "\"A001\""},
      {"M->tipo", "\"variabile\""},
      {"tmov->tipo", "\"Z\""},
      {"TMOV->CONTIP", "\"F\""},
      {"FIELD->codice", "\"001\""},
      {"_FIELD->codice", "\"001\""},
      {"altro", "5"},
      {"tmov->(tipo + contip)", "\"ZF\""},
      {"tipo", "\"A\""},  // the current area is back
      {"(\"tmov\")->contip", "\"F\""},
      {"importo * 2", "21"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.text), c.expected) << c.text;
}

TEST_F(Fields, FieldsAreAssignableAndResolutionIsCachedByEpoch) {
  // Assigning through an alias writes the field. "codice :=" writes the field too, because no
  // variable has that name.
  evaluate(rt, "tmov->contip := 'C'");
  EXPECT_EQ(run("tmov->contip"), "\"C\"");
  evaluate(rt, "codice := '002'");  // no variable of that name: the field
  EXPECT_EQ(run("codice"), "\"002\"");
  // The first eval resolves "tipo" and caches the result. The ten evals after it add no find()
  // calls. selectArea bumps the epoch, so the next eval calls find() exactly once and reads area
  // 2's "Z".
  Ref<Expression> e = compile(rt, "tipo");
  e->eval(rt);
  int before = fields.finds;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(show(e->eval(rt)), "\"A\"");
  EXPECT_EQ(fields.finds, before);  // cached
  fields.selectArea(2);
  EXPECT_EQ(show(e->eval(rt)), "\"Z\"");  // the epoch changed: resolved again
  EXPECT_EQ(fields.finds, before + 1);
}

TEST_F(Fields, ConditionsOnFieldsFollowTheCurrentAreaAndExact) {
  PrivateScope s(rt);
  s.declare("cTipo", Value::text("A"));
  struct Case {
    const char* text;
    const char* inMov;       // area 1, EXACT off
    const char* inMovExact;  // area 1, EXACT on
    const char* inTmov;      // area 2, EXACT off
  };
  std::vector<Case> cases{
      {"tipo == \"A\"", ".T.", ".T.", ".F."},
      {"tipo = \"\"", ".T.", ".F.", ".T."},
      {"tipo != \"Z\"", ".T.", ".T.", ".F."},
      {"tipo == cTipo", ".T.", ".T.", ".F."},
      {"cTipo == \"A\" .and. tipo == \"Z\"", ".F.", ".F.", ".T."},
      {"(tipo == \"L\" .and. tipo == \"F\") .or. (tipo == \"A\" .and. cTipo = \"A\")", ".T.", ".T.", ".F."},
      {"(tipo == \"Z\" .or. tipo == \"Y\") .and. !(tipo != \"Z\")", ".F.", ".F.", ".T."},
      {"((tipo == \"A\" .or. tipo == \"Z\") .and. (cTipo == \"B\" .or. cTipo = \"A\")) .or. .f.", ".T.", ".T.",
       ".T."},
      {"iif(tipo == \"Z\" .or. tipo == \"Q\", \"si\", \"no\")", "\"no\"", "\"no\"", "\"si\""},
  };
  // Each text is compiled once and evaluated three ways. Area 1 is selected again each time
  // because the previous case ended in area 2. With EXACT off, "A" = "" is .T.; with it on, .F.;
  // == gives the same answer either way.
  for (const auto& c : cases) {
    Ref<Expression> e = compile(rt, c.text);
    fields.selectArea(1);
    rt.settings().exact = false;
    EXPECT_EQ(show(e->eval(rt)), c.inMov) << c.text;
    rt.settings().exact = true;
    EXPECT_EQ(show(e->eval(rt)), c.inMovExact) << c.text;
    rt.settings().exact = false;
    fields.selectArea(2);
    EXPECT_EQ(show(e->eval(rt)), c.inTmov) << c.text;
  }
  fields.selectArea(1);
}

TEST_F(Fields, NamesReadAfterCodeThatSelectsAnotherAreaFollowIt) {
  // Within one evaluation a bare name reads the area current at that moment:
  // after a call or an error handler that selected another one. Each text
  // runs first with lSel false, then, with nothing else changed, true.
  rt.functions().add("SELAREA", [](Runtime& r, Args& a) {
    r.fieldAccess()->selectArea(static_cast<int>(a[0].asNumber()));
    return Value::text("-");
  });
  PrivateScope s(rt);
  // lSel is a reference into the private scope, so setting it between evaluations changes what iif
  // sees without recompiling.
  Value& lSel = s.declare("lSel", Value::logical(false));
  struct Case {
    const char* text;
    const char* before;
    const char* after;
  };
  // With lSel true, SelArea(2) runs mid-expression, giving "A" + "-" + "Z". In the third text, 1 +
  // "x" raises; the handler selects area 2 and returns "+", so the result is "A+Z". In the fourth,
  // tmov->(tipo) reads "Z" and then restores area 1, so the result is "AZA".
  std::vector<Case> cases{
      {"tipo + iif(lSel, SelArea(2), \"\") + tipo", "\"AA\"", "\"A-Z\""},
      {"tipo == \"A\" .and. iif(lSel, SelArea(2), \"-\") == \"-\" .and. tipo == \"A\"", ".T.", ".F."},
      {"tipo + iif(lSel, 1 + \"x\", \"\") + tipo", "\"AA\"", "\"A+Z\""},
      {"tipo + iif(lSel, tmov->(tipo), \"\") + tipo", "\"AA\"", "\"AZA\""},
  };
  Runtime::HandlerScope h(rt, [](Runtime& r, ErrorObject&) -> std::optional<Value> {
    r.fieldAccess()->selectArea(2);
    return Value::text("+");
  });
  for (const auto& c : cases) {
    Ref<Expression> e = compile(rt, c.text);
    // Both area and lSel are reset before each pair, since the lSel-true run leaves area 2
    // current.
    fields.selectArea(1);
    lSel = Value::logical(false);
    EXPECT_EQ(show(e->eval(rt)), c.before) << c.text;
    lSel = Value::logical(true);
    EXPECT_EQ(show(e->eval(rt)), c.after) << c.text;
  }
  fields.selectArea(1);
}

TEST_F(Fields, ErrorsInsideNestedConditionsComeFromEachOperatorInTurn) {
  struct Raised {
    int subCode;
    std::string operation;
  };
  struct Case {
    const char* text;
    std::vector<Raised> raised;  // the handler gives 99 each time
  };
  // The 99 from the handler is not logical, so every enclosing operator raises in turn. For
  // example, in the second text "=" raises 1071, and its 99 makes .AND. raise 1078. In the fourth,
  // tipo == "B" is false, so the parenthesised part runs. "!=" reports its operation as "<>".
  std::vector<Case> cases{
      {"importo == \"A\"", {{1070, "=="}}},
      {"importo = \"A\" .and. tipo == \"A\"", {{1071, "="}, {1078, ".AND."}}},
      {"(tipo == \"A\" .and. importo != \"A\") .or. tipo == \"A\"", {{1072, "<>"}, {1078, ".AND."}, {1079, ".OR."}}},
      {"tipo == \"B\" .or. (importo == \"A\" .and. .t.)", {{1070, "=="}, {1078, ".AND."}, {1079, ".OR."}}},
      {"!(importo == \"A\")", {{1070, "=="}, {1077, ".NOT."}}},
  };
  for (const auto& c : cases) {
    std::vector<Raised> seen;
    // Each case gets its own handler scope and its own list. The handler also checks that every
    // error carries the full text.
    Runtime::HandlerScope h(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
      seen.push_back({e.subCode, e.operation});
      EXPECT_EQ(e.expression, c.text);
      return Value::integer(99);
    });
    EXPECT_EQ(run(c.text), "99") << c.text;
    ASSERT_EQ(seen.size(), c.raised.size()) << c.text;
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].subCode, c.raised[i].subCode) << c.text << " #" << i;
      EXPECT_EQ(seen[i].operation, c.raised[i].operation) << c.text << " #" << i;
    }
  }
}

TEST_F(Fields, CallArgumentsAreReleasedWhenAnArgumentFailsOrTheCallAssignsOne) {
  // Run under the leak checker: a long text evaluated before a failing
  // argument, and a long text a function assigns over a literal argument.
  Ref<ErrorObject> err;
  // The long UpperX result is already evaluated when "manca", neither a field nor a variable,
  // raises kNoVar.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "ADD2(UpperX(\"abcdefghijklmnopqrstuvwxyz\"), manca)"); }, &err));
  ASSERT_TRUE(err);
  EXPECT_EQ(err->genCode, eg::kNoVar);
  EXPECT_EQ(run("SetRef(\"x\", UpperX(\"abcdefghijklmnopqrstuvwxyz\") + codice)"), ".T.");
  // The empty argument still counts, so NArgs sees 4.
  EXPECT_EQ(run("NArgs(tipo, , \"ab\", 1)"), "4");
}

TEST_F(Fields, UnknownAliasAndFieldRaise) {
  Ref<ErrorObject> err;
  // An unknown alias gives kNoAlias with sub-code 1002, whether a field name or a parenthesised
  // expression follows it. A known alias with an unknown field gives kNoVar, and area 1 stays
  // current throughout.
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "nessuno->tipo"); }, &err));
  EXPECT_EQ(err->genCode, eg::kNoAlias);
  EXPECT_EQ(err->subCode, 1002);
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "mov->manca"); }, &err));
  EXPECT_EQ(err->genCode, eg::kNoVar);
  EXPECT_FALSE(recover(rt, [&] { return evaluate(rt, "nessuno->(1)"); }, &err));
  EXPECT_EQ(err->genCode, eg::kNoAlias);
  EXPECT_EQ(fields.current, 1);
}

}  // namespace
}  // namespace kob
