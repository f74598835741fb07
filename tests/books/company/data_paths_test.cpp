// The folder rules of the company archives and the data path functions.
#include "books/common/data_paths.h"

#include <gtest/gtest.h>

#include "company_fixture.h"

namespace kob::company {
namespace {

using test::CompanyTest;

// Backslashes become slashes, surrounding spaces are trimmed, and a trailing slash is added unless
// one is already there. An empty text and a bare "mem:" stay as they are, while "mem:tmp" gains a
// slash. "D:\" becomes "D:/".
TEST(DataPaths, Normalize) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\dati\\x", "C:/dati/x/"}, {"  /srv/kob/dati  ", "/srv/kob/dati/"}, {"/srv/kob/", "/srv/kob/"},
      {"", ""},                      {"mem:", "mem:"},                         {"mem:tmp", "mem:tmp/"},
      {"D:\\", "D:/"},
  };
  for (const Case& c : cases) EXPECT_EQ(common::DataPaths::normalize(c.in), c.out) << c.in;
}

// A number gives its digits, text is trimmed, and an empty Value gives "".
TEST(DataPaths, ArgumentTexts) {
  EXPECT_EQ(common::DataPaths::argText(Value::number(2024)), "2024");
  EXPECT_EQ(common::DataPaths::argText(Value::text(" 2024 ")), "2024");
  EXPECT_EQ(common::DataPaths::argText(Value()), "");
}

// BUILDDATAPATH joins the root, the year and the folder, and accepts the year as text or number.
// An empty folder leaves the year followed by a slash. COMMONDATAPATH is the spool folder under
// the root, with an optional name appended.
TEST_F(CompanyTest, BuildAndCommonPaths) {
  struct Case {
    Value year;
    const char* folder;
    std::string expected;
  } cases[] = {
      {Value::text("2024"), "pilota.999", root() + "2024/pilota.999"},
      {Value::number(2025), "ROSSI.001", root() + "2025/ROSSI.001"},
      {Value::text("2024"), "", root() + "2024/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(call("BUILDDATAPATH", {c.year, Value::text(c.folder)}).asText(), c.expected) << c.folder;
  EXPECT_EQ(call("COMMONDATAPATH").asText(), root() + "spool/");
  EXPECT_EQ(call("COMMONDATAPATH", {Value::text("com")}).asText(), root() + "spool/com");
}

// root() normalises cDatPath whenever it reads it, and setRoot stores the normalised form back
// into the application object.
TEST_F(CompanyTest, RootTypedWithBackSlashesIsHeldNormalised) {
  app().cDatPath = "  C:\\dati\\kob";
  EXPECT_EQ(common::DataPaths(rt).root(), "C:/dati/kob/");
  EXPECT_EQ(call("BUILDDATAPATH", {Value::text("2024"), Value::text("a.001")}).asText(), "C:/dati/kob/2024/a.001");
  common::DataPaths(rt).setRoot("E:\\altri");
  EXPECT_EQ(app().cDatPath, "E:/altri/");
}

// SETDATAPATH returns the previous default path and points the default path at the company folder.
// Restoring is done by assigning the returned value back.
TEST_F(CompanyTest, SetDataPathReturnsThePreviousFolderAndRestoresIt) {
  makeFolder("2024/pilota.999");
  rt.settings().defaultPath = "/somewhere/else";
  Value previous = call("SETDATAPATH", {Value::text("2024"), Value::text("pilota.999")});
  EXPECT_EQ(previous.asText(), "/somewhere/else");
  EXPECT_EQ(rt.settings().defaultPath, root() + "2024/pilota.999");
  EXPECT_EQ(call("AZIENDA").asText(), "pilota.999 2024");
  call("SETDATAPATH", {Value::text("2024"), Value::text("pilota.999")});
  rt.settings().defaultPath = previous.textCopy();
  EXPECT_EQ(rt.settings().defaultPath, "/somewhere/else");
}

// The folder is looked up without regard to case, so the resulting default path names a directory
// that exists.
TEST_F(CompanyTest, SetDataPathFindsTheFolderWhateverItsCase) {
  makeFolder("2024/PILOTA.999");
  call("SETDATAPATH", {Value::text("2024"), Value::text("pilota.999")});
  std::error_code ec;
  EXPECT_TRUE(std::filesystem::is_directory(rt.settings().defaultPath, ec)) << rt.settings().defaultPath;
}

TEST_F(CompanyTest, ProgramVersion) { EXPECT_EQ(call("PRGVERSION").asText(), "1.6.029"); }

}  // namespace
}  // namespace kob::company
