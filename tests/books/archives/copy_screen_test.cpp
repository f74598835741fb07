// The company copy, the company deletion and the copy of a user into other
// companies as a person drives them on the headless console.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/console/keys.h"
#include "platform/dbf/table.h"
#include "tests/books/archives/company_folders_fixture.h"
#include "tests/vorlan/data/data_fixture.h"
#include "books/common/code_table_file.h"

namespace kob::archives::test {
namespace {

namespace fs = std::filesystem;

// Drives the company copy (COPIAAZ), the company deletion (PRG514) and the user copy (COPYUTE)
// through queued keys on the headless console, then checks the folders and tables they leave. Keys
// are sent before call() and the program reads them in order, so each sequence must match the
// screen's fields exactly. The helpers read results from other companies by switching the current
// company and then returning to 001. freezeTheYear sets the month flags and the progressives that
// the year-change rules act on.
std::set<std::string> names(const std::string& folder) {
  std::set<std::string> out;
  std::error_code ec;
  // The error_code makes a missing folder give an empty set instead of throwing.
  for (const auto& e : fs::directory_iterator(folder, ec)) out.insert(e.path().filename().string());
  return out;
}

class CopyScreenTest : public CompanyFoldersTest {
 protected:
  // The user record "$" + code of the company folder, or nothing.
  std::optional<users::UserRecord> userIn(const std::string& year, const std::string& folder, const std::string& code) {
    // makeCompany switches the current company, so backHome must restore 001 before returning.
    makeCompany(year, folder);
    auto t = users::UserTable::open(rt);
    std::optional<users::UserRecord> r = t ? t->find(code) : std::nullopt;
    backHome();
    return r;
  }
  std::unique_ptr<dbf::Table> openTable(const std::string& path, bool exclusive) {
    dbf::TableOptions opt;
    opt.exclusive = exclusive;
    // An exclusive open can write; otherwise the table is opened read-only.
    opt.readOnly = !exclusive;
    opt.autoOpenIndex = false;
    Ref<ErrorObject> err;
    return dbf::Table::open(rt.service<files::FileSystem>(), path, opt, err);
  }
  // The current company with every month frozen and one progressive row.
  void freezeTheYear() {
    areas().closeAll();
    Ref<ErrorObject> err;
    auto tab = openTable(current + "/tab001.dbf", true);
    ASSERT_TRUE(tab);
    bool refused = false;
    // The G 000 row's DESCR holds twelve flags, and all S is what the tests call every month
    // frozen; a copy into a new year is checked against all N.
    ASSERT_TRUE(tab->append(true, refused, err));
    const dbf::DbfLayout& l = tab->layout();
    ASSERT_TRUE(tab->put(l.fieldIndex("TIPO"), Value::text("G"), err));
    ASSERT_TRUE(tab->put(l.fieldIndex("CODICE"), Value::text("000"), err));
    ASSERT_TRUE(tab->put(l.fieldIndex("DESCR"), Value::text("SSSSSSSSSSSS"), err));
    ASSERT_TRUE(tab->close(err));
    // The progressives table, with one row for month 01, lets the copy's handling show as 0 or 1
    // rows.
    ASSERT_TRUE(dbf::Table::create(rt.service<files::FileSystem>(), current + "/prg001.dbf",
                                   {{"MESE", 'C', 2, 0, 0}, {"DARE", 'N', 15, 2, 0}}, 0, err));
    auto prg = openTable(current + "/prg001.dbf", true);
    ASSERT_TRUE(prg && prg->append(true, refused, err));
    ASSERT_TRUE(prg->put(0, Value::text("01"), err) && prg->close(err));
  }
  // DESCR of "G000" in the code table of `folder` ("" when missing).
  std::string monthFlags(const std::string& folder, const std::string& code) {
    auto r = common::CodeTableFile::find(rt.service<files::FileSystem>(), folder, code, "G", "000");
    // Only the first twelve characters are the flags; a missing row gives an empty string.
    return r ? r->descr.substr(0, 12) : "";
  }
  uint32_t progressiveRows(const std::string& folder, const std::string& code) {
    auto prg = openTable(folder + "/prg" + code + ".dbf", false);
    // Returns 99 when the table cannot be opened, so a missing file fails both the 0 and the 1
    // checks.
    return prg ? prg->recCount() : 99;
  }
  // Copies the current company to `year`/nuova.`code` with "Progressivi" ticked.
  void copyWithProgressives(const std::string& year, const std::string& code) {
    // Four Enters accept the preset source; then come the destination root, year, code and name.
    type(std::string(4, '\r'));
    type("\r" + year + code + "nuova\r");
    backend->key(key::kF10);
    // Five Downs reach the sixth entry of the check list, which Space then ticks.
    for (int i = 0; i < 5; ++i) backend->key(key::kDown);
    backend->key(key::kSpace);
    backend->key(key::kF10);
    backend->key(key::kEnter);
    call("COPIAAZ");
  }

  // Stands the code table on user `code`, as the user card does.
  void standOn(const std::string& code) {
    auto t = users::UserTable::open(rt);
    ASSERT_TRUE(t && t->seekCode(code));
    // The area stays selected on the found record for the program called next.
    areas().select(t->area().number());
  }
};

TEST_F(CopyScreenTest, CopyToANewCodeGivesTheDefaultTablesUnderItsName) {
  type(std::string(4, '\r'));  // the source as preset
  type("\r\r");                // the destination's root and year
  type("012nuova\r");
  backend->key(key::kF10);  // the form
  backend->key(key::kF10);  // the check list as preset
  backend->key(key::kEnter);
  call("COPIAAZ");
  EXPECT_TRUE(sawText("Copia archivi correttamente effettuata"));
  // The source folder holds only its code table, so tab012.dbf is all that the defaults produce.
  EXPECT_EQ(names(root() + "2026/nuova.012"), (std::set<std::string>{"tab012.dbf"}));
}

TEST_F(CopyScreenTest, ACopyIntoANewYearOpensEveryMonthAndEmptiesTheProgressives) {
  freezeTheYear();
  copyWithProgressives("2027", "012");
  EXPECT_TRUE(sawText("Copia archivi correttamente effettuata"));
  // In a new year every month is opened again and the progressives are emptied, while the source
  // keeps its frozen flags.
  EXPECT_EQ(monthFlags(root() + "2027/nuova.012", "012"), "NNNNNNNNNNNN");
  EXPECT_EQ(progressiveRows(root() + "2027/nuova.012", "012"), 0u);
  EXPECT_EQ(monthFlags(current, "001"), "SSSSSSSSSSSS");
}

TEST_F(CopyScreenTest, ACopyWithinTheYearKeepsFrozenMonthsAndProgressives) {
  freezeTheYear();
  copyWithProgressives("2026", "013");
  EXPECT_TRUE(sawText("Copia archivi correttamente effettuata"));
  EXPECT_EQ(monthFlags(root() + "2026/nuova.013", "013"), "SSSSSSSSSSSS");
  // Within the same year, the frozen flags and the one progressive row are copied as they are.
  EXPECT_EQ(progressiveRows(root() + "2026/nuova.013", "013"), 1u);
}

TEST_F(CopyScreenTest, ADestinationInUseIsRefused) {
  const std::string dest = makeCompany("2026", "nuova.012");
  backHome();
  Runtime other;
  // A second runtime opens the destination's user table and keeps it open until the end of the
  // test, so the destination is in use during the copy.
  data::test::prepareRuntime(other, dest);
  other.service<Variables>().setPublic("CODAZ", Value::text("012"));
  ASSERT_TRUE(users::UserTable::open(other).has_value());
  type(std::string(4, '\r'));
  type("\r\r");
  type("012\r");
  backend->key(key::kF10);
  // The escapes leave the program; neither the group selection nor the existing-destination
  // question may have appeared.
  for (int i = 0; i < 4; ++i) backend->key(key::kEsc);
  call("COPIAAZ");
  EXPECT_FALSE(sawText("Selezione archivi"));
  EXPECT_FALSE(sawText("La ditta destinazione esiste"));
  other.service<dbf::WorkAreas>().closeAll();
}

TEST_F(CopyScreenTest, SameSourceAndDestinationIsRefused) {
  type(std::string(4, '\r'));
  // 001 as the destination is the current company itself.
  type("\r\r001\r");
  backend->key(key::kF10);
  backend->key(key::kEnter);
  call("COPIAAZ");
  EXPECT_TRUE(sawText("I nomi dei file di origine"));
  EXPECT_TRUE(fs::exists(current + "/tab001.dbf"));
}

TEST_F(CopyScreenTest, TheCurrentCompanyIsNotDeletedAnotherIsAfterTwoYes) {
  // The preset is the current company, which is refused.
  backend->key(key::kF10);
  backend->key(key::kEnter);
  call("PRG514");
  EXPECT_TRUE(sawText("Impossibile cancellare l'azienda corrente"));
  EXPECT_TRUE(fs::exists(current));
  const std::string other = makeCompany("2025", "rossi.003");
  backHome();
  type("2025003");
  backend->key(key::kF10);
  // Two yes answers, one for each confirmation, delete the folder.
  type("ss");
  call("PRG514");
  EXPECT_TRUE(sawText("Confermi la cancellazione definitiva"));
  EXPECT_FALSE(fs::exists(other));
  EXPECT_TRUE(fs::exists(current));
}

TEST_F(CopyScreenTest, DeletionAnsweredNoKeepsTheCompany) {
  const std::string other = makeCompany("2025", "rossi.003");
  backHome();
  type("2025003");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // No is the default
  call("PRG514");
  EXPECT_TRUE(fs::exists(other + "/tab003.dbf"));
}

TEST_F(CopyScreenTest, UserCopiedToTheCompanyOfThatNameInEveryYearWithStatusBlank) {
  makeCompany("2025", "rossi.003");
  makeCompany("2026", "rossi.003");
  makeCompany("2024", "verdi.003");
  backHome();
  // The status '*' of the source user must come out blank in each copy.
  addUser("005", "MARIO", 0x00FF, '*');
  standOn("005");
  // 003 matches rossi.003 in 2025 and 2026 but not verdi.003 of 2024, as checked below.
  type("003");
  backend->key(key::kF10);
  call("COPYUTE");
  for (const char* year : {"2025", "2026"}) {
    auto r = userIn(year, "rossi.003", "005");
    ASSERT_TRUE(r.has_value()) << year;
    EXPECT_EQ(r->trimmedName(), "MARIO");
    EXPECT_EQ(r->rights, 0x00FF);
    EXPECT_EQ(r->status(), ' ');
  }
  EXPECT_FALSE(userIn("2024", "verdi.003", "005").has_value());
}

TEST_F(CopyScreenTest, UserCopiedToEveryCompanyButTheCurrentOne) {
  makeCompany("2025", "pilota.001");
  makeCompany("2026", "bianchi.004");
  backHome();
  addUser("005", "MARIO", 0x0003);
  standOn("005");
  // 000 copies to every other company, pilota.001 of another year included.
  type("000");
  backend->key(key::kF10);
  call("COPYUTE");
  EXPECT_TRUE(userIn("2025", "pilota.001", "005").has_value());
  EXPECT_TRUE(userIn("2026", "bianchi.004", "005").has_value());
  auto t = users::UserTable::open(rt);
  int copies = 0;
  // Counting the code in the current table shows that the user was not added to it again.
  for (t->area().goTop(); !t->area().eof(); t->area().skip(1)) copies += t->currentCode() == "005";
  EXPECT_EQ(copies, 1);
}

}  // namespace
}  // namespace kob::archives::test
