// A test's stand-in for the application object: `installFakeApp<App>` makes
// one `App` per runtime, declares its text and logical members under the
// class name the object reports, and registers THISAPP to give it. `App`
// derives from Object and is default-constructible.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/lang/classes.h"
#include "platform/lang/runtime.h"

namespace kob::testing {

// The one stand-in of type App of a runtime.
template <class App>
struct FakeAppHolder {
  Ref<App> app = makeRef<App>();
};

template <class App>
App& fakeApp(Runtime& rt) {
  return *rt.service<FakeAppHolder<App>>().app;
}

template <class App>
Value fakeThisApp(Runtime& rt, Args&) {
  return Value::object(rt.service<FakeAppHolder<App>>().app);
}

template <class App>
void installFakeApp(Runtime& rt, std::initializer_list<std::pair<const char*, std::string App::*>> texts,
                    std::initializer_list<std::pair<const char*, bool App::*>> logicals = {}) {
  ClassInfo& c = rt.service<ClassTable>().define(fakeApp<App>(rt).className());
  for (const auto& [name, m] : texts)
    c.memberOf<App>(
        name, [m](Runtime&, App& a) { return Value::text(a.*m); },
        [m](Runtime&, App& a, const Value& v) { a.*m = v.textCopy(); });
  for (const auto& [name, m] : logicals)
    c.memberOf<App>(
        name, [m](Runtime&, App& a) { return Value::logical(a.*m); },
        [m](Runtime&, App& a, const Value& v) { a.*m = v.asLogical(); });
  rt.functions().add("THISAPP", fakeThisApp<App>);
}

}  // namespace kob::testing
