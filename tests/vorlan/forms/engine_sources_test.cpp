// The variables behind a form's fields as its expressions see them: a check,
// a WHEN and a key read the values typed in the same pass of the form, a
// value a key puts into such a variable shows in its field, and a form left
// with Esc gives the variables back what they held.
#include "engine_fixture.h"

namespace kob::forms::test {
namespace {

class EngineSources : public EngineTest {
 protected:
  EngineSources() {
    pub("daData", Value::date(Date::fromYmd(2025, 12, 1)));
    pub("aData", Value::date(Date::fromYmd(2025, 12, 31)));
    pub("mSeen", Value::date(Date()));
    pub("VP", Value::array(std::vector<Value>{num(0), txt(" ")}));
  }
  // A period whose end may not precede its start; F8 records the start as
  // the form shows it; F7 puts a date into the end's variable.
  FormSpec period() {
    FormSpec f = form("periodo", "-6|(aData := SToD('20251215'), .F.)\xA7-7|(mSeen := daData, .F.)\xA7-9|SaveGets()");
    f.label(0, 0, "dalla data :");
    f.field(0, 13, field("daData", "", "", "!Empty(_VAR)"));
    f.label(1, 0, "alla data  :");
    f.field(1, 13, field("aData", "", "", "_VAR >= daData"));
    return f;
  }
  bool shown(const std::string& utf8) const {
    for (const Screen& s : backend->snapshots)
      if (findText(s, utf8).first >= 0) return true;
    return false;
  }
  static Value day(int d, int m) { return Value::date(Date::fromYmd(2025, m, d)); }
};

TEST_F(EngineSources, ARangeTypedInOnePassIsCheckedAsTyped) {
  struct Case {
    const char* start;
    const char* end;
    bool accepted;
  };
  // The start held before the form is 01/12: 21/11-30/11 is a valid range,
  // 01/12-25/11 (with a start of 01/11 before the form) an inverted one.
  const Case cases[] = {{"21112025", "30112025", true}, {"01122025", "25112025", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + "-" + c.end);
    backend->snapshots.clear();
    pub("daData", c.accepted ? day(1, 12) : day(1, 11));
    pub("aData", day(31, 12));
    backend->text(c.start);
    backend->text(c.end);
    if (c.accepted) {
      backend->key(key::kF10);
      EXPECT_TRUE(run(period()));
      EXPECT_EQ(var("daData").asDate().dtos(), "20251121");
      EXPECT_EQ(var("aData").asDate().dtos(), "20251130");
      EXPECT_FALSE(shown("Valore errato"));
    } else {
      backend->keys({key::kEnter, key::kEsc});
      EXPECT_FALSE(run(period()));
      EXPECT_TRUE(shown("Valore errato o non ammesso nel campo \"alla data\":"));
      EXPECT_TRUE(shown("deve essere uguale o successiva a \"dalla data\" (01/12/2025)"));
      EXPECT_EQ(var("daData").asDate().dtos(), "20251101") << "Esc gives back the start held before";
      EXPECT_EQ(var("aData").asDate().dtos(), "20251231");
    }
  }
}

TEST_F(EngineSources, AKeyReadsTheTypedStartAndItsValueShowsInTheField) {
  // F8 on the end field records the start typed; F7 sets the end through
  // its variable: the field shows it and F10 saves it.
  backend->text("05122025");
  backend->keys({key::kF8, key::kF7, key::kF10});
  EXPECT_TRUE(run(period()));
  EXPECT_EQ(var("mSeen").asDate().dtos(), "20251205");
  EXPECT_EQ(var("aData").asDate().dtos(), "20251215");
  EXPECT_NE(backend->snapshots.back().rowText(6).find("15/12/2025"), std::string::npos) << "the end shown before F10";
}

TEST_F(EngineSources, AWhenSeesAnArrayElementTypedEarlier) {
  // The second field opens only when the first (an element of VP) is not 0,
  // as typed, and its WHEN blanks it otherwise.
  FormSpec f = form("metodo", "-9|SaveGets()");
  f.field(0, 0, field("VP[1]", "999", "", ""));
  f.field(1, 0, field("VP[2]", "!", "VP[1] != 0 .or. (VP[2] := ' ', .F.)", "_VAR $ ' 12'"));
  backend->keys({'5', key::kEnter, '2', key::kF10});
  EXPECT_TRUE(run(f));
  EXPECT_EQ(var("VP").asArray()->items[0].asNumber(), 5);
  EXPECT_EQ(var("VP").asArray()->items[1].textCopy(), "2");
}

}  // namespace
}  // namespace kob::forms::test
