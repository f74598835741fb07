// The fixture of the journal's controls and lists run from their menu
// entries: the ledger fixture with an application object (data root, output
// and temporary folders), the logged-in user "001", the desktop opener
// collecting what the program shows, the given layouts and forms from the
// resources, the lookup tables of the resources, and the answer "Crea file di testo" to the device menu.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ledger_fixture.h"
#include "tests/books/masterdata/masterdata_fixture.h"
#include "platform/console/keys.h"
#include "tests/support/fake_app.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_state.h"

namespace kob::ledgers::test {

class ControlsApp : public Object {
 public:
  std::string_view className() const override { return "CONTROLSAPP"; }
  std::string cDatPath, cOutPath, cTmpPath, cUser;
};

class ControlsTest : public LedgerTest {
 protected:
  ControlsTest(std::initializer_list<const char*> layouts, std::initializer_list<const char*> forms) {
    kob::testing::installFakeApp<ControlsApp>(rt, {{"cDatPath", &ControlsApp::cDatPath},
                                                   {"cOutPath", &ControlsApp::cOutPath},
                                                   {"cTmpPath", &ControlsApp::cTmpPath},
                                                   {"cUser", &ControlsApp::cUser}});
    ControlsApp& app = kob::testing::fakeApp<ControlsApp>(rt);
    app.cDatPath = dir + "/dati/";
    app.cOutPath = app.cTmpPath = dir + "/";
    rt.service<users::UserState>().setCode(rt, "001");
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    container = data::test::tablesContainer(layouts);
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    for (const char* form : forms) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
    rt.service<forms::LookupTables>().setLoader(masterdata::test::resourceLookup);
  }
  // Answers the device menu with "Crea file di testo" (the seventh entry).
  void chooseTextFile() {
    for (int i = 0; i < 6; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
  }
  // The text of the last file shown; "" when none.
  std::string shown() { return opened.empty() ? "" : readText(opened.back()); }

  std::vector<std::string> opened;
};

}  // namespace kob::ledgers::test
