// Test functions registered by the language-layer tests.
#include "lang_fixture.h"

#include "platform/lang/variables.h"

namespace kob::testing {

// The language's own functions are registered first, and the test functions below are added after
// them.
void registerTestFunctions(Runtime& rt) {
  registerLanguageFunctions(rt);
  rt.functions().add("ADD2", [](Runtime&, Args& a) { return Value::number(a[0].asNumber() + a[1].asNumber()); });
  rt.functions().add("UPPERX", [](Runtime&, Args& a) { return Value::text(upperName(a[0].asText())); });
  rt.functions().add("SETREF", [](Runtime&, Args& a) {
    // Args::assign stores the second argument into argument 0. When the caller passed @x, this is
    // how x changes; ISREF reports whether argument 0 came by reference.
    a.assign(0, a[1]);
    return Value::logical(true);
  });
  rt.functions().add("ISREF", [](Runtime&, Args& a) { return Value::logical(a.isRef(0)); });
  rt.functions().add("COUNTER", [](Runtime& r, Args&) {
    Value& calls = r.service<Variables>().declarePublic("CALLS");
    // Each call reads CALLS as a number, adds one and stores the result back as an integer.
    calls = Value::integer(static_cast<int64_t>(calls.asNumber()) + 1);
    return Value::logical(true);
  });
  rt.functions().add("NARGS", [](Runtime&, Args& a) { return Value::integer(a.size()); });
  rt.functions().add("FAILS", [](Runtime& r, Args&) {
    // The error is an argument error with sub-code 7777. canSubstitute lets a handler supply a
    // value, and whatever raise() returns becomes FAILS's result.
    auto e = makeError(eg::kArg, 7777, "TEST", "fallita", "FAILS");
    e->canSubstitute = true;
    return r.raise(e);
  });
}

}  // namespace kob::testing
