// The validations of the company code and name fields.
#include "books/company/company_checks.h"

#include <gtest/gtest.h>

#include "company_fixture.h"

namespace kob::company {
namespace {

using test::CompanyTest;

// A typed "1" is normalised to "001" and, with ROSSI.001 on disk, yields the name padded to eight
// characters. Code 2 has no folder: it is rejected when it must exist and accepted with an empty
// name otherwise. Code 3 has two folders and is rejected when it must exist. "0", "abc" and an
// empty text are rejected with an empty code.
TEST_F(CompanyTest, CodeCheck) {
  makeFolder("2024/ROSSI.001");
  makeFolder("2024/verdi.003");
  makeFolder("2024/bianchi.003");
  struct Case {
    const char* typed;
    bool mustExist;
    bool accepted;
    const char* code;
    const char* name;
  } cases[] = {
      {"1", true, true, "001", "ROSSI   "},   {"001", false, true, "001", "ROSSI   "},
      {"2", true, false, "002", ""},         {"2", false, true, "002", ""},
      {"3", true, false, "003", ""},         {"0", false, false, "", ""},
      {"abc", false, false, "", ""},         {"", false, false, "", ""},
  };
  for (const Case& c : cases) {
    CodeCheck r = CompanyChecks::code(rt.service<files::FileSystem>(), root(), "2024", c.typed, c.mustExist);
    EXPECT_EQ(r.accepted, c.accepted) << c.typed;
    EXPECT_EQ(r.code, c.code) << c.typed;
    EXPECT_EQ(r.name, c.name) << c.typed;
  }
  // The same company code in a year with no folders is rejected.
  CodeCheck other = CompanyChecks::code(rt.service<files::FileSystem>(), root(), "2023", "1", true);
  EXPECT_FALSE(other.accepted);
}

// CTRLAZIE rewrites _VAR to the normalised code and returns true. For code 9, which has no folder,
// it shows a message, answered by the queued Enter, and returns false.
TEST_F(CompanyTest, CodeValidationRewritesTheValue) {
  makeFolder("2024/ROSSI.001");
  rt.service<Variables>().setPublic("_VAR", Value::text("1  "));
  EXPECT_TRUE(call("CTRLAZIE", {Value::text("2024"), Value::logical(true), Value::text(root())}).asLogical());
  EXPECT_EQ(variable("_VAR"), "001");
  rt.service<Variables>().setPublic("_VAR", Value::text("9"));
  backend->key(key::kEnter);
  EXPECT_FALSE(call("CTRLAZIE", {Value::text("2024"), Value::logical(true), Value::text(root())}).asLogical());
  EXPECT_TRUE(backend->showed("Codice ditta inesistente"));
}

TEST(CompanyChecks, Name) {
  struct Case {
    const char* typed;
    const char* out;
  } cases[] = {{"ROSSI", "ROSSI   "}, {" RO SSI ", "ROSSI   "}, {"ABCDEFGH", "ABCDEFGH"}, {"        ", ""}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CompanyChecks::name(c.typed), c.out) << c.typed;
}

}  // namespace
}  // namespace kob::company
