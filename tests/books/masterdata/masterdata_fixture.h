// A company folder with the table layer, the form engine, the pick lists,
// the users, the company settings and the master-data functions registered;
// the program's forms of resources/forms in the form catalog and its lookup
// tables loaded; helpers to write and read records and to run a function
// by name with scripted keys.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "vorlan/resources/lookup_table.h"
#include "books/masterdata/masterdata_module.h"
#include "books/company/settings/settings_functions.h"
#include "platform/console/console_functions.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "tests/support/fake_app.h"
#include "tests/support/resource_form.h"
#include "tests/vorlan/data/data_fixture.h"
#include "tools/rescomp/lookup_source.h"
#include "vorlan/master/master_record.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"
#include "vorlan/util/register.h"

namespace kob::masterdata::test {

using kob::testing::resourceForm;
using kob::testing::sourceText;

inline std::optional<Value> resourceLookup(std::string_view name) {
  const std::string path = KOB_SOURCE_DIR "/resources/lookups/" + std::string(name) + ".lkp";
  if (!std::filesystem::exists(path)) return std::nullopt;
  return res::LookupTable::decode(rescomp::LookupSource::compile(sourceText(path), path));
}

// The right bits of a rights word: right k is bit 16 - k.
constexpr uint16_t rightBit(int k) { return static_cast<uint16_t>(1u << (16 - k)); }

// Prepares the runtime of a master-data test (also used by a worker process).
inline void prepareMasterData(Runtime& rt) {
  registerLanguageFunctions(rt);
  registerConsoleFunctions(rt);
  util::registerUtilFunctions(rt);
  forms::registerKeyFunctions(rt);
  forms::registerPickListFunctions(rt);
  forms::registerFormEngine(rt);
  master::registerMasterRecordFunctions(rt);
  users::registerUserFunctions(rt);
  company::registerCompanySettingsFunctions(rt);
  registerMasterData(rt);
  for (const char* f : {"codiva", "vidiva", "codcau", "vidcau", "codpag", "vidpag", "codcan", "vidcan", "codaut",
                        "codiban", "vidiban", "codgru", "vidgru", "codmas", "vidmas", "codcon", "vidcon", "codana", "vidana", "viddes", "vidrap",
                        "codart", "vidart", "tabpan", "getpan", "pdfdesc"})
    rt.service<forms::FormCatalog>().add(resourceForm(f));
  rt.service<forms::LookupTables>().setLoader(resourceLookup);
  rt.service<Variables>().setPublic("MAGA", Value::logical(false));
  rt.service<users::UserState>().setCode(rt, "000");
  rt.settings().confirm = true;  // as the program runs: a full field is left with Enter
}

// The application object of the tests: the data root, whose spool folder
// holds the common chart of accounts; no folders of output or temporary
// files (temporary files stay in memory).
class MasterDataApp : public Object {
 public:
  std::string_view className() const override { return "MASTERDATAAPP"; }
  std::string cDatPath, cUser, cTmpPath, cOutPath, cExePath;
};

class MasterDataTest : public data::test::DataTest {
 protected:
  MasterDataTest() {
    kob::testing::installFakeApp<MasterDataApp>(
        rt, {{"cDatPath", &MasterDataApp::cDatPath},
             {"cUser", &MasterDataApp::cUser},
             {"cTmpPath", &MasterDataApp::cTmpPath},
             {"cOutPath", &MasterDataApp::cOutPath},
             {"cExePath", &MasterDataApp::cExePath}});
    kob::testing::fakeApp<MasterDataApp>(rt).cDatPath = dir + "/";
    std::filesystem::create_directories(dir + "/spool");
    prepareMasterData(rt);
  }

  void asUser(const std::string& code) { rt.service<users::UserState>().setCode(rt, code); }

  // Appends a user with the given rights word ("$" record of `tabe`).
  void addUser(const std::string& code, uint16_t rights) {
    auto t = users::UserTable::open(rt);
    ASSERT_TRUE(t.has_value());
    users::UserRecord r;
    r.name = "UTENTE" + code;
    r.rights = rights;
    ASSERT_TRUE(t->append(code, r));
    areas().closeAll();
  }

  // Appends a record of `alias` with the fields given by name, then closes
  // every table.
  void addRecord(const std::string& alias, std::initializer_list<std::pair<const char*, std::string>> fields) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt(alias)}));
    dbf::WorkArea* a = areas().find(alias);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->append(false));
    for (const auto& [name, value] : fields) {
      ASSERT_GT(a->fieldPos(name), 0) << name;
      a->put(a->fieldPos(name) - 1, txt(value));
    }
    a->commit();
    a->unlock(0);
    areas().closeAll();
  }
  void addCode(const std::string& kind, const std::string& code, const std::string& descr, const std::string& filler) {
    addRecord("tabe", {{"TIPO", kind}, {"CODICE", code}, {"DESCR", descr}, {"FILLER", filler}});
  }
  void addAccount(const std::string& code, const std::string& name, const std::string& type = "",
                  const std::string& cls = "") {
    addRecord("pdc", {{"CODICE", code}, {"DENOMI", name}, {"TIPO", type}, {"REFINA", cls}});
  }

  // The fields of the record of `key` in order 1 of `alias`; empty when missing.
  std::map<std::string, std::string> record(const std::string& alias, const std::string& key) {
    std::map<std::string, std::string> out;
    EXPECT_TRUE(ok("NETAPRFILE", {txt(alias)}));
    dbf::WorkArea* a = areas().find(alias);
    if (a) {
      a->setOrder(1);
      if (a->seek(txt(key), false, false) && a->found())
        for (int i = 0; i < a->fieldCount(); ++i) {
          Value v = a->get(i);
          out[a->table().layout().fields()[static_cast<size_t>(i)].name] = v.isText() ? v.textCopy() : "";
        }
    }
    areas().closeAll();
    return out;
  }
  std::map<std::string, std::string> code(const std::string& kindAndCode) { return record("tabe", kindAndCode); }

  // Runs a function by name with the scripted keys; false when the script
  // ran out before it ended.
  bool runWithKeys(const char* name, const std::vector<int>& keys, std::vector<Value> args = {}) {
    for (int k : keys) backend->key(k);
    try {
      result = call(name, std::move(args));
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
  // Evaluates a check with `_VAR` holding `value`; the result and `_VAR` after.
  std::pair<bool, std::string> check(const char* function, const std::string& value, std::vector<Value> args = {}) {
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(value));
    scope.declare("_EXITKEY", num(0));
    const bool r = ok(function, std::move(args));
    const Value* v = rt.service<Variables>().find("_VAR");
    return {r, v && v->isText() ? v->textCopy() : std::string()};
  }

  Value result;
};

}  // namespace kob::masterdata::test
