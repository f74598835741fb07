// Field kinds and form functions: _LGET, BLANKGET, numeric masks with
// separators, passwords, pasting, FORCEREPL / GETVAL / GETPOS errors,
// nested forms of the same name.
#include "engine_fixture.h"
#include "platform/widgets/clipboard.h"

namespace kob::forms::test {
namespace {

// Members are destroyed in reverse order, so the handler scope ends before the vector it appends
// to.
class EngineFields : public EngineTest {
 protected:
  // Runs `fn` with a handler that records framework errors and gives `nil`.
  std::vector<Ref<ErrorObject>> errors;
  Runtime::HandlerScope handler{rt, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
                                  // Each framework error raised during the test is appended in
                                  // order, so tests count them and read their codes and texts.
                                  errors.push_back(Ref<ErrorObject>(&e));
                                  return Value();
                                }};
};

TEST_F(EngineFields, LGetAcceptsLongSearchTextAndCutsBackAfterValid) {
  pub("mCode", txt("AB1234"));
  pub("mLens", Value::array(std::vector<Value>{}));
  FormSpec f = form("lg", "-9|SAVEGETS()");
  // _LGET(16) lets the six-character field take 16 while being entered. The VALID block records
  // the length it sees and returns true.
  f.field(0, 0, field("mCode", "@!", "_LGET(16)", "(AAdd(mLens, Len(_VAR)), .T.)"));
  // A second field gives the cursor somewhere to go when the first one fills, so the form stays
  // open until F10.
  f.field(1, 0, field("aDummy[1]", "999"));
  pub("aDummy", Value::array(std::vector<Value>{num(0)}));
  // Sixteen characters fill the field, which ends by itself.
  backend->text("abcdefghijklmnop");
  backend->keys({key::kF10});
  EXPECT_TRUE(run(f));
  ASSERT_FALSE(var("mLens").asArray()->items.empty());
  EXPECT_EQ(var("mLens").asArray()->items[0].asNumber(), 16);
  // "@!" uppercases the input, and after VALID the value is cut back to its six characters.
  EXPECT_EQ(text("mCode"), "ABCDEF");
  // Shown as six characters before entry.
  EXPECT_EQ(screen().textCp1252(5, 10, 6), "      ");
  // At the first wait the field is shown at its entry width: "AB1234" padded to 16.
  EXPECT_EQ(firstWait().textCp1252(5, 10, 16), "AB1234          ");
}

TEST_F(EngineFields, BlankGetHidesAndSkipsTheField) {
  pub("mA", txt("abc"));
  pub("mB", txt("xyz"));
  FormSpec f = form("bg");
  f.label(0, 0, "Lab:");
  f.field(0, 4, field("mA", "XXX", "BLANKGET(4)"));
  f.field(1, 4, field("mB", "XXX"));
  backend->keys({key::kEsc});
  run(f);
  // The seven blanks cover both the four-column label and the three-column field.
  EXPECT_EQ(firstWait().textCp1252(5, 10, 7), "       ");
  // The cursor starts on row 6, the second field, because the first one is skipped.
  EXPECT_EQ(firstWait().cursorRow(), 6);
}

TEST_F(EngineFields, NumericWithSeparatorsEditedWithout) {
  pub("mAmt", Value::number(1234.5, 12, 2));
  FormSpec f = form("num");
  f.field(0, 0, field("mAmt", "@ZE 999,999,999.99"));
  f.field(1, 0, field("mOther", "XX"));
  pub("mOther", txt("ab"));
  backend->keys({key::kDown, key::kUp, key::kEsc});
  run(f);
  const auto& shots = backend->snapshots;
  // One snapshot per wait: on entering the amount, after Down and after Up.
  ASSERT_EQ(shots.size(), 3u);
  // Entered: the display width (14) blanked, the value without separators.
  const std::string active = shots[0].textCp1252(5, 10, 14);
  // While the amount is being edited, the thousands dots are gone and the decimal comma stays.
  EXPECT_EQ(active.find('.'), std::string::npos) << active;
  EXPECT_NE(active.find("1234,50"), std::string::npos) << active;
  // Left: with separators again.
  EXPECT_EQ(shots[1].textCp1252(5, 10, 14), "      1.234,50");
}

TEST_F(EngineFields, PasswordFailingValidShowsNoMessage) {
  pub("mPwd", txt("    "));
  FormSpec f = form("pw");
  f.field(0, 0, field("mPwd", "pXXXX", "", ".F."));
  backend->text("ab");
  backend->keys({key::kEnter, key::kEsc});
  EXPECT_FALSE(run(f));
  for (const Screen& s : backend->snapshots) EXPECT_EQ(findText(s, "Valore errato").first, -1);
  // The two typed characters are shown masked, and the rest of the four columns stays blank.
  EXPECT_EQ(backend->snapshots.back().textCp1252(5, 10, 4), "**  ");
}

TEST_F(EngineFields, PasteIntoAFieldDropsControlCharacters) {
  rt.service<widgets::Clipboard>().text = "A\tB\r\nC\x1b";
  pub("mA", txt("     "));
  FormSpec f = form("paste", "-9|SAVEGETS()");
  f.field(0, 0, field("mA", "XXXXX"));
  backend->key(key::ctrlLetter('V'), key::kCtrl);
  backend->key(key::kF10);
  EXPECT_TRUE(run(f));
  // The tab, the CR/LF pair and the escape byte are dropped, and the three letters are padded to
  // the width of 5.
  EXPECT_EQ(text("mA"), "ABC  ");
}

TEST_F(EngineFields, ForceReplBeyondTheFieldCountRaises1100) {
  pub("mA", txt("abc"));
  FormSpec f = form("fr", "-5|ForceRepl(2, 'x')\xA7-6|(ForceRepl('mA', 'zzz', .T.), .F.)");
  f.field(0, 0, field("mA", "XXX"));
  // F6 runs the -5 key and F7 the -6 key.
  backend->keys({key::kF6, key::kF7, key::kEsc});
  run(f);
  // Only the position 2, past the single field, raises an error. The call by name succeeds and
  // shows "zzz".
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->subCode, 1100);
  EXPECT_EQ(errors[0]->subsystem, "Vorlan");
  EXPECT_EQ(errors[0]->description, "Get name not found");
  EXPECT_EQ(errors[0]->operation, "ForceRepl()");
  EXPECT_EQ(backend->snapshots.back().textCp1252(5, 10, 3), "zzz");
}

TEST_F(EngineFields, GetValAndGetPosFindFieldsBySourceIgnoringCase) {
  pub("mA", txt("abc"));
  pub("mB", num(7));
  pub("mOut", Value());
  // GetVal takes a name in any case or a position. With .F. as its second argument, GetPos gives 0
  // for an unknown name, and because errors stays empty it raises nothing.
  FormSpec f = form("gv", "-5|(mOut := {GetVal('MA'), GetVal(2), GetPos('mb'), GetPos('nope', .F.)}, .F.)");
  f.field(0, 0, field("mA", "XXX"));
  f.field(1, 0, field("mB", "99"));
  backend->keys({key::kF6, key::kEsc});
  run(f);
  const ArrayData* a = var("mOut").asArray();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->items[0].asText(), "abc");
  EXPECT_EQ(a->items[1].asNumber(), 7);
  EXPECT_EQ(a->items[2].asNumber(), 2);
  EXPECT_EQ(a->items[3].asNumber(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EngineFields, GetValOfAnUnknownNameRaises1100) {
  FormSpec f = form("gv", "-5|GetVal('nope')");
  f.field(0, 0, field("mA", "XXX"));
  pub("mA", txt("abc"));
  backend->keys({key::kF6, key::kEsc});
  run(f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->subCode, 1100);
  EXPECT_EQ(errors[0]->operation, "GetVal()");
}

TEST_F(EngineFields, NestedFormsOfTheSameNameSeeTheirOwnArray) {
  pub("mA", txt("out"));
  pub("mDepth", num(0));
  pub("mSeen", Value());
  FormSpec f = form("nest",
                    "-4|(mDepth := mDepth + 1, iif(mDepth == 1, DataEntry('nest'), .F.), .F.)"
                    "\xA7-5|(mSeen := {nest[1], ThisForm():cFormName, mDepth}, .F.)");
  f.field(0, 0, field("mA", "XXX"));
  // Put in the catalog so DataEntry('nest') inside the form can find it.
  rt.service<FormCatalog>().add(f);
  // Outer: F5 opens the inner form; inner: type "in", F6 records, Esc.
  // Outer again: F6 records what it sees, Esc.
  backend->key(key::kF5);
  backend->text("in");
  backend->keys({key::kF6});
  backend->keys({key::kEsc, key::kF6, key::kEsc});
  EXPECT_FALSE(run(f));
  const ArrayData* a = var("mSeen").asArray();
  ASSERT_NE(a, nullptr);
  // The outer form's F6 overwrites mSeen last, and nest[1] still holds "out": the inner form's
  // typing did not reach the outer form's array.
  EXPECT_EQ(a->items[0].asText(), "out");
  EXPECT_EQ(a->items[1].asText(), "nest");
  // Once the run ends, no form is current and no hot key is left registered.
  EXPECT_FALSE(rt.service<CurrentForm>().form);
  EXPECT_EQ(con.hotKeys().size(), 0u);
}

TEST_F(EngineFields, InnerFormSeesItsOwnValues) {
  pub("mA", txt("out"));
  pub("mInner", Value());
  FormSpec f = form("nest", "-4|(DataEntry('nest'), .F.)\xA7-5|(mInner := nest[1], .F.)");
  f.field(0, 0, field("mA", "XXX"));
  rt.service<FormCatalog>().add(f);
  backend->key(key::kF5);
  backend->text("in");
  backend->keys({key::kF6, key::kEsc, key::kEsc});
  run(f);
  // Typing "in" over "out" replaces the first two characters and keeps the 't', giving "int".
  EXPECT_EQ(text("mInner"), "int");
}

TEST_F(EngineFields, DataEntryOfAMissingFormRaises1011) {
  evaluate(rt, "DataEntry('nessuno')");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->subCode, 1011);
}

TEST_F(EngineFields, DispOutAtWritesBesideTheField) {
  pub("mA", txt("abc"));
  FormSpec f = form("d");
  f.field(0, 0, field("mA", "XXX"));
  f.items.back().field.texts.decode = "Vrl_DispOutAt('Descrizione')";
  backend->keys({key::kEsc});
  run(f);
  // The field spans columns 10–12, and the text starts at 14, after a one-column gap.
  EXPECT_EQ(firstWait().textCp1252(5, 14, 11), "Descrizione");
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

TEST_F(EngineTest, ThisFormAndGetByNameReachTheFormObjects) {
  // Outside any form ThisForm() is nil, and it is nil again after run() returns.
  EXPECT_TRUE(eval("ThisForm()").isNil());
  pub("mA", txt("abc"));
  pub("mOut", Value());
  FormSpec f = form("obj",
                    "-5|(mOut := {ThisForm():cFormName, GetByName('ma'):nItem, "
                    "GetByName('MA'):varGet(), ThisForm():GetPos('mb')}, .F.)");
  f.field(0, 0, field("mB", "XXX"));
  f.field(1, 0, field("mA", "XXX"));
  pub("mB", txt("x"));
  backend->keys({key::kF6, key::kEsc});
  run(f);
  const ArrayData* a = var("mOut").asArray();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->items[0].asText(), "obj");
  // GetByName ignores case, and mA is the form's second field.
  EXPECT_EQ(a->items[1].asNumber(), 2);
  EXPECT_EQ(a->items[2].asText(), "abc");
  EXPECT_EQ(a->items[3].asNumber(), 1);
  EXPECT_TRUE(eval("ThisForm()").isNil());
}

}  // namespace
}  // namespace kob::forms::test
