// The archives' screen tests over a data root: the company functions and the
// archive functions registered, an application object whose data root is
// "dati/" of the test's folder, the supervisor logged in, and company
// folders of any year made with their code table.
#pragma once

#include <filesystem>
#include <string>

#include "books/archives/archives_module.h"
#include "books/company/company_module.h"
#include "platform/lang/variables.h"
#include "tests/support/fake_app.h"
#include "tests/vorlan/users/users_fixture.h"
#include "vorlan/util/register.h"

namespace kob::archives::test {

class RootApp : public Object {
 public:
  std::string_view className() const override { return "ROOTAPP"; }
  std::string cDatPath, cExePath, cOutPath, cTmpPath, cUser, cLogPath;
};

class CompanyFoldersTest : public users::test::UsersTest {
 protected:
  CompanyFoldersTest() {
    kob::testing::installFakeApp<RootApp>(rt, {{"cDatPath", &RootApp::cDatPath},
                                               {"cExePath", &RootApp::cExePath},
                                               {"cOutPath", &RootApp::cOutPath},
                                               {"cTmpPath", &RootApp::cTmpPath},
                                               {"cUser", &RootApp::cUser},
                                               {"cLogPath", &RootApp::cLogPath}});
    RootApp& app = kob::testing::fakeApp<RootApp>(rt);
    app.cDatPath = root();
    app.cExePath = app.cOutPath = app.cTmpPath = app.cLogPath = dir + "/";
    util::registerUtilFunctions(rt);
    company::registerCompany(rt);
    registerArchives(rt);
    for (const char* name : {"copyaz", "copyute", "cambio", "trasfaz", "prgext", "firmel"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(name));
    current = makeCompany("2026", "pilota.001");
    addUser("000", "GESTORE", 0xFFFF);
    state().setCode(rt, "000");
    areas().closeAll();
  }
  std::string root() const { return dir + "/dati/"; }
  // Makes root/year/folder with its code table and makes it current;
  // returns the folder.
  std::string makeCompany(const std::string& year, const std::string& folder) {
    areas().closeAll();
    const std::string path = root() + year + "/" + folder;
    std::filesystem::create_directories(path);
    rt.service<Variables>().setPublic("CODAZ", Value::text(folder.substr(folder.find('.') + 1)));
    rt.service<Variables>().setPublic("CODAN", Value::text(year));
    rt.settings().defaultPath = path;
    EXPECT_TRUE(users::UserTable::open(rt).has_value()) << path;
    return path;
  }
  // Back to the current company, 001 of 2026.
  void backHome() {
    areas().closeAll();
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.service<Variables>().setPublic("CODAN", Value::text("2026"));
    rt.settings().defaultPath = current;
  }
  void type(const std::string& text) {
    for (char c : text) backend->key(static_cast<unsigned char>(c));
  }

  std::string current;
};

}  // namespace kob::archives::test
