// The table-group copy between company folders on real files: the file set
// the defaults give, groups that go together, the year-named groups, a file
// that cannot be copied, and the deletion of a whole company folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "books/archives/company_copy.h"
#include "books/archives/target_company.h"

namespace kob::archives {
namespace {

namespace fs = std::filesystem;

// Tests the copy of table groups between company folders, on real files under a temporary root.
// Each source file holds its own name as content, so read() of a copied file tells which source it
// came from. copyGroups lists the groups, only() ticks the named ones, tiedGroups adds the groups
// that must go with them, and copyTables copies the files, renamed for the destination's code or
// year, and reports in a CopyResult. The last test covers companyFolder and deleteCompanyFolder.
class CompanyCopy : public ::testing::Test {
 protected:
  CompanyCopy() {
    std::string tmpl = (fs::temp_directory_path() / "kob_copy_XXXXXX").string();
    // mkdtemp replaces the X's with a unique name and creates the folder.
    root = mkdtemp(tmpl.data());
    source = root / "2024" / "pilota.999";
    fs::create_directories(source);
    for (const char* n : {"tab999.dbf", "tab999.cdx", "cau999.dbf", "pdc999.dbf", "pdc999.cdx", "pan999.dbf",
                          "ana999.dbf", "mov999.dbf", "csp999.dbf", "sfa999.dbf", "iva2023.dbf", "iva2024.dbf",
                          "all999.dbf", "all999.fpt", "ecd999.dbf", "ecd999.fpt", "ecr999.dbf", "ecc999.dbf"})
      write(source / n, n);
  }
  ~CompanyCopy() override {
    std::error_code ec;
    // Owner rights are given back first, so that remove_all can enter any folder a test has
    // altered; the error_code keeps the destructor from throwing.
    fs::permissions(root, fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
  }
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  }
  static std::vector<CopyGroup> only(std::initializer_list<std::string_view> prefixes) {
    std::vector<CopyGroup> g = copyGroups(false);
    // Only the groups whose prefix is listed stay ticked. tiedGroups then adds those that must be
    // copied with them, so ticking sfa alone also yields csp.
    for (CopyGroup& x : g) x.ticked = std::find(prefixes.begin(), prefixes.end(), x.prefix) != prefixes.end();
    return tiedGroups(g);
  }
  CopySide from() const { return {source.string(), "2024", "999"}; }

  fs::path root, source;
};

TEST_F(CompanyCopy, DefaultsGiveTheCodeTablesCausalsChartAndCustomFieldsWithoutIndexes) {
  const fs::path dest = root / "2024" / "nuova.012";
  CopyResult r = copyTables(tiedGroups(copyGroups(false)), from(), {dest.string(), "2024", "012"});
  ASSERT_TRUE(r.ok()) << r.message;
  // With the defaults only tab, cau, pdc and pan are copied, without the .cdx indexes, and 999
  // becomes 012 in each name.
  EXPECT_EQ(names(dest), (std::set<std::string>{"tab012.dbf", "cau012.dbf", "pdc012.dbf", "pan012.dbf"}));
  EXPECT_EQ(read(dest / "pdc012.dbf"), "pdc999.dbf");
  EXPECT_EQ(r.message, "Copia archivi correttamente effettuata");
}

TEST_F(CompanyCopy, GroupsThatGoTogetherAndYearNamedFiles) {
  struct Row {
    std::initializer_list<std::string_view> ticked;
    const char* fromYear;
    std::set<std::string> made;
  } rows[] = {
      {{"sfa"}, "2024", {"csp012.dbf", "sfa012.dbf"}},
      {{"csp"}, "2024", {"csp012.dbf", "sfa012.dbf"}},
      {{"iva"}, "2023", {"iva2024.dbf"}},
      {{"all"}, "2024", {"all012.dbf", "all012.fpt"}},
      {{"ecd"}, "2024", {"ecd012.dbf", "ecd012.fpt", "ecr012.dbf", "ecc012.dbf"}},
      {{"studio"}, "2024", {}},
  };
  int n = 0;
  for (const Row& row : rows) {
    // Each row gets its own destination, dest1.012 onwards, so one row's files cannot show up in
    // another row's set; the iva row is dest3.
    const fs::path dest = root / "2024" / ("dest" + std::to_string(++n) + ".012");
    CopySide src = from();
    // The iva group is named by year. With the source year 2023, iva2023.dbf is copied as
    // iva2024.dbf for the destination year, and iva2024.dbf is left behind.
    src.year = row.fromYear;
    CopyResult r = copyTables(only(row.ticked), src, {dest.string(), "2024", "012"});
    EXPECT_TRUE(r.ok()) << r.message;
    // The studio row expects an empty set from a successful copy.
    EXPECT_EQ(names(dest), row.made) << *row.ticked.begin();
  }
  EXPECT_EQ(read(root / "2024" / "dest3.012" / "iva2024.dbf"), "iva2023.dbf");
}

TEST_F(CompanyCopy, TheDestinationIndexGoesAndOldFilesAreReplaced) {
  const fs::path dest = root / "2024" / "nuova.012";
  fs::create_directories(dest);
  // These names are upper case: the old index is removed and the table is replaced under its
  // existing name TAB012.DBF, while mov012.dbf, outside the ticked group, is kept.
  write(dest / "TAB012.CDX", "old index");
  write(dest / "TAB012.DBF", "old table");
  write(dest / "mov012.dbf", "kept");
  CopyResult r = copyTables(only({"tab"}), from(), {dest.string(), "2024", "012"});
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(names(dest), (std::set<std::string>{"TAB012.DBF", "mov012.dbf"}));
  EXPECT_EQ(read(dest / "TAB012.DBF"), "tab999.dbf");
}

TEST_F(CompanyCopy, AFileThatCannotBeCopiedIsNamedAndNoSuccessIsTold) {
  const fs::path dest = root / "2024" / "nuova.012";
  fs::create_directories(dest / "cau012.dbf");  // a folder stands where the table would go
  CopyResult r = copyTables(only({"tab", "cau", "pdc"}), from(), {dest.string(), "2024", "012"});
  EXPECT_FALSE(r.ok());
  // Only cau999.dbf is reported, while tab, listed before it, is still copied.
  EXPECT_EQ(r.notCopied, std::vector<std::string>{"cau999.dbf"});
  EXPECT_NE(r.message.find("cau999.dbf"), std::string::npos);
  EXPECT_EQ(r.message.find("correttamente"), std::string::npos);
  EXPECT_EQ(read(dest / "tab012.dbf"), "tab999.dbf");
  // No entry whose name holds .copia may remain after the failed file.
  for (const auto& e : fs::directory_iterator(dest)) EXPECT_EQ(e.path().filename().string().find(".copia"), std::string::npos);
}

TEST_F(CompanyCopy, ADestinationThatCannotBeMadeIsTold) {
  write(root / "file", "x");
  // A regular file stands where a parent folder is needed, so the destination folder cannot be
  // created.
  CopyResult r = copyTables(only({"tab"}), from(), {(root / "file" / "2024" / "a.012").string(), "2024", "012"});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message, "Impossibile creare la cartella destinazione");
}

TEST_F(CompanyCopy, FolderFoundWhateverItsCaseAndDeletedWhole) {
  fs::create_directories(root / "2024" / "ROSSI.003");
  write(root / "2024" / "ROSSI.003" / "tab003.dbf", "x");
  // The folder is looked up ignoring case, so rossi finds ROSSI.003; with no match, as for NUOVA
  // 012, the name is built in lower case.
  CompanyPlace p{root.string() + "/", "2024", "rossi", "003"};
  EXPECT_EQ(companyFolder(p), (root / "2024" / "ROSSI.003").string());
  EXPECT_EQ(companyFolder({root.string() + "/", "2024", "NUOVA", "012"}), (root / "2024" / "nuova.012").string());
  // The whole folder goes, its table with it, while the source company beside it stays.
  EXPECT_TRUE(deleteCompanyFolder(companyFolder(p)).ok());
  EXPECT_FALSE(fs::exists(root / "2024" / "ROSSI.003"));
  EXPECT_TRUE(fs::exists(source / "tab999.dbf"));
}

}  // namespace
}  // namespace kob::archives
