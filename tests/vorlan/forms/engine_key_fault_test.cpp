// A key whose handler fails unexpectedly, and an impossible date: the form
// says what happened and goes on with what was typed.
#include <stdexcept>

#include "engine_fixture.h"
#include "vorlan/util/framework_error.h"

namespace kob::forms::test {
namespace {

// The constructor publishes mName as four spaces and mCode as two. It registers BOOM, which always
// throws std::out_of_range. The error handler below then turns that throw into a recorded error
// instead of a crash.
class EngineKeyFault : public EngineTest {
 protected:
  EngineKeyFault() {
    pub("mName", txt("    "));
    pub("mCode", txt("  "));
    // The exception's message is what the test later expects as the error's detail. This shows
    // that the thrown text reaches the handler as the error's first argument.
    rt.functions().add("BOOM", [](Runtime&, Args&) -> Value { throw std::out_of_range("basic_string::substr"); });
  }
  // Whether any screen seen while waiting showed `utf8`.
  bool shown(const std::string& utf8) const {
    for (const Screen& s : backend->snapshots)
      for (int r = 0; r < s.rows(); ++r)
        if (s.rowText(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  // What the handler was given, each error once; each gets false.
  struct Seen {
    std::string subsystem, description, operation, detail;
    int subCode = 0;
    bool canDefault = false;
  };
  std::vector<Seen> errors;
  // `errors` is declared before `handler`, so it is built first and the lambda can push into it
  // from the moment the scope is installed. Answering false is the reply the test then expects the
  // form to survive.
  Runtime::HandlerScope handler{rt, [this](Runtime&, ErrorObject& e) -> std::optional<Value> {
                                  // The detail is empty when the error carries no arguments, so
                                  // `args[0]` is only read when one exists.
                                  errors.push_back({e.subsystem, e.description, e.operation,
                                                    e.args.empty() ? std::string() : e.args[0].textCopy(), e.subCode,
                                                    e.canDefault});
                                  return Value::logical(false);
                                }};
};

struct FaultCase {
  const char* name;
  std::string formKeys, fieldKeys;
  // The key that fires Boom() in this case: F2 for the field binding -1, or F9 for the form
  // binding -8.
  int key;
};

class EngineKeyFaults : public EngineKeyFault, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EngineKeyFaults, BecomeTheFrameworksErrorAndTheFormGoesOn) {
  const FaultCase& c = GetParam();
  FormSpec f = form("boom", c.formKeys);
  f.field(0, 0, field("mName", "XXXX", "", "", c.fieldKeys));
  f.field(1, 0, field("mCode", "XX"));
  backend->text("AB");
  backend->key(c.key);
  backend->key(key::kF10);
  // F10 still runs SaveGets() after the fault, so run returns true. Exactly one error must have
  // been seen.
  EXPECT_TRUE(run(f));
  ASSERT_EQ(errors.size(), 1u);
  const Seen& e = errors.front();
  EXPECT_EQ(e.subsystem, "Vorlan");
  EXPECT_EQ(e.subCode, util::kKeyFault);
  EXPECT_EQ(e.description, "Errore interno nella funzione del tasto");
  EXPECT_EQ(e.operation, "Boom()");
  EXPECT_TRUE(e.canDefault);
  EXPECT_EQ(e.detail, "basic_string::substr");
  // "AB" typed into the four-wide field survives the fault, padded to "AB  ".
  EXPECT_EQ(text("mName"), "AB  ");
}

INSTANTIATE_TEST_SUITE_P(Keys, EngineKeyFaults,
                         ::testing::Values(FaultCase{"FieldKey", "-9|SaveGets()", "-1|Boom()", key::kF2},
                                           FaultCase{"FormKey", "-8|Boom()\xA7-9|SaveGets()", "", key::kF9}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EngineKeyFault, AnImpossibleDateIsRefusedWithItsReason) {
  pub("mDate", Value::date(Date()));
  FormSpec f = form("date", "-9|SaveGets()");
  f.field(0, 0, field("mDate"));
  f.field(1, 0, field("mCode", "XX"));
  // Eight digits fill the date field. February has no 31st, so the check refuses it with a box.
  backend->text("31022026");  // the full field is left at once: refused
  backend->keys({key::kEnter, key::kHome});  // the box closed, back to the start
  backend->text("28022026");
  backend->text("OK");
  backend->key(key::kF10);
  EXPECT_TRUE(run(f));
  EXPECT_TRUE(shown("Data non valida: 31/02/2026"));
  EXPECT_EQ(var("mDate").asDate(), Date::fromYmd(2026, 2, 28));
  // A refused date is told on screen and never reaches the error handler.
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace kob::forms::test
