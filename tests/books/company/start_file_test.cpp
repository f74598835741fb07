// The per-user start file: its lines, the history of data roots, INITAZIE.
#include "books/common/start_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "books/company/user_start.h"
#include "company_fixture.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"

namespace kob::company {
namespace {

using test::CompanyTest;

// A year is kept only if it has four digits once surrounding blanks are trimmed, and is 2002 or
// later. Anything else gives "", for example "2001", "24", "20x4" and "20245".
TEST(StartFile, ValidYears) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"2024", "2024"}, {"2002", "2002"}, {"2001", ""}, {"1999", ""}, {" 2030 ", "2030"},
               {"24", ""},       {"20x4", ""},     {"", ""},     {"20245", ""}};
  for (const Case& c : cases) EXPECT_EQ(common::StartFile::validYear(c.in), c.out) << c.in;
}

// Lines may end in CRLF or LF, and the last one needs no ending. The root is given forward slashes
// and a trailing slash, and a numeric code is padded to three digits ("7" becomes "007"). In these
// cases an empty or invalid code leaves both code and year empty. The history is the lines after
// the year, up to the first blank line.
TEST(StartFile, Parse) {
  struct Case {
    const char* text;
    const char* root;
    const char* code;
    const char* year;
    std::vector<std::string> history;
  } cases[] = {
      {"", "", "", "", {}},
      {"C:\\dati\r\n", "C:/dati/", "", "", {}},
      {"/d/\r\n001\r\n", "/d/", "001", "", {}},
      {"/d/\r\n001\r\n2024\r\n", "/d/", "001", "2024", {}},
      {"/d/\n7\n2024\n/e/\n/f/\n", "/d/", "007", "2024", {"/e/", "/f/"}},
      {"/d/\r\n001\r\n2024\r\n/e/\r\n\r\n/after/blank/\r\n", "/d/", "001", "2024", {"/e/"}},
      {"/d/\r\n\r\n2024\r\n", "/d/", "", "", {}},
      {"/d/\r\nabc\r\n1998\r\n/e/\r\n", "/d/", "", "", {"/e/"}},
      {"/d/\r\n001\r\n2024", "/d/", "001", "2024", {}},
  };
  // Each case parses its text on its own; nothing carries over from one case to the next.
  for (const Case& c : cases) {
    common::StartState s = common::StartFile::parse(c.text);
    EXPECT_EQ(s.root, c.root) << c.text;
    EXPECT_EQ(s.code, c.code) << c.text;
    EXPECT_EQ(s.year, c.year) << c.text;
    EXPECT_EQ(s.history, c.history) << c.text;
  }
}

// The current root comes first and keeps its spelling. Earlier roots are lowercased, backslashes
// become slashes and a trailing slash is added. Blank entries and repeats, the current root among
// them, are dropped: "/DATI" and "/dati/" both match "/Dati/".
TEST(StartFile, MergeHistory) {
  struct Case {
    const char* current;
    std::vector<std::string> history;
    std::vector<std::string> expected;
  } cases[] = {
      {"/Dati/", {}, {"/Dati/"}},
      {"/Dati/", {"/dati/", "/altri/"}, {"/Dati/", "/altri/"}},
      {"/Dati/", {"/ALTRI", "/altri/", "C:\\Vecchi", "/Altri/"}, {"/Dati/", "/altri/", "c:/vecchi/"}},
      {"/Dati/", {"/DATI", "", "  "}, {"/Dati/"}},
  };
  // Each case builds a history of its own, so the cases do not affect one another.
  for (const Case& c : cases) EXPECT_EQ(common::StartFile::mergeHistory(c.current, c.history), c.expected) << c.current;
}

// The root is written first, then the code and year, then the history without its first entry,
// which repeats the root. Each line ends in CRLF, so parsing the output gives back only "/e/" and
// "/f/".
TEST(StartFile, FormatWritesTheHistoryAfterTheRoot) {
  common::StartState s{"/d/", "001", "2024", {"/d/", "/e/", "/f/"}};
  EXPECT_EQ(common::StartFile::format(s), "/d/\r\n001\r\n2024\r\n/e/\r\n/f/\r\n");
  common::StartState back = common::StartFile::parse(common::StartFile::format(s));
  EXPECT_EQ(back.history, (std::vector<std::string>{"/e/", "/f/"}));
}

// The folder gets forward slashes and a trailing slash, and the user name is trimmed before the
// prefix and ".ini" are added.
TEST(StartFile, Path) {
  EXPECT_EQ(common::StartFile::path("/opt/kob", "kob", " MARIO "), "/opt/kob/kobMARIO.ini");
  EXPECT_EQ(common::StartFile::path("C:\\kob\\", "kob", "x"), "C:/kob/kobx.ini");
}

class UserStartTest : public CompanyTest {
 protected:
  // This builds the same name INITAZIE uses: the program folder, "kob", the user name from
  // UserStart, and ".ini".
  std::string startFile() { return app().cExePath + "kob" + UserStart::userName(rt) + ".ini"; }
  std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // This reads the public APATHS array; if the variable is missing or is not an array, it gives an
  // empty list.
  std::vector<std::string> history() {
    std::vector<std::string> out;
    Value* v = rt.service<Variables>().find("APATHS");
    if (v && v->isArray())
      for (const Value& e : v->asArray()->items) out.push_back(e.textCopy());
    return out;
  }
};

// Before login the name comes from the account and cannot be empty. Writing (true) saves the
// fixture's root, company "001" and year "2024"; the history then holds only the root.
TEST_F(UserStartTest, BeforeLoginTheFileIsNamedAfterTheAccount) {
  EXPECT_FALSE(UserStart::userName(rt).empty());
  EXPECT_TRUE(call("INITAZIE", {Value::text("kob"), Value::logical(true)}).asLogical());
  EXPECT_EQ(readText(startFile()), root() + "\r\n001\r\n2024\r\n");
  EXPECT_EQ(history(), std::vector<std::string>{root()});
}

// Even when asked to read (false), INITAZIE writes the file if it does not exist.
TEST_F(UserStartTest, AMissingFileIsWrittenEvenWhenReading) {
  EXPECT_TRUE(call("INITAZIE", {Value::text("kob"), Value::logical(false)}).asLogical());
  EXPECT_EQ(readText(startFile()), root() + "\r\n001\r\n2024\r\n");
}

// The root comes back as "C:/Altri/Dati/" and the code "7" as "007". The blank line ends the
// history, so "ignorata/" is not read.
TEST_F(UserStartTest, ReadingSetsRootCompanyYearAndHistory) {
  writeText(startFile(), "C:\\Altri\\Dati\r\n7\r\n2023\r\nd:/vecchi/\r\n\r\nignorata/\r\n");
  EXPECT_TRUE(call("INITAZIE", {Value::text("kob"), Value::logical(false)}).asLogical());
  EXPECT_EQ(app().cDatPath, "C:/Altri/Dati/");
  EXPECT_EQ(variable("CODAZ"), "007");
  EXPECT_EQ(variable("CODAN"), "2023");
  EXPECT_EQ(history(), (std::vector<std::string>{"C:/Altri/Dati/", "d:/vecchi/"}));
}

// A line that is empty or invalid leaves its variable as it was. For example, "xyz" keeps company
// 001 while the valid 2025 is taken, and an empty first line keeps root, company and year.
TEST_F(UserStartTest, AShortOrDamagedFileChangesOnlyWhatItHolds) {
  struct Case {
    const char* text;
    const char* root;
    const char* code;
    const char* year;
  } cases[] = {
      {"/nuova/\r\n", "/nuova/", "001", "2024"},
      {"/nuova/\r\n005\r\n", "/nuova/", "005", "2024"},
      {"/nuova/\r\n005\r\n1999\r\n", "/nuova/", "005", "2024"},
      {"/nuova/\r\nxyz\r\n2025\r\n", "/nuova/", "001", "2025"},
      {"\r\n005\r\n2025\r\n", "", "001", "2024"},
  };
  // Root, CODAZ and CODAN are reset before each case, because INITAZIE changes them and the next
  // case expects the defaults.
  for (const Case& c : cases) {
    app().cDatPath = root();
    rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
    rt.service<Variables>().setPublic("CODAN", Value::text("2024"));
    // An empty root in the case means the fixture's root is expected to stay.
    std::string expectedRoot = *c.root ? c.root : root();
    writeText(startFile(), c.text);
    call("INITAZIE", {Value::text("kob"), Value::logical(false)});
    EXPECT_EQ(app().cDatPath, expectedRoot) << c.text;
    EXPECT_EQ(variable("CODAZ"), c.code) << c.text;
    EXPECT_EQ(variable("CODAN"), c.year) << c.text;
  }
}

// The first call reads the file. The second writes it with the root set to "/PRIMA": "/prima/"
// from the file then counts as the same root and is dropped, and the earlier root comes back
// lowercased.
TEST_F(UserStartTest, WritingKeepsEachEarlierRootOnce) {
  writeText(startFile(), "/prima/\r\n001\r\n2024\r\n/seconda/\r\n" + root() + "\r\n");
  call("INITAZIE", {Value::text("kob"), Value::logical(false)});
  app().cDatPath = "/PRIMA";
  call("INITAZIE", {Value::text("kob"), Value::logical(true)});
  const std::string lowerRoot = lowerAscii(root());
  EXPECT_EQ(readText(startFile()), "/PRIMA/\r\n001\r\n2024\r\n/seconda/\r\n" + lowerRoot + "\r\n");
}

// The program folder points at folders that do not exist, so the file cannot be created. Enter
// closes the message, and INITAZIE returns false.
TEST_F(UserStartTest, AFileThatCannotBeWrittenIsReported) {
  app().cExePath = (dir_ / "manca" / "cartella").string();
  backend->key(key::kEnter);
  EXPECT_FALSE(call("INITAZIE", {Value::text("kob"), Value::logical(true)}).asLogical());
  EXPECT_TRUE(backend->showed("Impossibile generare file INI"));
}

// This creates a table with the fields TIPO, CODICE and DESCR and fills it with three rows: two
// with TIPO "$" and one with TIPO "A".
void writeUsers(files::FileSystem& fs, const std::string& path) {
  Ref<ErrorObject> err;
  std::vector<dbf::FieldDef> fields{{"TIPO", 'C', 1}, {"CODICE", 'C', 3}, {"DESCR", 'C', 30}};
  ASSERT_TRUE(dbf::Table::create(fs, path, fields, 64, err));
  dbf::TableOptions opt;
  opt.exclusive = true;
  auto t = dbf::Table::open(fs, path, opt, err);
  ASSERT_TRUE(t);
  // The third row's DESCR is longer than 20 characters; only its first 20 become the file name.
  const char* rows[][3] = {{"A", "001", "Impostazione"}, {"$", "000", "AMMINISTRATORE"},
                           {"$", "001", "Mario Rossi della Contabilita srl"}};
  for (auto& r : rows) {
    bool refused = false;
    ASSERT_TRUE(t->append(false, refused, err));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t->put(i, Value::text(r[i]), err));
  }
  ASSERT_TRUE(t->commit(err));
}

// After login the name is the DESCR of the "$" row whose CODICE is the user code, cut to 20
// characters. The default path is then expected to be the company folder 2024/ROSSI.001.
TEST_F(UserStartTest, AfterLoginTheFileIsNamedAfterTheUsersName) {
  makeFolder("2024/ROSSI.001");
  writeUsers(rt.service<files::FileSystem>(), root() + "2024/ROSSI.001/tab001.dbf");
  app().cUser = "001";
  EXPECT_EQ(UserStart::userName(rt), "Mario Rossi della Co");
  EXPECT_EQ(rt.settings().defaultPath, root() + "2024/ROSSI.001");
  EXPECT_TRUE(call("INITAZIE", {Value::text("kob"), Value::logical(true)}).asLogical());
  // The file lands in the fixture's "prog" folder, which is where cExePath points.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "prog" / "kobMario Rossi della Co.ini"));
  // No "$" row has code 002, so the name is empty and INITAZIE refuses to write.
  app().cUser = "002";
  EXPECT_EQ(UserStart::userName(rt), "");
  EXPECT_FALSE(call("INITAZIE", {Value::text("kob"), Value::logical(true)}).asLogical());
}

}  // namespace
}  // namespace kob::company
