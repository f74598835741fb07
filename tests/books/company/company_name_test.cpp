// Company folders of a year and the company name from its code.
#include "books/company/company_name.h"

#include <gtest/gtest.h>

#include <fstream>

#include "books/common/company_folders.h"
#include "company_fixture.h"
#include "platform/console/keys.h"
#include "platform/lang/program_exit.h"

namespace kob::company {
namespace {

using test::CompanyTest;

// Codes are trimmed and zero-padded to three digits. Zero, letters, mixed text, more than three
// digits, a sign and an empty text all give "".
TEST(CompanyFolders, NormalizeCode) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"1", "001"}, {" 001 ", "001"}, {"999", "999"}, {"0", ""},  {"000", ""},
               {"abc", ""},  {"1a", ""},       {"1000", ""},   {"", ""},   {"-1", ""}};
  for (const Case& c : cases) EXPECT_EQ(common::CompanyFolders::normalizeCode(c.in), c.out) << c.in;
}

// The name is lower-cased and joined to the normalised code by a dot. An empty name, one with a
// space, a dot or a path separator, or an invalid code gives "".
TEST(CompanyFolders, NewFolderNamesAreLowerCase) {
  struct Case {
    const char* name;
    const char* code;
    const char* out;
  } cases[] = {{"ROSSI", "1", "rossi.001"}, {"Pilota", "999", "pilota.999"}, {"AB12", "042", "ab12.042"},
               {"", "001", ""},             {"RO SSI", "001", ""},          {"A.B", "001", ""},
               {"../X", "001", ""},         {"ROSSI", "0", ""}};
  for (const Case& c : cases) EXPECT_EQ(common::CompanyFolders::folderName(c.name, c.code), c.out) << c.name;
}

// SETDATAPATH is given the folder in lower case, yet AZIENDA reports it as the disk spells it,
// followed by the year.
TEST_F(CompanyTest, AziendaNamesTheFolderAsTheDiskSpellsIt) {
  makeFolder("2024/ROSSI.001");
  call("SETDATAPATH", {Value::text("2024"), Value::text("rossi.001")});
  EXPECT_EQ(call("AZIENDA").asText(), "ROSSI.001 2024");
}

// Of five folders and one file, only three entries come back. The plain file, the folder without a
// dot and the one starting with a dot are left out. a.b.003 splits at its first dot into name "a"
// and code "b.003". The order a, pilota, ROSSI is not plain byte order, in which upper case would
// sort first.
TEST_F(CompanyTest, FolderNamesSplitAtTheFirstDot) {
  for (const char* f : {"2024/ROSSI.001", "2024/pilota.999", "2024/.hidden.002", "2024/senzapunto",
                        "2024/a.b.003"})
    makeFolder(f);
  std::filesystem::path file = dir_ / "dati/2024/file.004";
  { std::ofstream(file) << "x"; }
  auto all = common::CompanyFolders::all(rt.service<files::FileSystem>(), root() + "2024");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, "a");
  EXPECT_EQ(all[0].code, "b.003");
  EXPECT_EQ(all[1].folder, "pilota.999");
  EXPECT_EQ(all[2].name, "ROSSI");
  EXPECT_EQ(all[2].code, "001");
}

// Whatever the case of the single folder with the code, AZFILENAME returns its name as spelled,
// padded to eight. Each round first clears the year so only one folder exists. The last call
// passes the code as the number 42 and finds ABCDEFGH.042 left from the last round. No call shows
// a screen.
TEST_F(CompanyTest, AzFileNameFindsTheOneFolderInAnyCase) {
  struct Case {
    const char* folder;
    const char* code;
    const char* name;
  } cases[] = {{"PILOTA.999", "999", "PILOTA  "}, {"pilota.999", "999", "pilota  "}, {"Rossi.001", "001", "Rossi   "},
               {"ABCDEFGH.042", "042", "ABCDEFGH"}};
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ / "dati/2024");
    makeFolder(std::string("2024/") + c.folder);
    EXPECT_EQ(call("AZFILENAME", {Value::text("2024"), Value::text(c.code)}).asText(), c.name) << c.folder;
  }
  EXPECT_EQ(call("AZFILENAME", {Value::text("2024"), Value::number(42), Value::logical(false)}).asText(),
            "ABCDEFGH");
  EXPECT_TRUE(backend->screens.empty());
}

// Two folders sharing code 001 give "ERRORE!!" and a message, just as a missing company does.
TEST_F(CompanyTest, AzFileNameReportsADuplicatedCompany) {
  makeFolder("2024/rossi.001");
  makeFolder("2024/bianchi.001");
  backend->key(key::kEnter);
  EXPECT_EQ(call("AZFILENAME", {Value::text("2024"), Value::text("001")}).asText(), "ERRORE!!");
  EXPECT_TRUE(backend->showed("Azienda non trovata o duplicata"));
  EXPECT_TRUE(backend->showed("ERRORE"));
}

// With the third and fourth arguments false, a missing company returns "" and shows nothing. A
// year with no folders, an empty third argument and a false fourth argument returns eight spaces.
TEST_F(CompanyTest, AzFileNameOfAMissingCompany) {
  makeFolder("2024/rossi.001");
  backend->key(key::kEnter);
  EXPECT_EQ(call("AZFILENAME", {Value::text("2024"), Value::text("002")}).asText(), "ERRORE!!");
  EXPECT_TRUE(backend->showed("Azienda non trovata o duplicata"));
  backend->screens.clear();
  Value quiet = call("AZFILENAME", {Value::text("2024"), Value::text("002"), Value::logical(false),
                                    Value::logical(false)});
  EXPECT_EQ(quiet.asText(), "");
  EXPECT_TRUE(backend->screens.empty());
  EXPECT_EQ(call("AZFILENAME", {Value::text("2023"), Value::text("001"), Value(), Value::logical(false)}).asText(),
            "        ");
}

// This runtime has no table dictionary, so the shipped pilot cannot be
// written (tests/books/company/pilot shows it written where it can).
TEST_F(CompanyTest, AMissingPilotCompanyEndsTheProgramWhenItCannotBeCreated) {
  // Code 999 is the pilot company. When it is missing, the user is asked about reinstalling, and
  // answering "N" ends the program with ProgramExit. No pilota.999 folder is left behind.
  makeFolder("2024/rossi.001");
  backend->key(key::kEnter);  // the message
  backend->text("N");          // no reinstallation
  EXPECT_THROW(call("AZFILENAME", {Value::text("2024"), Value::text("999")}), ProgramExit);
  EXPECT_TRUE(backend->showed("Azienda pilota non presente nell'anno corrente"));
  EXPECT_TRUE(backend->showed("Vuoi eseguire ora l'installazione?"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "dati/2024/pilota.999"));  // nothing half made
}

// Records its first argument, followed by "!" when the second is true, in the public UPDATE_ASKED,
// and reports success.
Value fnFakeUpdate(Runtime& rt, Args& a) {
  rt.service<Variables>().setPublic("UPDATE_ASKED", Value::text(a[0].textCopy() + (a[1].asLogical() ? "!" : "")));
  return Value::logical(true);
}

TEST_F(CompanyTest, AMissingPilotCompanyOffersTheForcedUpdate) {
  // With "S" answered, AZFILENAME calls TESTFORUPDATE with "KOB" and true, as UPDATE_ASKED shows,
  // and the program still ends with ProgramExit.
  rt.functions().add("TESTFORUPDATE", fnFakeUpdate);
  backend->key(key::kEnter);
  backend->text("S");  // "Sì"
  EXPECT_THROW(call("AZFILENAME", {Value::text("2024"), Value::text("999")}), ProgramExit);
  EXPECT_EQ(variable("UPDATE_ASKED"), "KOB!");
}

}  // namespace
}  // namespace kob::company
