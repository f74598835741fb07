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

#include "books/company/company_functions.h"
#include "platform/console/console.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "tests/support/call_registered.h"
#include "tests/support/fake_app.h"
#include "tests/support/recording_backend.h"

namespace kob::company::test {

// Application object whose three text members are exposed to the runtime under the names given in
// defineFakeApp.
class FakeApp : public Object {
 public:
  std::string_view className() const override { return "FAKEAPP"; }
  std::string cDatPath, cExePath, cUser;
};

inline void defineFakeApp(Runtime& rt) {
  // Each property name is bound to the member it reads and writes, so the tests can set the paths
  // directly through app().
  kob::testing::installFakeApp<FakeApp>(
      rt, {{"cDatPath", &FakeApp::cDatPath}, {"cExePath", &FakeApp::cExePath}, {"cUser", &FakeApp::cUser}});
}

using kob::testing::RecordingBackend;

class CompanyTest : public ::testing::Test {
 protected:
  CompanyTest() {
    // The process id together with a per-process counter gives each fixture its own folder, even
    // when several fixtures are created in one process.
    static std::atomic<int> serial{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("kob_company_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "dati");
    std::filesystem::create_directories(dir_ / "prog");
    // The application object must exist before app() is used below, and the company functions must
    // be registered before any test calls them.
    defineFakeApp(rt);
    registerCompanyPathFunctions(rt);
    app().cDatPath = root();
    // Both roots end in a slash.
    app().cExePath = (dir_ / "prog").string() + "/";
    auto b = std::make_unique<RecordingBackend>();
    // The console takes ownership of the backend, and the fixture keeps a raw pointer to queue
    // keys and inspect screens. The pointer stays valid while rt lives.
    backend = b.get();
    rt.service<Console>().setBackend(std::move(b));
    Variables& vars = rt.service<Variables>();
    // Public CODAZ and CODAN start every test on company 001 of year 2024.
    vars.setPublic("CODAZ", Value::text("001"));
    vars.setPublic("CODAN", Value::text("2024"));
  }
  ~CompanyTest() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }

  FakeApp& app() { return kob::testing::fakeApp<FakeApp>(rt); }
  std::string root() const { return (dir_ / "dati").string() + "/"; }
  void makeFolder(const std::string& relative) { std::filesystem::create_directories(dir_ / "dati" / relative); }
  Value call(const char* name, std::vector<Value> args = {}) {
    return kob::testing::callRegistered(rt, name, std::move(args));
  }
  std::string variable(const char* name) {
    Value* v = rt.service<Variables>().find(name);
    // Gives an empty string when the variable is missing or does not hold text.
    return v && v->isText() ? v->textCopy() : std::string();
  }

  Runtime rt;
  RecordingBackend* backend = nullptr;
  std::filesystem::path dir_;
};

}  // namespace kob::company::test
