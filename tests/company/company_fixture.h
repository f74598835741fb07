// A runtime over a fresh temporary folder with a small application object
// (cDatPath, cExePath, cUser), the company functions registered and a
// headless console whose screens are kept, for the tests of the company
// folder functions.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "company/company_functions.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/lang/classes.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"

namespace kob::company::test {

class FakeApp : public Object {
 public:
  std::string_view className() const override { return "FAKEAPP"; }
  // Plain strings that defineFakeApp exposes to scripts as readable and writable members.
  std::string cDatPath, cExePath, cUser;
};

struct FakeAppHolder {
  // A single app per runtime, reached through the runtime's service, so the object scripts see is
  // the one app() returns.
  Ref<FakeApp> app = makeRef<FakeApp>();
};

// THISAPP hands scripts the holder's object, so a member a script sets shows up in app() in the
// test.
inline Value fnThisApp(Runtime& rt, Args&) { return Value::object(rt.service<FakeAppHolder>().app); }

inline void defineFakeApp(Runtime& rt) {
  ClassInfo& c = rt.service<ClassTable>().define("FAKEAPP");
  // Binds a getter and a setter through the member pointer `m`. The setter stores a copy of the
  // value's text.
  auto text = [&c](const char* name, std::string FakeApp::*m) {
    c.memberOf<FakeApp>(
        name, [m](Runtime&, FakeApp& a) { return Value::text(a.*m); },
        [m](Runtime&, FakeApp& a, const Value& v) { a.*m = v.textCopy(); });
  };
  text("cDatPath", &FakeApp::cDatPath);
  text("cExePath", &FakeApp::cExePath);
  text("cUser", &FakeApp::cUser);
  rt.functions().add("THISAPP", fnThisApp);
}

// Keeps the text of the screen at every wait for input.
class RecordingBackend : public HeadlessBackend {
 public:
  bool pump(KeyQueue& queue, int timeoutMs, const Screen& screen) override {
    // The screen is recorded before the base backend pumps, so `screens` gains one dump at every
    // wait for input.
    screens.push_back(screen.dumpText());
    return HeadlessBackend::pump(queue, timeoutMs, screen);
  }
  bool showed(const std::string& utf8) const {
    // Searches every recorded screen for a substring, not just the last one.
    for (const std::string& s : screens)
      if (s.find(utf8) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> screens;
};

class CompanyTest : public ::testing::Test {
 protected:
  CompanyTest() {
    // The process id together with a counter shared across fixtures gives each test its own
    // folder, both across processes and within one.
    static std::atomic<int> serial{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("kob_company_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    // Clears anything left behind by an earlier run that reused the same name.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "dati");
    std::filesystem::create_directories(dir_ / "prog");
    defineFakeApp(rt);
    registerCompanyPathFunctions(rt);
    // root() ends in "/", so a relative folder can be appended to it directly.
    app().cDatPath = root();
    app().cExePath = (dir_ / "prog").string() + "/";
    auto b = std::make_unique<RecordingBackend>();
    // The raw pointer is taken before the console takes ownership of the backend, and stays valid
    // as long as `rt` does.
    backend = b.get();
    rt.service<Console>().setBackend(std::move(b));
    Variables& vars = rt.service<Variables>();
    vars.setPublic("CODAZ", Value::text("001"));
    vars.setPublic("CODAN", Value::text("2024"));
  }
  ~CompanyTest() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }

  FakeApp& app() { return *rt.service<FakeAppHolder>().app; }
  std::string root() const { return (dir_ / "dati").string() + "/"; }
  void makeFolder(const std::string& relative) { std::filesystem::create_directories(dir_ / "dati" / relative); }
  Value call(const char* name, std::vector<Value> args = {}) {
    const FunctionRegistry::Entry* e = rt.functions().find(name);
    // The name must be registered with a function.
    EXPECT_TRUE(e && e->fn) << name;
    Args a(args);
    return e->fn(rt, a);
  }
  std::string variable(const char* name) {
    Value* v = rt.service<Variables>().find(name);
    // Returns an empty string when the variable is missing or does not hold text.
    return v && v->isText() ? v->textCopy() : std::string();
  }

  Runtime rt;
  RecordingBackend* backend = nullptr;
  std::filesystem::path dir_;
};

}  // namespace kob::company::test
