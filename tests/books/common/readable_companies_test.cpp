// The companies of a year a user may read: those whose own code table holds
// the user, enabled.
#include "books/common/readable_companies.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbf/table.h"

namespace kob::common {
namespace {

namespace fsys = std::filesystem;

// One user record written into a company's code table.
struct User {
  const char* code;
  // A "N" status is what the test relies on to make a user unreadable for that company.
  const char* status;  // FILLER position 1: " " enabled, "N" disabled
};

class ReadableCompaniesTest : public ::testing::Test {
 protected:
  // The year folder sits under a temporary folder named after the process id, so concurrent runs
  // do not share files. It is cleared before use and removed again by the destructor.
  ReadableCompaniesTest() : year(fsys::temp_directory_path() / ("kob_reach_" + std::to_string(::getpid())) / "2026") {
    fsys::remove_all(year.parent_path());
    fsys::create_directories(year);
  }
  ~ReadableCompaniesTest() override { fsys::remove_all(year.parent_path()); }

  // A company folder with a code table holding `users` (and one other record).
  void company(const std::string& folder, const std::string& code, const std::vector<User>& users) {
    fsys::create_directories(year / folder);
    // The code table of a company is "tab" plus the company code, inside that company's folder.
    const std::string path = (year / folder / ("tab" + code + ".dbf")).string();
    Ref<ErrorObject> err;
    ASSERT_TRUE(dbf::Table::create(fs, path, {{"TIPO", 'C', 1}, {"CODICE", 'C', 3}, {"DESCR", 'C', 30}, {"FILLER", 'C', 35}},
                                   0, err));
    dbf::TableOptions opt;
    // The table is opened exclusive because records are appended and written to it.
    opt.exclusive = true;
    std::unique_ptr<dbf::Table> t = dbf::Table::open(fs, path, opt, err);
    ASSERT_TRUE(t);
    // Each record fills TIPO, CODICE, DESCR and FILLER through field indexes 0 to 3 in the order
    // they were created. An ASSERT inside the lambda only returns from the lambda, so a failure
    // skips the rest of that record.
    auto add = [&](const char* kind, const char* c, const char* filler) {
      bool refused = false;
      ASSERT_TRUE(t->append(true, refused, err));
      ASSERT_TRUE(t->put(0, Value::text(kind), err));
      ASSERT_TRUE(t->put(1, Value::text(c), err));
      ASSERT_TRUE(t->put(2, Value::text("UTENTE"), err));
      ASSERT_TRUE(t->put(3, Value::text(filler), err));
    };
    // A record of kind "A" with code "000" precedes the user records, which use kind "$".
    add("A", "000", " ");
    for (const User& u : users) add("$", u.code, u.status);
    ASSERT_TRUE(t->commit(err));
  }
  static std::vector<std::string> folders(const std::vector<CompanyFolder>& list) {
    std::vector<std::string> out;
    for (const CompanyFolder& c : list) out.push_back(c.folder);
    return out;
  }

  files::FileSystem fs;
  fsys::path year;
};

// alfa holds users 001 and 002 enabled, beta holds 001, gamma holds 002 disabled, and vuota has no
// code table. So 002 reads only alfa, 001 reads alfa and beta, and 003 or an empty user reads
// nothing. Every folder ends up in exactly one of the two lists.
TEST_F(ReadableCompaniesTest, OnlyCompaniesWhoseUserTableHoldsTheUser) {
  company("alfa.001", "001", {{"001", " "}, {"002", " "}});
  company("beta.002", "002", {{"001", " "}});
  company("gamma.003", "003", {{"002", "N"}});
  fsys::create_directories(year / "vuota.004");  // no code table at all
  struct Case {
    const char* user;
    std::vector<std::string> readable, skipped;
  } cases[] = {{"002", {"alfa.001"}, {"beta.002", "gamma.003", "vuota.004"}},
               {"001", {"alfa.001", "beta.002"}, {"gamma.003", "vuota.004"}},
               {"003", {}, {"alfa.001", "beta.002", "gamma.003", "vuota.004"}},
               {"", {}, {"alfa.001", "beta.002", "gamma.003", "vuota.004"}}};
  for (const Case& c : cases) {
    const CompanyReach reach = readableCompanies(fs, year.string(), c.user);
    // Both lists are sorted before comparing, so the test does not depend on the order
    // readableCompanies returns.
    auto sorted = [](std::vector<std::string> v) {
      std::sort(v.begin(), v.end());
      return v;
    };
    EXPECT_EQ(sorted(folders(reach.readable)), c.readable) << c.user;
    EXPECT_EQ(sorted(folders(reach.skipped)), c.skipped) << c.user;
  }
}

}  // namespace
}  // namespace kob::common
