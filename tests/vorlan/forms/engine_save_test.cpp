// Saving a form: SAVEGETS on F10 with invalid and valid fields, writing
// variables, table fields and array elements; form keys and field keys.
#include <map>

#include "engine_fixture.h"
#include "vorlan/forms/keys/keybar.h"

namespace kob::forms::test {
namespace {

// One table "tmov" with text fields held in memory, as the table engine
// would show them to expressions.
class FakeFields : public FieldAccess {
 public:
  std::map<std::string, Value> values;  // upper-case field name
  bool find(std::string_view alias, std::string_view field, FieldSlot& out) override {
    if (upperName(alias) != "TMOV") return false;
    auto it = values.find(upperName(field));
    if (it == values.end()) return false;
    out.area = this;
    out.field = static_cast<int>(std::distance(values.begin(), it));
    return true;
  }
  bool hasAlias(std::string_view alias) const override { return upperName(alias) == "TMOV"; }
  Value get(const FieldSlot& slot) override { return std::next(values.begin(), slot.field)->second; }
  void put(const FieldSlot& slot, const Value& v) override { std::next(values.begin(), slot.field)->second = v; }
  int currentArea() const override { return 1; }
  bool selectAlias(std::string_view alias) override { return hasAlias(alias); }
  void selectArea(int) override {}
};

class EngineSave : public EngineTest {
 protected:
  void SetUp() override {
    fields.values["CONTIP"] = txt("C");
    rt.setFieldAccess(&fields);
    pub("mName", txt("Rossi"));
    pub("aRow", Value::array(std::vector<Value>{num(1), num(2)}));
  }
  // Name (variable), kind (table field), amount (array element, must be > 5).
  FormSpec saving() {
    FormSpec f = form("salva", "-9|SAVEGETS()");
    f.field(0, 0, field("mName", "XXXXX"));
    f.field(1, 0, field("tmov->contip", "!"));
    f.field(2, 0, field("aRow[2]", "999", "", "_VAR > 5"));
    return f;
  }
  FakeFields fields;
};

TEST_F(EngineSave, F10WithAnInvalidFieldShowsTheMessageAndWritesNothing) {
  // Change the name, F10: the amount (2) fails; the box is closed with Enter
  // and the cursor lands on the amount (row 7); Esc leaves.
  backend->text("Verdi");
  backend->keys({key::kF10, key::kEnter, key::kEsc});
  EXPECT_FALSE(run(saving()));
  bool shown = false;
  for (const Screen& s : backend->snapshots) shown = shown || findText(s, "Valore errato o non ammesso").first >= 0;
  EXPECT_TRUE(shown);
  bool titled = false;
  for (const Screen& s : backend->snapshots) titled = titled || findText(s, "ERRORE").first >= 0;
  EXPECT_TRUE(titled);
  EXPECT_EQ(backend->snapshots.back().cursorRow(), 7);
  EXPECT_EQ(text("mName"), "Rossi");
  EXPECT_EQ(fields.values["CONTIP"].asText(), "C");
  EXPECT_EQ(var("aRow").asArray()->items[1].asNumber(), 2);
}

TEST_F(EngineSave, F10WithAllValidWritesEverySource) {
  // Name, kind, then the amount is fixed to 9 and F10 saves.
  // Each field ends by itself when typed full.
  backend->text("Verdi");
  backend->text("f");
  backend->text("  9");
  backend->key(key::kF10);
  EXPECT_TRUE(run(saving()));
  EXPECT_EQ(text("mName"), "Verdi");
  EXPECT_EQ(fields.values["CONTIP"].asText(), "F");
  EXPECT_EQ(var("aRow").asArray()->items[1].asNumber(), 9);
}

TEST_F(EngineSave, FormKeyRefusedWhileTheFieldIsInvalid) {
  // In the amount field (value 2, invalid), F10 shows the message and the
  // cursor stays; the form key expression never runs.
  pub("mRan", Value::logical(false));
  FormSpec f = form("k", "-9|(mRan := .T.)");
  f.field(0, 0, field("aRow[2]", "999", "", "_VAR > 5"));
  backend->keys({key::kF10, key::kEnter, key::kEsc});
  EXPECT_FALSE(run(f));
  EXPECT_FALSE(var("mRan").asLogical());
}

TEST_F(EngineSave, FormKeyReturningFalseKeepsTheCursor) {
  pub("mCount", num(0));
  FormSpec f = form("k", "-5|(mCount := mCount + 1, .F.)");
  f.field(0, 0, field("mName", "XXXXX"));
  f.field(1, 0, field("aRow[1]", "999"));
  backend->keys({key::kF6, key::kF6, key::kEsc});
  EXPECT_FALSE(run(f));
  EXPECT_EQ(var("mCount").asNumber(), 2);
  for (const Screen& s : backend->snapshots) EXPECT_EQ(s.cursorRow(), 5);
}

TEST_F(EngineSave, ExitKeyTellsValidWhichKeyLeft) {
  pub("mKeys", Value::array(std::vector<Value>{}));
  FormSpec f = form("k", "-9|.T.");
  f.field(0, 0, field("mName", "XXXXX", "", "(AAdd(mKeys, _EXITKEY), .T.)"));
  f.field(1, 0, field("aRow[1]", "999"));
  backend->keys({key::kEnter, key::kUp, key::kF10});
  EXPECT_TRUE(run(f));
  const ArrayData* a = var("mKeys").asArray();
  ASSERT_EQ(a->items.size(), 2u);
  EXPECT_EQ(a->items[0].asNumber(), 0);
  EXPECT_EQ(a->items[1].asNumber(), -9);
}

Value lookupCode(Runtime& rt, Args&) {
  // What a look-up does: set _VAR, type the code and Enter, return false.
  rt.service<Variables>().assign("_VAR", Value::text("K01"));
  rt.service<Console>().queue().pushText("K01");
  rt.service<Console>().queue().push(key::kEnter);
  return Value::logical(false);
}

TEST_F(EngineSave, FieldKeyLookupSetsVarAndStaysUntilTheTypedEnter) {
  rt.functions().add("TESTLOOKUP", lookupCode);
  pub("mCode", txt("     "));
  pub("mValid", Value::array(std::vector<Value>{}));
  FormSpec f = form("lk", "-9|SAVEGETS()");
  f.field(0, 0, field("mCode", "!!!!!", "", "(AAdd(mValid, _VAR), .T.)", "-1|TestLookup()"));
  f.field(1, 0, field("mName", "XXXXX"));
  backend->keys({key::kF2, key::kF10});
  EXPECT_TRUE(run(f));
  EXPECT_EQ(text("mCode"), "K01  ");
  // While F2 ran, the field stayed on row 5 and showed the code; the typed
  // Enter then validated it once and moved on.
  const ArrayData* a = var("mValid").asArray();
  ASSERT_GE(a->items.size(), 1u);
  EXPECT_EQ(a->items[0].asText(), "K01  ");
  EXPECT_EQ(backend->snapshots.back().cursorRow(), 6);
}

TEST_F(EngineSave, FieldKeysAreBoundOnlyInTheirField) {
  pub("mHits", num(0));
  FormSpec f = form("fk");
  f.field(0, 0, field("mName", "XXXXX", "", "", "-4|(mHits := mHits + 1, .F.)"));
  f.field(1, 0, field("aRow[1]", "999"));
  backend->keys({key::kF5, key::kDown, key::kF5, key::kUp, key::kF5, key::kEsc});
  run(f);
  EXPECT_EQ(var("mHits").asNumber(), 2);
}

TEST_F(EngineSave, KeyFieldsGetYellowColours) {
  FormSpec f = form("fk");
  f.field(0, 0, field("mName", "XXXXX", "", "", "-1|.F."));
  f.field(1, 0, field("aRow[1]", "999"));
  backend->keys({key::kDown, key::kEsc});
  run(f);
  const Screen& s = backend->snapshots.back();
  const ColourSlots& slots = rt.service<ColourSlots>();
  EXPECT_EQ(s.attrAt(5, 10), static_cast<uint8_t>((slots.slot(18) & 0xF0) | 0x0E));
  EXPECT_EQ(firstWait().attrAt(5, 10), static_cast<uint8_t>(0xE0 | (slots.slot(19) & 0x0F)));
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

TEST_F(EngineTest, KeyBarOnTheBottomBorderAndClickable) {
  pub("mA", txt("abc"));
  FormSpec f = form("bar", "-5|.F.\xA7-9|.T.");
  f.field(0, 0, field("mA", "XXX"));
  // The bar sits right-aligned on row top + rows (5 + 8); a click on its
  // last cell presses F10.
  backend->mouse(key::kLeftDown, 13, 49);
  EXPECT_TRUE(run(f));
  const std::string bar = firstWait().textCp1252(13, 10, 40);
  EXPECT_NE(bar.find("F10"), std::string::npos) << bar;
  EXPECT_EQ(bar.substr(bar.size() - 3), "F10");
  EXPECT_EQ(firstWait().attrAt(13, 49), rt.service<ColourSlots>().slot(21));
  EXPECT_EQ(rt.service<KeyClickMap>().map(), "");
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

// Whether any screen seen while the program waited showed `utf8`.
bool shown(const std::vector<Screen>& screens, const std::string& utf8) {
  for (const Screen& s : screens)
    for (int r = 0; r < s.rows(); ++r)
      if (s.rowText(r).find(utf8) != std::string::npos) return true;
  return false;
}

TEST_F(EngineTest, F1InAFieldWithKeysOffersItsKeysAndQueuesTheChoice) {
  pub("mHit", Value::logical(false));
  pub("mA", txt("abc"));
  FormSpec f = form("ctx");
  f.field(0, 0, field("mA", "XXX", "", "", "-1#Cerca cliente|(mHit := .T., .F.)"));
  backend->keys({key::kF1, key::kEnter, key::kEsc});  // Enter chooses the first entry
  run(f);
  EXPECT_TRUE(var("mHit").asLogical());
  EXPECT_TRUE(shown(backend->snapshots, "Tasti attivi"));
  EXPECT_TRUE(shown(backend->snapshots, "Cerca cliente"));
  EXPECT_TRUE(shown(backend->snapshots, "   F1    Questo help di campo"));
}

TEST_F(EngineTest, ShiftF1OpensTheFormKeyMenu) {
  pub("mHit", Value::logical(false));
  pub("mA", txt("abc"));
  FormSpec f = form("menu", "-5#Salda|(mHit := .T., .F.)");
  f.field(0, 0, field("mA", "XXX"));
  backend->keys({key::kShiftF1, key::kEnter, key::kEsc});
  run(f);
  EXPECT_TRUE(var("mHit").asLogical());
  EXPECT_TRUE(shown(backend->snapshots, "Salda"));
}

}  // namespace
}  // namespace kob::forms::test

namespace kob::forms::test {
namespace {

Value countShots(Runtime& rt, Args&) {
  Value* n = rt.service<Variables>().find("mShots");
  *n = Value::integer(static_cast<int64_t>(n->asNumber()) + 1);
  return Value::logical(true);
}

TEST_F(EngineTest, CtrlF1TakesAScreenshotWithoutLeavingTheField) {
  rt.functions().add("VRL_SCREENSHOT", countShots);
  pub("mShots", num(0));
  pub("mA", txt("abc"));
  FormSpec f = form("shot");
  f.field(0, 0, field("mA", "XXX"));
  f.field(1, 0, field("mA", "XXX"));
  backend->keys({key::kCtrlF1, key::kAltF1, key::kEsc});
  EXPECT_FALSE(run(f));
  EXPECT_EQ(var("mShots").asNumber(), 1);
  for (const Screen& s : backend->snapshots) EXPECT_EQ(s.cursorRow(), 5);
}

}  // namespace
}  // namespace kob::forms::test
