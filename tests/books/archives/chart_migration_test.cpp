// The chart migration on real tables: every rule of the translation, the
// sub-account that only warns, a missing link that leaves the destination
// as it was, and the screen's run on another company.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/archives/chart_migration.h"
#include "platform/console/keys.h"
#include "vorlan/data/table_open.h"
#include "tests/books/archives/company_folders_fixture.h"

namespace kob::archives::test {
namespace {

namespace fs = std::filesystem;
using Fields = std::initializer_list<std::pair<const char*, const char*>>;

// Tests the migration of the chart of accounts from company 001 to company 012 on real tables. The
// fixture fills the chart links of the current company and the rows that carry account codes, then
// closes their areas so that migrateChart opens the tables itself. Each test runs the migration
// and reads the destination back through rows(). bytes() gives a file's whole content, so a failed
// run can be checked as leaving a file exactly as it was. The last test drives the same migration
// through the PRG564 screen with queued keys.
std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ChartMigrationTest : public CompanyFoldersTest {
 protected:
  ChartMigrationTest() {
    // makeCompany makes the destination folder and switches to it, so backHome must follow before
    // any row is added to company 001.
    dest = makeCompany("2026", "nuova.012");
    backHome();
    // add() asserts a work area under each alias, so this call must leave pdc, mov, ana and tabe
    // open in company 001.
    EXPECT_TRUE(ok("NETAPRFILE", {Value::text("pdc\xA7mov\xA7" "ana\xA7tabe")}));
    // Each chart code maps to its link, e.g. 100100 to A10010; the tests expect these links in the
    // destination in place of the old codes.
    for (auto [code, link] : {std::pair{"100100", "A10010"}, {"200200", "B20020"}, {"300300", "C30030"}, {"400400", "D40040"}})
      add("pdc", {{"CODICE", code}, {"CODFIN", link}});
    // Row A is a general-ledger row: CODICE, the CPARTE after its leading letter, and SCONTO are
    // all translated, giving G|A10010|GB20020|C30030|. Row B has CONTIP C and codes with no chart
    // entry, and is expected back as it was.
    add("mov", {{"RIGA", "A"}, {"CONTIP", "G"}, {"CODICE", "100100"}, {"CPARTE", "G200200"}, {"SCONTO", "300300"}});
    add("mov", {{"RIGA", "B"}, {"CONTIP", "C"}, {"CODICE", "000007"}, {"SCONTO", "999999"}});
    add("ana", {{"AGGANC", "200200"}, {"CPARTE", "400400"}});
    add("tabe", {{"TIPO", "U"}, {"CODICE", "001"}, {"DESCR", "G"}, {"FILLER", "100100"}});
    // The T row keeps its first four characters, and only the code after them is expected
    // translated: XY  300300 becomes XY  C30030.
    add("tabe", {{"TIPO", "T"}, {"CODICE", "001"}, {"FILLER", "XY  300300"}});
    areas().closeAll();
  }
  void add(const char* alias, Fields fields) {
    dbf::WorkArea* a = areas().find(alias);
    ASSERT_TRUE(a && a->append(false)) << alias;
    for (const auto& [name, value] : fields) a->put(name, Value::text(value));
    // Besides the date, CAUS and NDOC are also the same on each call, so every journal row added
    // joins one and the same document.
    if (std::string_view(alias) == "mov") {  // one document of March
      a->put("DATA", Value::date(Date::fromYmd(2026, 3, 10)));
      a->put("CAUS", Value::text("FV"));
      a->put("NDOC", Value::text("000001"));
    }
    ASSERT_TRUE(a->commit());
  }
  // The fields of every record of a destination table, in record order.
  std::vector<std::string> rows(const char* table, const char* alias, std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    // The destination table is opened under the alias seen, from the folder of company 012, its
    // file named alias plus 012.
    EXPECT_TRUE(data::getAreaAlias(rt, table, "seen", dest + "/", std::string(alias) + "012", false, true));
    dbf::WorkArea* a = areas().find("seen");
    a->setOrder(0);
    // Order 0 walks in record order. Each field is trimmed and followed by a bar, so an empty
    // field shows as two bars, as in C|000007||999999|.
    for (a->goTop(); !a->eof(); a->skip(1)) {
      std::string r;
      for (const char* n : names) r += trimmed(a->text(n)) + "|";
      out.push_back(r);
    }
    areas().closeAll();
    return out;
  }
  // Source is company 001 in its folder; destination is company 012 in dest.
  MigrationRequest request() const { return {current, "001", dest, "012"}; }

  std::string dest;
};

TEST_F(ChartMigrationTest, EveryAccountTakesItsNewCode) {
  MigrationResult r = migrateChart(rt, request());
  ASSERT_TRUE(r.ok()) << r.message;
  // This is the success text; on failure the same sentence carries non, as checked in the
  // missing-link test.
  EXPECT_NE(r.message.find("il trasferimento  ha avuto esito positivo"), std::string::npos) << r.message;
  EXPECT_EQ(rows("mov", "mov", {"CONTIP", "CODICE", "CPARTE", "SCONTO"}),
            (std::vector<std::string>{"G|A10010|GB20020|C30030|", "C|000007||999999|"}));
  EXPECT_EQ(rows("ana", "ana", {"AGGANC", "CPARTE"}), (std::vector<std::string>{"B20020|D40040|"}));
  const auto tab = rows("tabe", "tab", {"TIPO", "FILLER"});
  EXPECT_NE(std::find(tab.begin(), tab.end(), "U|A10010|"), tab.end());
  EXPECT_NE(std::find(tab.begin(), tab.end(), "T|XY  C30030|"), tab.end());
  EXPECT_TRUE(r.warnings.empty());
}

TEST_F(ChartMigrationTest, ASubAccountWithoutLinkOnlyWarns) {
  ASSERT_TRUE(ok("NETAPRFILE", {Value::text("mov")}));
  // A further general-ledger row whose sub-account 555555 has no chart entry. It gives one warning
  // naming the sub-account and the account; SCONTO stays as it is, while CODICE is still
  // translated.
  add("mov", {{"RIGA", "A"}, {"CONTIP", "G"}, {"CODICE", "100100"}, {"SCONTO", "555555"}});
  areas().closeAll();
  MigrationResult r = migrateChart(rt, request());
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0], "Manca aggancio codice s/conto 555555 del conto G100100");
  EXPECT_EQ(rows("mov", "mov", {"CODICE", "SCONTO"}).back(), "A10010|555555|");
}

TEST_F(ChartMigrationTest, AMissingLinkLeavesTheDestinationUnchanged) {
  ASSERT_TRUE(ok("NETAPRFILE", {Value::text("ana")}));
  // 777777 has no link in the chart, so the whole run must fail.
  add("ana", {{"AGGANC", "777777"}});
  areas().closeAll();
  const std::string before = bytes(dest + "/tab012.dbf");
  MigrationResult r = migrateChart(rt, request());
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.message.find("Manca aggancio codice 777777"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("il trasferimento non ha avuto esito positivo"), std::string::npos);
  // The destination's code table keeps every byte, and mov and ana are never made there.
  EXPECT_EQ(bytes(dest + "/tab012.dbf"), before);
  EXPECT_FALSE(fs::exists(dest + "/mov012.dbf"));
  EXPECT_FALSE(fs::exists(dest + "/ana012.dbf"));
  // No hidden entry, named with a leading dot, may stay beside the company folders of 2026 after
  // the failed run.
  for (const auto& e : fs::directory_iterator(root() + "2026")) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

TEST_F(ChartMigrationTest, InPlaceAMissingLinkTranslatesNothing) {
  ASSERT_TRUE(ok("NETAPRFILE", {Value::text("ana")}));
  add("ana", {{"AGGANC", "777777"}});
  areas().closeAll();
  const std::string before = bytes(current + "/mov001.dbf");
  // Source and destination are the same company; the failure must leave the journal untouched
  // rather than partly translated.
  MigrationResult r = migrateChart(rt, {current, "001", current, "001"});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(bytes(current + "/mov001.dbf"), before);
}

TEST_F(ChartMigrationTest, TheScreenAsksBeforeReplacingAndTellsTheOutcome) {
  // The keys are queued before call() runs the program and are read in order: the destination's
  // year and code, then the form.
  type("2026012");
  backend->key(key::kF10);     // the form, the name filled by the code's check
  backend->key(key::kEnter);   // "Confermi?" answered No
  // With the destination's tables already present, the screen asks first; the No answer leaves
  // mov012.dbf unmade.
  call("PRG564");
  EXPECT_TRUE(sawText("dell'azienda destinazione esistono"));
  EXPECT_FALSE(fs::exists(dest + "/mov012.dbf"));
  type("2026012");
  backend->key(key::kF10);
  // This time s answers the question with yes.
  type("s");
  backend->key(key::kEnter);  // the final message
  call("PRG564");
  EXPECT_TRUE(sawText("il trasferimento  ha avuto esito positivo"));
  EXPECT_TRUE(fs::exists(dest + "/mov012.dbf"));
}

}  // namespace
}  // namespace kob::archives::test
