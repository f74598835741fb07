// A company folder for the fixed-asset tests: the journal fixture (pilot
// code table with its categories and automatic accounts) with the asset
// functions registered and the asset forms at hand, and helpers that write
// assets and quotas as they stand and read back the run's results.
#pragma once

#include <string>
#include <vector>

#include "books/assets/assets_module.h"
#include "platform/core/cents.h"
#include "tests/books/journal/journal_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::assets::test {

struct AssetSpec {
  std::string code;
  std::string category = "006";
  double cost = 10000;
  double depreciable = -1;  // below 0: the cost
  Date protocol, entry, disposal;
  std::string type = "S";
  double previousFund = 0;
  double correction = 0;
  std::string inventory, sub = "001";
};

class AssetsTest : public journal::test::JournalTest {
 protected:
  AssetsTest() {
    registerAssets(rt);
    for (const char* f : {"datamm"}) rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
  }

  void addAsset(const AssetSpec& a) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("csp")}));
    appendAsIs("csp", {{"CODICE", txt(a.code)},
                       {"DENOMI", txt("Bene " + a.code)},
                       {"INVENT", txt(a.inventory.empty() ? a.code : a.inventory)},
                       {"SUBINV", txt(a.sub)},
                       {"CATEGO", txt(a.category)},
                       {"NUMPROT", txt("000001")},
                       {"DATAPROT", Value::date(a.protocol.empty() ? a.entry : a.protocol)},
                       {"STORICO", num(a.cost)},
                       {"DEDFIS", num(100)},
                       {"VALAMM", num(a.depreciable < 0 ? a.cost : a.depreciable)},
                       {"DATINI", Value::date(a.entry)},
                       {"DATFIN", Value::date(a.disposal)},
                       {"CALCAMM", txt(a.type)},
                       {"COEFFCOR", num(a.correction)},
                       {"FONDINI", num(a.previousFund)}});
    areas().closeAll();
    if (a.previousFund != 0) addQuota(a.code, kYear - 1, a.previousFund);
  }
  void addQuota(const std::string& code, int year, double quota) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("sfa")}));
    appendAsIs("sfa", {{"CODICE", txt(code)},
                       {"ANNO", txt(std::to_string(year))},
                       {"DATA", Value::date(Date::fromYmd(year, 12, 31))},
                       {"QUOTA", num(quota)}});
    areas().closeAll();
  }

  // A field of the code table's record `key` written as it stands.
  void setCode(const std::string& key, const char* field, const std::string& value) {
    const bool opened = areas().find("tabe") == nullptr;
    if (opened) {
      ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    }
    dbf::WorkArea& t = area("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt(key), false, false) && t.found()) << key;
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos(field) - 1, txt(value));
    t.commit();
    t.unlock(0);
    if (opened) areas().closeAll();
  }

  // KOB_AMMCIV at `date`, the questions answered by `answers` (letters).
  void runAt(Date date, const std::string& answers) {
    for (char c : answers) backend->text(std::string(1, c));
    call("KOB_AMMCIV", {Value::date(date)});
  }

  // The quotas of `year` as "code amount", in code order.
  std::vector<std::string> quotas(int year) {
    std::vector<std::string> out;
    EXPECT_TRUE(ok("NETAPRFILE", {txt("sfa")}));
    dbf::WorkArea& s = area("sfa");
    s.setOrder(2);
    const std::string y = std::to_string(year);
    for (s.seek(txt(y), true, false); !s.eof() && s.text("ANNO") == y; s.skip(1))
      out.push_back(s.text("CODICE") + " " + money(s.number("QUOTA")));
    areas().closeAll();
    return out;
  }
  // A numeric field of an asset.
  double assetField(const std::string& code, const char* field) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("csp")}));
    dbf::WorkArea& c = area("csp");
    c.setOrder(1);
    const bool found = c.seek(txt(code), false, false) && c.found();
    EXPECT_TRUE(found) << code;
    const double v = found ? c.number(field) : 0;
    areas().closeAll();
    return v;
  }
  // The rows of a ZA document of the year, whatever its date.
  std::vector<std::string> za(const std::string& number, Date date) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    std::vector<std::string> rows = stored("ZA", number, date);
    areas().closeAll();
    return rows;
  }
  // How many head rows ZA `number` has in the journal.
  int zaHeads(const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    dbf::WorkArea& m = area("mov");
    int n = 0;
    for (m.goTop(); !m.eof(); m.skip(1))
      if (m.text("CAUS") == "ZA" && m.text("NDOC") == number && m.text("RIGA") == "A") ++n;
    areas().closeAll();
    return n;
  }
};

}  // namespace kob::assets::test
