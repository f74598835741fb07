// The input loop of the form engine: moving between fields, WHEN, Esc,
// forms where no field can be entered.
#include "engine_fixture.h"

namespace kob::forms::test {
namespace {

class EngineLoop : public EngineTest {
 protected:
  // Three fields at columns 20, 30 and 40 of row 6; the second refuses entry
  // when mSkip is true.
  FormSpec three() {
    FormSpec f = form("tre");
    f.label(0, 0, "Campi");
    f.field(1, 10, field("mA", "XXX"));
    f.field(1, 20, field("mB", "XXX", "!mSkip"));
    f.field(1, 30, field("mC", "XXX"));
    return f;
  }
  void SetUp() override {
    pub("mA", txt("aaa"));
    pub("mB", txt("bbb"));
    pub("mC", txt("ccc"));
    pub("mSkip", Value::logical(true));
  }
};

TEST_F(EngineLoop, TabEnterAndUpWrapRoundAndSkipRefusedField) {
  // Start on A (col 20); Tab skips B to C; Enter wraps to A; Up wraps to C;
  // Up skips B to A; Esc.
  backend->keys({key::kTab, key::kEnter, key::kUp, key::kUp, key::kEsc});
  EXPECT_FALSE(run(three()));
  EXPECT_EQ(cursorCols(), (std::vector<int>{20, 40, 20, 40, 20}));
}

TEST_F(EngineLoop, FieldEnteredWhenAllowed) {
  pub("mSkip", Value::logical(false));
  backend->keys({key::kTab, key::kTab, key::kShiftTab, key::kEsc});
  EXPECT_FALSE(run(three()));
  EXPECT_EQ(cursorCols(), (std::vector<int>{20, 30, 40, 30}));
}

TEST_F(EngineLoop, DrawsFrameLabelsAndValues) {
  backend->keys({key::kEsc});
  run(three());
  const Screen& s = firstWait();
  EXPECT_EQ(rowSlice(s, 5, 10, 5), "Campi");
  EXPECT_EQ(rowSlice(s, 6, 20, 3), "aaa");
  EXPECT_EQ(rowSlice(s, 6, 30, 3), "bbb");
  // The refused field is drawn in the standard colour, the others in the
  // unselected one (A has the focus colour).
  const ColourSlots& slots = rt.service<ColourSlots>();
  EXPECT_EQ(s.attrAt(6, 30), slots.slot(17));
  EXPECT_EQ(s.attrAt(6, 40), slots.slot(18));
  EXPECT_EQ(s.attrAt(6, 20), slots.slot(19));
  // The window is removed at the end.
  EXPECT_EQ(screen().textCp1252(5, 10, 5), "     ");
}

TEST_F(EngineLoop, EscRestoresEntryValueAndWritesNoSource) {
  backend->text("XY");
  backend->key(key::kEsc);
  EXPECT_FALSE(run(three()));
  EXPECT_EQ(text("mA"), "aaa");
}

TEST_F(EngineLoop, EscAfterAMoveKeepsEarlierFieldsInTheFormArrayOnly) {
  pub("mSeen", Value());
  FormSpec f = three();
  f.formKeys = "-5|(mSeen := tre[1], .F.)";
  backend->text("XY");
  backend->keys({key::kTab, key::kF6, key::kEsc});
  EXPECT_FALSE(run(f));
  EXPECT_EQ(text("mSeen"), "XYa");
  EXPECT_EQ(text("mA"), "aaa");  // SAVEGETS never ran
}

TEST_F(EngineLoop, NoEnterableFieldWaitsForAKey) {
  FormSpec f = form("none", "-9|.T.");
  f.field(0, 0, field("mA", "XXX", ".F."));
  f.field(0, 10, field("mB", "XXX", ".F."));
  backend->keys({key::kEsc});
  EXPECT_FALSE(run(f));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  backend->keys({key::kDown, key::kF10});
  EXPECT_TRUE(run(f));
}

TEST_F(EngineLoop, NoEnterableFieldRunsOutOfScriptRatherThanCycling) {
  FormSpec f = form("none");
  f.field(0, 0, field("mA", "XXX", ".F."));
  EXPECT_THROW(run(f), InputExhausted);
  // The form was closed on the way out.
  EXPECT_EQ(con.hotKeys().size(), 0u);
  EXPECT_FALSE(rt.service<CurrentForm>().form);
}

TEST_F(EngineLoop, SingleFieldFormStaysOnEnter) {
  FormSpec f = form("one");
  f.field(0, 0, field("mA", "XXX", "", "(mCount := mCount + 1, .T.)"));
  pub("mCount", num(0));
  backend->keys({key::kEnter, key::kEnter, key::kEsc});
  EXPECT_FALSE(run(f));
  EXPECT_EQ(var("mCount").asNumber(), 2);
}

TEST_F(EngineLoop, ProtocolVariablesExistOnlyWhileTheFormRuns) {
  pub("mInit", Value());
  FormSpec f = form("proto", "-9|(mInit := {_INIT, Len(GETLIST), ValType(proto), _EXITKEY}, .T.)");
  f.field(0, 0, field("mA", "XXX", "(mWhenInit := _INIT, .T.)"));
  pub("mWhenInit", Value());
  backend->key(key::kF10);
  EXPECT_TRUE(run(f));
  const ArrayData* a = var("mInit").asArray();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->items[0].asLogical());
  EXPECT_EQ(a->items[1].asNumber(), 1);
  EXPECT_EQ(a->items[2].asText(), "A");
  EXPECT_EQ(a->items[3].asNumber(), -9);
  EXPECT_FALSE(var("mWhenInit").asLogical());  // last WHEN ran during input
  EXPECT_EQ(var("GETLIST").type(), ValueType::Nil);
  EXPECT_EQ(var("_INIT").type(), ValueType::Nil);
  EXPECT_EQ(var("proto").type(), ValueType::Nil);
}

TEST_F(EngineLoop, WhenSeesInitTrueWhileShown) {
  pub("mLog", Value::array(std::vector<Value>{}));
  FormSpec f = form("init");
  f.field(0, 0, field("mA", "XXX", "(AAdd(mLog, _INIT), .T.)"));
  backend->key(key::kEsc);
  run(f);
  const ArrayData* a = var("mLog").asArray();
  ASSERT_EQ(a->items.size(), 2u);
  EXPECT_TRUE(a->items[0].asLogical());
  EXPECT_FALSE(a->items[1].asLogical());
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

TEST_F(EngineTest, FormWithoutFieldsShowsLabelsAndWaitsForItsKeys) {
  pub("mCount", num(0));
  FormSpec f = form("vuota", "-4|(mCount := mCount + 1, .F.)\xA7-9|.T.");
  f.label(1, 2, "Solo testo");
  backend->keys({key::kF5, 'a', key::kF5, key::kF10});
  EXPECT_TRUE(run(f));
  EXPECT_EQ(var("mCount").asNumber(), 2);
  EXPECT_EQ(firstWait().textCp1252(6, 12, 10), "Solo testo");
  backend->keys({key::kEsc});
  EXPECT_FALSE(run(f));
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

TEST_F(EngineTest, TooltipsFollowTheMouseWhenHelpIsOn) {
  rt.service<FormHelp>().on = true;
  pub("mA", txt("abc"));
  pub("mB", txt("xyz"));
  FormSpec f = form("tip", "-4#Salda partita|.F.\xA7-9|.T.");
  f.field(0, 0, field("mA", "XXX"));
  f.field(1, 0, field("mB", "XXX"));
  f.items.back().field.texts.help = "Codice del cliente";
  // Over field 2 (row 6), then over the bar's first key (row 13), then
  // nowhere.
  backend->mouse(key::kMouseMove, 6, 11);
  backend->mouse(key::kMouseMove, 13, firstBarColumn());
  backend->mouse(key::kMouseMove, 10, 30);
  backend->key(key::kEsc);
  run(f);
  const auto& shots = backend->snapshots;
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[1].textCp1252(7, 10, 18), "Codice del cliente");
  EXPECT_EQ(shots[1].attrAt(7, 10), rt.service<ColourSlots>().slot(24));
  EXPECT_EQ(shots[2].textCp1252(7, 10, 18), std::string(18, ' '));
  EXPECT_NE(shots[2].textCp1252(12, 0, 128).find("Salda partita"), std::string::npos);
  EXPECT_EQ(shots[3].textCp1252(12, 0, 128).find("Salda partita"), std::string::npos);
}

}  // namespace
}  // namespace kob::forms::test
