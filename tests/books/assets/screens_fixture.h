// The asset screens run from their menu entries as a person types them:
// the asset fixture with the master-record driver, the keys, the pick lists
// and the users registered, the asset forms of the resources in the
// catalog, the resources' lookup tables, the supervisor logged in, a
// customer, and helpers that type a script and run an entry by name.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "assets_fixture.h"
#include "platform/console/console_functions.h"
#include "platform/console/keys.h"
#include "tests/books/masterdata/masterdata_fixture.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/master/master_record.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_state.h"

namespace kob::assets::test {

class AssetScreens : public AssetsTest {
 protected:
  AssetScreens() {
    registerConsoleFunctions(rt);
    forms::registerKeyFunctions(rt);
    forms::registerPickListFunctions(rt);
    master::registerMasterRecordFunctions(rt);
    users::registerUserFunctions(rt);
    for (const char* f : {"inpcsp", "vidcsp", "inpdis", "gesdis", "codcat", "vidcat", "codcns", "vidcns", "coddes",
                          "viddesc"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    rt.service<forms::LookupTables>().setLoader(masterdata::test::resourceLookup);
    rt.service<users::UserState>().setCode(rt, "000");
    rt.settings().confirm = true;  // as the program runs: a full field is left with Enter
    EXPECT_TRUE(ok("NETAPRFILE", {txt("ana\xA7pdc")}));
    appendAsIs("pdc", {{"CODICE", txt("040101")}, {"DENOMI", txt("CLIENTI ITALIA")}});
    appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("VERDI SRL")},
                       {"AGGANC", txt("040101")}});
    areas().closeAll();
  }

  // Runs the entry `name` with the scripted keys; false when the script ran
  // out before it ended (the screen then is in the failure).
  bool runWithKeys(const char* name, const std::vector<int>& keys) {
    for (int k : keys) backend->key(k);
    try {
      call(name);
    } catch (const InputExhausted& e) {
      ADD_FAILURE() << "input ran out:\n" << e.screenDump();
      return false;
    }
    EXPECT_EQ(backend->scriptLeft(), 0u);
    return true;
  }
  static std::vector<int> typed(const std::string& text) {
    std::vector<int> out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
  }
  static std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  // A text field of a record of `alias` found by `key` in order 1; "" when missing.
  std::string textOf(const char* alias, const std::string& key, const char* field) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt(alias)}));
    dbf::WorkArea& a = area(alias);
    a.setOrder(1);
    const bool found = a.seek(txt(key), false, false) && a.found();
    const std::string v = found ? a.text(field) : std::string();
    areas().closeAll();
    return v;
  }
  Date dateOf(const std::string& code, const char* field) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("csp")}));
    dbf::WorkArea& a = area("csp");
    a.setOrder(1);
    const Date d = a.seek(txt(code), false, false) && a.found() ? a.date(field) : Date();
    areas().closeAll();
    return d;
  }
};

}  // namespace kob::assets::test
