// How a form treats a refused value: leaving it back towards an earlier
// field on the forms that allow it, one box per refusal, the description
// of a field that another field's check set, a typed character the code
// page cannot hold.
#include "engine_fixture.h"

namespace kob::forms::test {
namespace {

// A form of three fields whose last check counts its runs and refuses a
// value that is not "OK"; the first field holds what the last depends on.
class EngineRefusal : public EngineTest {
 protected:
  EngineRefusal() {
    pub("mYear", txt("2019"));
    pub("mName", txt("AB"));
    pub("mCode", txt("  "));
    pub("mChecks", num(0));
    pub("mLast", txt(""));
  }
  // The year's check records the last year it accepted in mLast.
  FormSpec dependent(bool backUnchecked) {
    FormSpec f = form("dep", "-9|ALL_VALID()");
    f.field(0, 0, field("mYear", "9999", "", "Val(_VAR) > 2001 .and. (mLast := _VAR, .T.)"));
    f.field(1, 0, field("mName", "XX"));
    f.field(2, 0, field("mCode", "XX", "", "(mChecks := mChecks + 1, _VAR == 'OK')"));
    f.backUnchecked = backUnchecked;
    return f;
  }
  // Whether any screen seen while waiting showed `utf8`.
  bool shown(const std::string& utf8) const {
    for (const Screen& s : backend->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  // The waits for a key with a stop box on screen: one for each box closed
  // with one key.
  int boxWaits() const {
    int n = 0;
    for (const Screen& s : backend->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find("(X) ") != std::string::npos) {
          ++n;
          break;
        }
    return n;
  }
};

struct BackCase {
  const char* name;
  bool backUnchecked;
  std::vector<int> leave;  // the keys that leave the refused field
  int checks;              // runs of the check by the end
  const char* year;        // the last year accepted
};

class EngineBack : public EngineRefusal, public ::testing::WithParamInterface<BackCase> {};

// The check of the last field refuses "XY"; the user leaves it back to the
// year, types 2026 (accepted, on to the name) and ends with Esc.
TEST_P(EngineBack, LeavingARefusedFieldBackwards) {
  const BackCase& c = GetParam();
  backend->keys({key::kEnter, key::kEnter});
  backend->text("XY");        // fills the field, which ends: the check refuses
  backend->key(key::kEnter);  // closes the box
  for (int k : c.leave) backend->key(k);
  backend->text("2026");
  backend->keys({key::kEsc, key::kEsc});
  FormSpec f = dependent(c.backUnchecked);
  run(f);
  EXPECT_EQ(var("mChecks").asNumber(), c.checks) << c.name;
  EXPECT_EQ(text("mLast"), c.year) << c.name;
}

// Without the rule the move out of the refused field runs its check again:
// the cursor stays, and the box of that refusal takes the typed year.
INSTANTIATE_TEST_SUITE_P(
    Forms, EngineBack,
    ::testing::Values(BackCase{"Up", true, {key::kUp, key::kUp, key::ctrlLetter('Y')}, 1, "2026"},
                      BackCase{"ShiftTab", true, {key::kShiftTab, key::kShiftTab, key::ctrlLetter('Y')}, 1, "2026"},
                      BackCase{"CtrlHome", true, {key::kCtrlHome, key::ctrlLetter('Y')}, 1, "2026"},
                      BackCase{"Checked", false, {key::kUp}, 2, "2019"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineRefusal, AClickOnAnEarlierFieldLeavesUncheckedTooAndTheConfirmKeyChecksAgain) {
  backend->keys({key::kEnter, key::kEnter});
  backend->text("XY");
  backend->key(key::kEnter);                      // closes the box of the first refusal
  backend->mouse(key::kLeftDown, 5, 11);           // the year, row 5
  backend->keys({key::kF10, key::kEnter});        // the check runs again: refused, box closed
  backend->keys({key::kEsc});
  FormSpec f = dependent(true);
  EXPECT_FALSE(run(f));
  EXPECT_EQ(var("mChecks").asNumber(), 2) << "once at Enter, once at F10, never at the click";
}

struct BoxCase {
  const char* valid;
  bool genericBox;
};

class EngineOneBox : public EngineRefusal, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(EngineOneBox, OneBoxPerRefusal) {
  const BoxCase& c = GetParam();
  pub("mA", txt("  "));
  FormSpec f = form("box");
  f.field(0, 0, field("mA", "XX", "", c.valid));
  backend->text("12");
  backend->keys({key::kEnter, key::kEsc});  // Enter closes the one box
  run(f);
  EXPECT_EQ(boxWaits(), 1) << c.valid;
  EXPECT_EQ(shown("Valore errato o non ammesso"), c.genericBox) << c.valid;
}

INSTANTIATE_TEST_SUITE_P(Forms, EngineOneBox,
                         ::testing::Values(BoxCase{"(Vrl_MsgStop('Codice ditta inesistente'), .F.)", false},
                                           BoxCase{"_VAR == 'OK'", true}));

TEST_F(EngineRefusal, AFieldSetByAnotherFieldsCheckShowsItsDescriptionAtOnce) {
  pub("mKind", txt("N"));
  pub("mForm", txt("SR"));
  pub("mSeen", txt(""));
  FormSpec f = form("desc");
  f.field(0, 0, field("mKind", "!", "", "(_VAR == 'S' .and. ForceRepl('mForm', 'PF', .T.)) .or. _VAR == 'N'"));
  f.field(1, 0, field("mForm", "!!"));
  f.items.back().field.texts.decode = "Vrl_DispOutAt(PadR(iif(_VAR == 'PF', 'Persona fisica', 'Altra forma'), 16))";
  f.field(2, 0, field("mSeen", "XX"));
  backend->text("S");  // ends the one-character field; its check sets the form
  backend->key(key::kEsc);
  run(f);
  ASSERT_GE(backend->snapshots.size(), 2u);
  EXPECT_EQ(backend->snapshots[0].textCp1252(6, 13, 14), "Altra forma   ");
  const Screen& after = backend->snapshots[1];  // waiting in the second field
  EXPECT_EQ(after.textCp1252(6, 10, 2), "PF");
  EXPECT_EQ(after.textCp1252(6, 13, 14), "Persona fisica") << after.dumpText();
  EXPECT_EQ(after.textCp1252(5, 10, 1), "S") << "the checked field keeps its own value";
}

TEST_F(EngineRefusal, ACharacterTheCodePageLacksIsTold) {
  pub("mA", txt("  "));
  FormSpec f = form("lost");
  f.field(0, 0, field("mA", "XX"));
  KeyEvent lost{key::kLostChar};
  lost.lost = U'\u0416';
  backend->event(lost);
  backend->keys({key::kEnter, key::kEsc});  // closes the box
  run(f);
  EXPECT_TRUE(shown("Il carattere U+0416 non esiste")) << "said, not dropped silently";
  EXPECT_EQ(text("mA"), "  ");
}

}  // namespace
}  // namespace kob::forms::test
