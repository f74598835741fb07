// An error of the language in a form's own expression (WHEN, VALID, a
// field's key, a default) is told naming the field and the form goes on
// with what was typed; a date field is given only a date.
#include "engine_fixture.h"
#include "vorlan/util/framework_error.h"

namespace kob::forms::test {
namespace {

class EngineFormFault : public EngineTest {
 protected:
  EngineFormFault() {
    pub("mCode", txt("    "));
    pub("mName", txt("    "));
  }
  bool shown(const std::string& utf8) const {
    for (const Screen& s : backend->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  // The form of the cases: "Codice" and "Nome", F10 saves.
  FormSpec twoFields(FieldTexts name) {
    FormSpec f = form("fault", "-9|SaveGets()");
    f.label(0, 0, "Codice:").field(0, 8, field("mCode", "XXXX"));
    f.label(1, 0, "Nome:").field(1, 8, std::move(name));
    return f;
  }
};

// Like the program's central handler: a form's failed expression is shown
// and logged and the form goes on (false); any other error ends the run.
class WithCentralHandler : public EngineFormFault {
 protected:
  std::vector<std::string> faults, others;
  Runtime::HandlerScope handler{rt, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
                                  if (e.subsystem == "Vorlan" && e.subCode == util::kFormFault && e.canDefault) {
                                    faults.push_back(e.description);
                                    return Value::logical(false);
                                  }
                                  others.push_back(e.summary());
                                  return std::nullopt;
                                }};
};

struct FormFaultCase {
  const char* name;
  FieldTexts texts;
  std::vector<int> script;  // the keys typed
  const char* savedName;
};

void PrintTo(const FormFaultCase& c, std::ostream* os) { *os << c.name; }

FieldTexts nameField(std::string when, std::string valid, std::string keys = {}) {
  FieldTexts t;
  t.source = "mName";
  t.picture = "XXXX";
  t.when = std::move(when);
  t.valid = std::move(valid);
  t.keys = std::move(keys);
  return t;
}

class FormFaults : public WithCentralHandler, public ::testing::WithParamInterface<FormFaultCase> {};

TEST_P(FormFaults, AreToldAndTheFormGoesOnWithWhatWasTyped) {
  const FormFaultCase& c = GetParam();
  for (int k : c.script) backend->key(k);
  EXPECT_TRUE(run(twoFields(c.texts)));
  EXPECT_TRUE(others.empty()) << others.front();
  ASSERT_FALSE(faults.empty());
  for (const std::string& d : faults)
    EXPECT_EQ(d.rfind("Errore nella maschera, campo Nome: argomento non valido in YEAR (", 0), 0u) << d;
  EXPECT_EQ(text("mCode"), "XY  ");
  EXPECT_EQ(text("mName"), c.savedName);
}

INSTANTIATE_TEST_SUITE_P(
    Expressions, FormFaults,
    ::testing::Values(
        // VALID fails on "AB": the box, the field stays; "OK" is accepted.
        FormFaultCase{"Valid", nameField("", "Trim(_VAR) == 'OK' .OR. Year(_VAR) > 0"),
                      {'X', 'Y', key::kEnter, 'A', 'B', key::kEnter, key::kEnter, key::kHome, 'O', 'K', key::kEnter,
                       key::kF10},
                      "OK  "},
        // A field key fails: the box, the field keeps "AB", F10 saves.
        FormFaultCase{"FieldKey", nameField("", "", "-1|Year(_VAR) > 0"),
                      {'X', 'Y', key::kEnter, 'A', 'B', key::kF2, key::kEnter, key::kF10}, "AB  "},
        // WHEN fails as Nome is entered once Codice is filled: Nome is
        // passed over, back to Codice, F10 saves.
        FormFaultCase{"When", nameField("Empty(GetVal('mCode')) .OR. Year(GetVal('mCode')) > 0", ""),
                      {'X', 'Y', key::kEnter, key::kEnter, key::kF10}, "    "}),
    [](const auto& i) { return std::string(i.param.name); });

// Without any handler to take it the form shows the message itself; Esc
// then leaves.
TEST_F(EngineFormFault, WithoutAHandlerTheFormShowsItAndEscLeaves) {
  backend->text("XY");
  backend->key(key::kEnter);
  backend->text("AB");
  backend->keys({key::kEnter, key::kEnter, key::kEsc});
  EXPECT_FALSE(run(twoFields(nameField("", "Year(_VAR) > 0"))));
  EXPECT_TRUE(shown("Errore nella maschera, campo Nome: argomento non valido in YEAR (\"AB\")"));
  // After the box the form is still there with both values typed.
  const Screen& last = backend->snapshots.back();
  EXPECT_EQ(last.textCp1252(5, 18, 4), "XY  ");
  EXPECT_EQ(last.textCp1252(6, 18, 4), "AB  ");
}

// A key whose choice is not a date, into the date field: refused with a
// message naming the field, which keeps its date; a date written as text
// is taken as that date.
struct DateChoiceCase {
  const char* name;
  Value chosen;
  Date saved;
  bool refused;
};

void PrintTo(const DateChoiceCase& c, std::ostream* os) { *os << c.name; }

class DateChoices : public WithCentralHandler, public ::testing::WithParamInterface<DateChoiceCase> {
 protected:
  DateChoices() {
    rt.functions().add("SCEGLI", [](Runtime& r, Args&) -> Value {
      const Value* c = r.service<Variables>().find("mChoice");
      r.service<Variables>().assign("_VAR", c ? *c : Value());
      return Value::logical(true);
    });
  }
};

TEST_P(DateChoices, IntoADateFieldOnlyADate) {
  const DateChoiceCase& c = GetParam();
  pub("mChoice", c.chosen);
  pub("mDate", Value::date(Date::fromYmd(2026, 3, 15)));
  FormSpec f = form("date", "-9|SaveGets()");
  f.label(0, 0, "Data prot.").field(0, 12, field("mDate", "", "", "", "-1|Scegli()"));
  f.label(1, 0, "Nome:").field(1, 12, field("mName", "XXXX"));
  backend->key(key::kF2);
  if (c.refused) backend->key(key::kEnter);
  backend->key(key::kF10);
  EXPECT_TRUE(run(f));
  EXPECT_TRUE(others.empty()) << others.front();
  ASSERT_TRUE(var("mDate").isDate());
  EXPECT_EQ(var("mDate").asDate(), c.saved);
  EXPECT_EQ(shown("Il campo \"Data prot.\" contiene solo una data:"), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DateChoices,
    ::testing::Values(DateChoiceCase{"InvoiceNumber", Value::text("000001"), Date::fromYmd(2026, 3, 15), true},
                      DateChoiceCase{"Number", Value::number(12), Date::fromYmd(2026, 3, 15), true},
                      DateChoiceCase{"DateAsText", Value::text("01/04/2026"), Date::fromYmd(2026, 4, 1), false},
                      DateChoiceCase{"Date", Value::date(Date::fromYmd(2026, 5, 2)), Date::fromYmd(2026, 5, 2), false}),
    [](const auto& i) { return std::string(i.param.name); });

// ForceRepl() of a text into the date field: false, the date kept.
TEST_F(WithCentralHandler, ForceReplOfATextIntoADateIsRefused) {
  pub("mDate", Value::date(Date::fromYmd(2026, 3, 15)));
  pub("mDone", Value::logical(true));
  FormSpec f = form("date", "-9|SaveGets()");
  f.label(0, 0, "Data prot.").field(0, 12, field("mDate"));
  f.label(1, 0, "Nome:").field(1, 12, field("mName", "XXXX", "", "(mDone := ForceRepl('mDate', 'AB'), .T.)"));
  backend->key(key::kEnter);
  backend->text("CD");
  // The check runs again under F10 (SaveGets): its box again.
  backend->keys({key::kEnter, key::kEnter, key::kF10, key::kEnter});
  EXPECT_TRUE(run(f));
  EXPECT_TRUE(others.empty()) << others.front();
  EXPECT_EQ(var("mDate").asDate(), Date::fromYmd(2026, 3, 15));
  EXPECT_FALSE(var("mDone").asLogical());
  EXPECT_TRUE(shown("Il campo \"Data prot.\" contiene solo una data:"));
}

}  // namespace
}  // namespace kob::forms::test
