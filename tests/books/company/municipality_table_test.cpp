// The municipalities table built from the shipped source.
#include "books/common/municipality_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "company_fixture.h"
#include "platform/dbf/table.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::company {
namespace {

using test::CompanyTest;

// Expected row counts of the shipped source: municipalities plus region rows.
constexpr size_t kMunicipalities = 7904;
constexpr size_t kRegions = 20;

// Region rows carry province "IT" and are left out of the width checks. Every other row needs a
// six-character code, a four-character cadastral code and a name of at most 35 characters.
TEST(MunicipalitySource, ShippedRows) {
  std::string problem;
  auto rows = common::MunicipalitySource::parse(common::shippedMunicipalities(), problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(rows.size(), kMunicipalities + kRegions);
  size_t regions = 0;
  for (const common::MunicipalityRow& r : rows) {
    if (r.province == "IT") {
      ++regions;
      continue;
    }
    EXPECT_EQ(r.code.size(), 6u) << r.name;
    EXPECT_EQ(r.cadastral.size(), 4u) << r.name;
    EXPECT_LE(r.name.size(), 35u) << r.name;
  }
  EXPECT_EQ(regions, kRegions);
}

// A header plus one row gives one row. CRLF endings and blank lines are accepted, and a region row
// still counts. A header with too few columns, a row with too few fields, or an empty text each
// gives a problem and no rows at all.
TEST(MunicipalitySource, Faults) {
  struct Case {
    const char* text;
    size_t rows;
    bool problem;
  } cases[] = {
      {"codice;comune;provincia;catasto;codreg;cap\n001001;AGLI\xC3\x88;TO;A074;01;10011\n", 1, false},
      {"codice;comune;provincia;catasto;codreg;cap\r\n\r\n;PIEMONTE;IT;;01;\r\n", 1, false},
      {"codice;comune\n001001;X\n", 0, true},
      {"codice;comune;provincia;catasto;codreg;cap\n001001;X;TO\n", 0, true},
      {"", 0, true},
  };
  for (const Case& c : cases) {
    std::string problem;
    auto rows = common::MunicipalitySource::parse(c.text, problem);
    EXPECT_EQ(rows.size(), c.rows) << c.text;
    EXPECT_EQ(!problem.empty(), c.problem) << c.text;
  }
  std::string problem;
  auto rows = common::MunicipalitySource::parse(cases[0].text, problem);
  // The two-byte UTF-8 sequence in the source becomes a single byte in the parsed name.
  EXPECT_EQ(rows[0].name, "AGLI\xC8");  // code page of the tables
}

// The "field" lines of the table's definition source.
std::vector<dbf::FieldDef> definedFields() {
  // Each "field" word in the definition is followed by name, type, length and decimals. Any other
  // word is skipped.
  std::ifstream in(std::string(KOB_SOURCE_DIR) + "/resources/tables/com.tab");
  std::vector<dbf::FieldDef> out;
  std::string word, name;
  while (in >> word) {
    if (word != "field") continue;
    dbf::FieldDef f;
    in >> f.name >> f.type >> f.length >> f.decimals;
    out.push_back(f);
  }
  return out;
}

// The written fields must match the definition one by one, in the same order.
TEST(MunicipalityTable, FieldsAreThoseOfTheDefinition) {
  auto defined = definedFields();
  auto fields = common::MunicipalityTable::fields();
  ASSERT_EQ(fields.size(), defined.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, defined[i].name);
    EXPECT_EQ(fields[i].type, defined[i].type);
    EXPECT_EQ(fields[i].length, defined[i].length);
    EXPECT_EQ(fields[i].decimals, defined[i].decimals);
  }
}

// Opens the table read-only and reads the first eight fields of every record as text, keyed by
// field 3, the cadastral code. A later record with the same key replaces an earlier one. count is
// 0 when the open fails.
std::map<std::string, std::vector<std::string>> readByCadastral(files::FileSystem& fs, const std::string& path,
                                                                uint32_t& count) {
  Ref<ErrorObject> err;
  dbf::TableOptions opt;
  opt.readOnly = true;
  auto t = dbf::Table::open(fs, path, opt, err);
  EXPECT_TRUE(t);
  std::map<std::string, std::vector<std::string>> out;
  count = t ? t->recCount() : 0;
  for (uint32_t n = 1; t && n <= count; ++n) {
    EXPECT_TRUE(t->go(n, err));
    std::vector<std::string> rec;
    for (int i = 0; i < 8; ++i) rec.push_back(t->get(i, err).textCopy());
    out[rec[3]] = rec;
  }
  return out;
}

// ensure builds spool/com.dbf under the data root. Names are compared after trimming trailing
// spaces, the region is checked by its first two characters, and field 5 must start with "IT".
TEST_F(CompanyTest, EnsureBuildsTheTableInTheCommonFolder) {
  ASSERT_TRUE(common::MunicipalityTable::ensure(rt));
  std::string path = root() + "spool/com.dbf";
  ASSERT_TRUE(std::filesystem::exists(path));
  uint32_t count = 0;
  auto byCadastral = readByCadastral(rt.service<files::FileSystem>(), path, count);
  EXPECT_EQ(count, kMunicipalities + kRegions);
  struct Known {
    const char* cadastral;
    const char* code;
    const char* name;
    const char* province;
    const char* region;
    const char* postcode;
  } known[] = {
      {"H501", "058091", "ROMA", "RM", "12", "00100"},      {"F205", "015146", "MILANO", "MI", "03", "20100"},
      {"F839", "063049", "NAPOLI", "NA", "15", "80100"},    {"A074", "001001", "AGLI\xC8", "TO", "01", "10011"},
      {"L378", "022205", "TRENTO", "TN", "04", "38100"},
  };
  for (const Known& k : known) {
    auto it = byCadastral.find(k.cadastral);
    ASSERT_NE(it, byCadastral.end()) << k.cadastral;
    const auto& r = it->second;
    EXPECT_EQ(r[0], k.code) << k.cadastral;
    EXPECT_EQ(r[1].substr(0, r[1].find_last_not_of(' ') + 1), k.name) << k.cadastral;
    EXPECT_EQ(r[2], k.province) << k.cadastral;
    EXPECT_EQ(r[4].substr(0, 2), k.region) << k.cadastral;
    EXPECT_EQ(r[5].substr(0, 2), "IT") << k.cadastral;
    EXPECT_EQ(r[6], k.postcode) << k.cadastral;
  }
  // A second call leaves the table alone.
  std::filesystem::resize_file(path, std::filesystem::file_size(path));
  // The write time is taken before the second ensure. An unchanged time shows the existing table
  // was not rewritten.
  auto stamp = std::filesystem::last_write_time(path);
  EXPECT_TRUE(common::MunicipalityTable::ensure(rt));
  EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

// The test is skipped without python3 and dbfread. The script reads the table as cp1252 and writes
// the row count and the H501 row's name, province and postcode to a file.
TEST_F(CompanyTest, AnIndependentReaderReadsTheTable) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread is not on PATH");
  int status = -1;
  ASSERT_TRUE(common::MunicipalityTable::ensure(rt));
  std::string out = (dir_ / "dbfread.txt").string();
  std::string script = "import dbfread,sys\n"
                       "t=dbfread.DBF(sys.argv[1],encoding='cp1252')\n"
                       "rows=list(t)\n"
                       "r=[x for x in rows if x['CATASTO']=='H501'][0]\n"
                       "open(sys.argv[2],'w').write('%d %s %s %s' % (len(rows), r['COMUNE'], r['PROVINCIA'], r['CAP']))\n";
  std::string scriptPath = (dir_ / "read.py").string();
  std::ofstream(scriptPath) << script;
  kob::testing::runProgram({python, scriptPath, root() + "spool/com.dbf", out}, status);
  ASSERT_EQ(status, 0);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), std::to_string(kMunicipalities + kRegions) + " ROMA RM 00100");
}

// An empty table with the same fields and a stale com.cdx beside it are created first. ensure must
// fill the table and delete the index file.
TEST_F(CompanyTest, EnsureFillsAnEmptyTableAndDropsItsIndex) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::filesystem::create_directories(dir_ / "dati/spool");
  std::string path = root() + "spool/com.dbf";
  Ref<ErrorObject> err;
  ASSERT_TRUE(dbf::Table::create(fs, path, common::MunicipalityTable::fields(), 64, err));
  std::ofstream(root() + "spool/com.cdx") << "stale";
  ASSERT_TRUE(common::MunicipalityTable::ensure(rt));
  uint32_t count = 0;
  readByCadastral(fs, path, count);
  EXPECT_EQ(count, kMunicipalities + kRegions);
  EXPECT_FALSE(std::filesystem::exists(root() + "spool/com.cdx"));
}

TEST_F(CompanyTest, AValueTooWideIsAnError) {
  // The seven-character code is one wider than the six-character code field, so write fails and
  // sets err.
  std::vector<common::MunicipalityRow> rows{{"0010011", "X", "TO", "A074", "01", "10011"}};
  Ref<ErrorObject> err;
  EXPECT_FALSE(common::MunicipalityTable::write(rt.service<files::FileSystem>(), root() + "com.dbf", rows, err));
  EXPECT_TRUE(err);
}

}  // namespace
}  // namespace kob::company
