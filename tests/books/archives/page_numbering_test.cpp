// The numbering of the books' pages as a person runs it: pages 5 to 7 of
// 2024 compared with the golden text, and the heading without a year.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/console/keys.h"
#include "platform/os/desktop.h"
#include "tests/books/archives/company_folders_fixture.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/report/report_functions.h"

namespace kob::archives::test {
namespace {

// Runs the page-numbering print PRG561 through its form and compares the text file it opens with a
// golden copy. The fixture loads the stnumre table and the numreg form, and replaces the desktop
// opener so the printed file's path is recorded instead of shown. It also seeds two "A" records in
// the user table. readText reads whole files in binary, so line ends are compared byte for byte.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PageNumberingTest : public CompanyFoldersTest {
 protected:
  PageNumberingTest() {
    report::registerReportFunctions(rt);
    // Built once and shared by every test in the binary.
    static const std::string container = data::test::tablesContainer({"stnumre"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("numreg"));
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    auto t = users::UserTable::open(rt);
    dbf::WorkArea& a = t->area();
    for (auto [code, descr, filler] : {std::tuple{"000", "ROSSI MARIO & C. S.N.C.", "COMMERCIO ALL'INGROSSO"},
                                       {"100", "132", ""}}) {
      EXPECT_TRUE(a.append(false));
      a.put("TIPO", Value::text("A"));
      a.put("CODICE", Value::text(code));
      a.put("DESCR", Value::text(descr));
      a.put("FILLER", Value::text(filler));
      EXPECT_TRUE(a.commit());
    }
    areas().closeAll();
  }
  // Fills the form after the company name: year, pages, width as preset; F10;
  // "Crea file di testo"; then Esc at the form again.
  std::string printed(const std::string& year, const std::string& from, const std::string& to) {
    // Two Enters pass the first fields, then the year; four blanks leave the year empty.
    type("\r\r");
    type(year.empty() ? std::string("    ") : year);
    type(from + "\r" + to + "\r");
    backend->key(key::kF10);
    // Six Downs reach the text-file choice after F10. The pause lets the file be written before
    // Esc leaves the form.
    for (int i = 0; i < 6; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
    backend->pause(1000);
    backend->key(key::kEsc);
    call("PRG561");
    // Empty when nothing was opened, so the test fails on the comparison.
    return opened.empty() ? "" : readText(opened.back());
  }
  std::vector<std::string> opened;
};

TEST_F(PageNumberingTest, Pages5To7Of2024) {
  const std::string text = printed("2024", "5", "7");
  const std::string golden = readText(KOB_SOURCE_DIR "/tests/books/archives/golden/stnumre_2024_5_7.txt");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(text, golden);
}

TEST_F(PageNumberingTest, WithoutAYearOnlyTheNumber) {
  const std::string text = printed("", "12", "13");
  // No year and no slash: at least 132 - 55 - 6 = 71 blanks, then the number right-aligned in six
  // columns.
  EXPECT_NE(text.find(std::string(132 - 55 - 6, ' ') + "    12"), std::string::npos) << text;
  EXPECT_EQ(text.find("/    12"), std::string::npos);
  EXPECT_NE(text.find("    13"), std::string::npos);
}

}  // namespace
}  // namespace kob::archives::test
