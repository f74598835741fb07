// A runtime for the company selection: a data root in a fresh temporary
// folder with companies made from the table dictionary (year folder,
// company folder, code table with the built-in users and the account's user
// MARIO without password), the form "cambio" of resources/forms, a small
// application object and a headless console that keeps the screen text at
// every wait for input.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "books/company/company_functions.h"
#include "books/company/selection/selection_functions.h"
#include "platform/console/console.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/stdlib.h"
#include "platform/lang/variables.h"
#include "tests/support/call_registered.h"
#include "tests/support/fake_app.h"
#include "tests/support/recording_backend.h"
#include "tests/support/resource_form.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"
#include "vorlan/util/command_line.h"
#include "vorlan/util/register.h"

namespace kob::company::test {

class SelectionApp : public Object {
 public:
  std::string_view className() const override { return "SELECTIONAPP"; }
  std::string cDatPath, cExePath, cUser, cName = "kob";
  bool lHelp = true;
};

inline void defineApp(Runtime& rt) {
  kob::testing::installFakeApp<SelectionApp>(rt,
                                             {{"cDatPath", &SelectionApp::cDatPath},
                                              {"cExePath", &SelectionApp::cExePath},
                                              {"cUser", &SelectionApp::cUser},
                                              {"cName", &SelectionApp::cName}},
                                             {{"lHelp", &SelectionApp::lHelp}});
}

using ScreenBackend = kob::testing::RecordingBackend;
using kob::testing::resourceForm;

class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() {
    // A name in lower case, so that the tests of letter case know the case
    // of every part of the path.
    static std::atomic<int> serial{0};
    dir = (std::filesystem::temp_directory_path() /
           ("kob_sel_" + std::to_string(::getpid()) + "_" + std::to_string(serial++)))
              .string();
    std::filesystem::remove_all(dir);
    root = dir + "/dati/";
    std::filesystem::create_directories(root);
    std::filesystem::create_directories(dir + "/prog");
    registerAll();
    static const std::string container = data::test::tablesContainer();
    rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0");
    rt.service<forms::FormCatalog>().add(resourceForm("cambio"));
    auto b = std::make_unique<ScreenBackend>();
    backend = b.get();
    rt.service<Console>().setBackend(std::move(b));
    Settings& s = rt.settings();
    s.deleted = true;
    s.exact = true;
    s.autOrder = 1;
    s.memoBlockSize = 1024;
    s.confirm = true;
    app().cDatPath = root;
    app().cExePath = dir + "/prog/";
    rt.service<users::UserState>().setAccount("mario");
    Variables& vars = rt.service<Variables>();
    vars.setPublic("CODAZ", Value::text("001"));
    vars.setPublic("CODAN", Value::text("2024"));
    vars.setPublic("MAGA", Value::logical(false));
    makeCompany(root, "2024", "rossi", "001");
    makeCompany(root, "2024", "bianchi", "002");
    makeCompany(root, "2025", "rossi", "001");
    rt.settings().defaultPath = root + "2024/rossi.001";
  }
  ~SelectionTest() override {
    rt.service<dbf::WorkAreas>().closeAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  void registerAll() {
    registerStandardLibrary(rt);
    registerLanguageFunctions(rt);
    dbf::registerTableFunctions(rt);
    util::registerUtilFunctions(rt);
    forms::registerMessageFunctions(rt);
    forms::registerFormEngine(rt);
    forms::registerKeyFunctions(rt);
    forms::registerPickListFunctions(rt);
    data::registerDataFunctions(rt);
    users::registerUserFunctions(rt);
    registerCompanyPathFunctions(rt);
    registerCompanySelectionFunctions(rt);
    defineApp(rt);
  }

  SelectionApp& app() { return kob::testing::fakeApp<SelectionApp>(rt); }

  // Runs `work` with the company folder current and CODAZ = `code`; every
  // table is closed afterwards and both are put back.
  void inCompany(const std::string& dataRoot, const std::string& year, const std::string& folder,
                 const std::string& code, const std::function<void()>& work) {
    Variables& vars = rt.service<Variables>();
    const std::string keepPath = rt.settings().defaultPath;
    const Value keepCode = *vars.find("CODAZ");
    rt.settings().defaultPath = dataRoot + year + "/" + folder;
    vars.setPublic("CODAZ", Value::text(code));
    work();
    rt.service<dbf::WorkAreas>().closeAll();
    rt.settings().defaultPath = keepPath;
    vars.setPublic("CODAZ", keepCode);
  }
  void inCompany(const std::function<void()>& work) { inCompany(root, "2024", "rossi.001", "001", work); }

  void makeCompany(const std::string& dataRoot, const std::string& year, const std::string& name,
                   const std::string& code) {
    std::filesystem::create_directories(dataRoot + year + "/" + name + "." + code);
    inCompany(dataRoot, year, name + "." + code, code, [&] {
      auto t = users::UserTable::open(rt);
      ASSERT_TRUE(t.has_value());
      users::ensureBuiltins(rt, *t);
      users::UserRecord mario;
      mario.name = "MARIO";
      ASSERT_TRUE(t->append("001", mario));
    });
  }

  dbf::WorkArea& open(const char* alias) {
    EXPECT_TRUE(data::netAprFile(rt, alias)) << alias;
    return *rt.service<dbf::WorkAreas>().find(alias);
  }
  // Appends `n` blank records to the table of `alias` (current company).
  void addRows(const char* alias, int n) {
    dbf::WorkArea& a = open(alias);
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(a.append(false));
      a.unlock(a.recno());
    }
    a.commit();
  }
  // Writes the company setting "A" + code (appended when missing).
  void putSetting(const char* code, const std::string& descr, const std::string& filler) {
    dbf::WorkArea& t = open("tabe");
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), t.number());
    t.setOrder(1);
    t.seek(Value::text(std::string("A") + code), false, false);
    if (!t.found()) {
      ASSERT_TRUE(t.append(false));
      t.put(t.fieldPos("TIPO") - 1, Value::text("A"));
      t.put(t.fieldPos("CODICE") - 1, Value::text(code));
    } else {
      ASSERT_TRUE(t.lockRecord(t.recno(), false));
    }
    t.put(t.fieldPos("DESCR") - 1, Value::text(descr));
    t.put(t.fieldPos("FILLER") - 1, Value::text(filler));
    t.commit();
    t.unlock(0);
  }
  // DESCR and FILLER of setting "A" + code, trimmed on the right; nothing
  // when the record is missing.
  std::optional<std::pair<std::string, std::string>> setting(const char* code) {
    dbf::WorkArea& t = open("tabe");
    dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), t.number());
    t.setOrder(1);
    t.seek(Value::text(std::string("A") + code), false, false);
    if (!t.found()) return std::nullopt;
    auto text = [&t](const char* f) {
      std::string s = t.get(t.fieldPos(f) - 1).textCopy();
      return s.erase(s.find_last_not_of(' ') + 1);
    };
    return std::make_pair(text("DESCR"), text("FILLER"));
  }

  std::string variable(const char* name) {
    Value* v = rt.service<Variables>().find(name);
    return v && v->isText() ? v->textCopy() : std::string();
  }
  Value call(const char* name, std::vector<Value> args = {}) {
    return kob::testing::callRegistered(rt, name, std::move(args));
  }
  // Runs a function expected to end the program and returns the exit code
  // (-1 when it returned instead).
  int exitCode(const std::function<void()>& run) {
    try {
      run();
    } catch (const ProgramExit& e) {
      return e.code();
    }
    return -1;
  }
  void setArguments(std::vector<std::string> args) {
    rt.service<util::CommandLine>().setArguments(std::move(args));
  }

  Runtime rt;
  std::string dir;
  std::string root;
  ScreenBackend* backend = nullptr;
};

}  // namespace kob::company::test
