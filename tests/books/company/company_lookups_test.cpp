// The look-ups of the company and year forms.
#include "books/company/company_lookups.h"

#include <gtest/gtest.h>

#include "company_fixture.h"
#include "platform/console/keys.h"

namespace kob::company {
namespace {

using test::CompanyTest;

// rows sorts the given vector in place, by code or by name. Each row shows the folder's name in
// lower case, and the name from the map when the folder has one. By code, pilota comes last as
// "999  pilota   " with nothing after it. The two checks on folders[0] show the reordering: Rossi
// first after the sort by code, pilota (999) first after the sort by name.
TEST(CompanyLookups, Rows) {
  std::vector<common::CompanyFolder> folders{
      {"VERDI.002", "VERDI", "002"}, {"pilota.999", "pilota", "999"}, {"Rossi.001", "Rossi", "001"}};
  const std::map<std::string, std::string> names{{"Rossi.001", "ROSSI FORNITURE SRL"}, {"VERDI.002", "VERDI ANNA"}};
  auto byCode = CompanyLookups::rows(folders, true, names);
  EXPECT_EQ(byCode, (std::vector<std::string>{"001  rossi    ROSSI FORNITURE SRL", "002  verdi    VERDI ANNA",
                                              "999  pilota   "}));
  EXPECT_EQ(folders[0].name, "Rossi");
  auto byName = CompanyLookups::rows(folders, false, names);
  EXPECT_EQ(byName, (std::vector<std::string>{"pilota    999  ", "rossi     001  ROSSI FORNITURE SRL",
                                              "verdi     002  VERDI ANNA"}));
  EXPECT_EQ(folders[0].code, "999");
}

// LKPAZIE takes the data root and year from the private DATI and ANNO. Down then Enter picks the
// second row, so _VAR becomes "002". The call returns false and still leaves at least one key in
// the console queue.
TEST_F(CompanyTest, LkpAzieWritesTheChosenCompany) {
  makeFolder("2024/ROSSI.001");
  makeFolder("2024/VERDI.002");
  PrivateScope scope(rt);
  scope.declare("DATI", Value::text(root()));
  scope.declare("ANNO", Value::text("2024"));
  backend->key(key::kDown);
  backend->key(key::kEnter);
  EXPECT_FALSE(call("LKPAZIE", {Value::logical(true)}).asLogical());
  EXPECT_EQ(variable("_VAR"), "002");
  EXPECT_TRUE(backend->showed("Selezione azienda"));
  EXPECT_TRUE(backend->showed("002  verdi"));
  KeyQueue& q = rt.service<Console>().queue();
  ASSERT_FALSE(q.empty());
}

// Year 2030 has no folder, so the look-up shows a message, which the queued Enter dismisses.
TEST_F(CompanyTest, LkpAzieOfAYearWithoutCompanies) {
  PrivateScope scope(rt);
  scope.declare("DATI", Value::text(root()));
  scope.declare("ANNO", Value::text("2030"));
  backend->key(key::kEnter);
  EXPECT_FALSE(call("LKPAZIE", {Value::logical(false)}).asLogical());
  EXPECT_TRUE(backend->showed("Esercizio non attivo"));
}

// The second root is chosen and written back padded with 35 spaces after "/due/".
TEST_F(CompanyTest, LkpCronoAzPadsTheChosenRoot) {
  PrivateScope scope(rt);
  scope.declare("APATHS", Value::array(std::vector<Value>{Value::text("/uno/"), Value::text("/due/")}));
  backend->key(key::kDown);
  backend->key(key::kEnter);
  EXPECT_FALSE(call("LKPCRONOAZ").asLogical());
  EXPECT_EQ(variable("_VAR"), "/due/" + std::string(35, ' '));
}

}  // namespace
}  // namespace kob::company
