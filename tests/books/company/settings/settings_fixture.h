// A company folder with the table layer, the form engine, the pick lists,
// the user and the settings functions registered; the settings forms of
// resources/forms in the form catalog and the lookup tables of
// resources/lookups loaded; helpers to write and read the records of `tabe`
// and to run a function by name with scripted keys.
#pragma once

#include "books/company/settings/settings_functions.h"
#include "books/company/settings/settings_table.h"
#include "platform/console/console_functions.h"
#include "platform/console/keys.h"
#include "tests/support/resource_form.h"
#include "tests/vorlan/data/data_fixture.h"
#include "tools/rescomp/lookup_source.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/resources/lookup_table.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/user_table.h"
#include "vorlan/util/register.h"

namespace kob::company::test {

using kob::testing::resourceForm;
using kob::testing::sourceText;

inline std::optional<Value> resourceLookup(std::string_view name) {
  const std::string path = KOB_SOURCE_DIR "/resources/lookups/" + std::string(name) + ".lkp";
  if (!std::filesystem::exists(path)) return std::nullopt;
  return res::LookupTable::decode(rescomp::LookupSource::compile(sourceText(path), path));
}

class SettingsTest : public data::test::DataTest {
 protected:
  SettingsTest() {
    registerLanguageFunctions(rt);
    registerConsoleFunctions(rt);
    util::registerUtilFunctions(rt);
    forms::registerKeyFunctions(rt);
    forms::registerPickListFunctions(rt);
    forms::registerFormEngine(rt);
    users::registerUserFunctions(rt);
    registerCompanySettingsFunctions(rt);
    for (const char* f : {"vidazie", "legrap", "servfat"}) rt.service<forms::FormCatalog>().add(resourceForm(f));
    rt.service<forms::LookupTables>().setLoader(resourceLookup);
    rt.service<Variables>().setPublic("MAGA", Value::logical(false));
    asUser("000");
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

  SettingsTable table() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
    auto t = SettingsTable::opened(rt);
    EXPECT_TRUE(t.has_value());
    return *t;
  }
  // Writes a record (appending it when missing) and closes the tables.
  void putRecord(const std::string& record, const std::string& descr, const std::string& filler) {
    SettingsTable t = table();
    ASSERT_TRUE(t.lock(record));
    t.write({descr, filler});
    t.release();
    areas().closeAll();
  }
  std::optional<RecordTexts> record(const std::string& code) {
    SettingsTable t = table();
    auto r = t.read(code);
    areas().closeAll();
    return r;
  }
  // Characters pos..pos+width-1 of DESCR (descr true) or FILLER of a record.
  std::string at(const std::string& code, bool descr, int pos, int width) {
    auto r = record(code);
    if (!r) return "<missing>";
    return SettingsLayout::take(*r, {code.c_str(), descr ? SettingPart::Descr : SettingPart::Filler, pos, width});
  }
  // Counts the records of one kind of `tabe`.
  int countKind(char kind) {
    SettingsTable t = table();
    int n = 0;
    dbf::WorkArea& a = t.area();
    for (a.goTop(); !a.eof(); a.skip(1))
      if (a.get(a.fieldPos("TIPO") - 1).asText() == std::string(1, kind)) ++n;
    areas().closeAll();
    return n;
  }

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
  // Keys that type a text.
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

  Value result;
};

}  // namespace kob::company::test
