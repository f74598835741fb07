// The selection sequence through the form "cambio" on the headless screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "books/company/company_lent.h"
#include "books/company/selection/selection_sequence.h"
#include "platform/console/keys.h"
#include "selection_fixture.h"

namespace kob::company::test {
namespace {

class SequenceTest : public SelectionTest {
 protected:
  int runSelection() {
    return exitCode([this] { call("CAMBIAAZ", {Value::text("kob"), Value::text("Kobix"), Value::text("1.6.029"),
                                               Value::text("100")}); });
  }
  std::string startFile(const std::string& user) {
    std::ifstream in(dir + "/prog/kob" + user + ".ini", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SequenceTest, ChoosingCompanyAndYearSwitchesToIt) {
  makeCompany(root, "2025", "bianchi", "002");
  backend->text("2025");
  backend->key(key::kEnter);
  backend->text("2");
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  EXPECT_EQ(variable("CODAZ"), "002");
  EXPECT_EQ(variable("CODAN"), "2025");
  EXPECT_EQ(rt.settings().defaultPath, root + "2025/bianchi.002");
  EXPECT_EQ(app().cDatPath, root);
  EXPECT_EQ(backend->title(), "Kobix - " + root + "2025/bianchi.002");
  EXPECT_EQ(rt.service<users::UserState>().code(), "001");
  EXPECT_EQ(startFile("MARIO"), root + "\r\n002\r\n2025\r\n");
  EXPECT_TRUE(backend->showed("Cartella dati  :"));
  EXPECT_EQ(backend->scriptLeft(), 0u);
  EXPECT_TRUE(rt.service<dbf::WorkAreas>().openAreas().empty());
  // The privates of the form are gone with the call.
  EXPECT_EQ(rt.service<Variables>().find("AZIE"), nullptr);
  EXPECT_EQ(rt.service<Variables>().find("EDITFOLDER"), nullptr);
}

TEST_F(SequenceTest, EscapeEndsTheProgramAndChangesNothing) {
  backend->key(key::kEsc);
  EXPECT_EQ(runSelection(), 0);
  EXPECT_EQ(variable("CODAZ"), "001");
  EXPECT_EQ(variable("CODAN"), "2024");
  EXPECT_EQ(rt.settings().defaultPath, root + "2024/rossi.001");
  EXPECT_EQ(rt.service<users::UserState>().code(), "");
  EXPECT_EQ(backend->title(), "");
}

TEST_F(SequenceTest, MissingCompanyCodeIsRefused) {
  backend->key(key::kEnter);  // the year as it is
  backend->text("5");
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // "Codice ditta inesistente...", the one box
  backend->key(key::kEsc);
  EXPECT_EQ(runSelection(), 0);
  EXPECT_TRUE(backend->showed("Codice ditta inesistente"));
  EXPECT_FALSE(backend->showed("Valore errato o non ammesso")) << "one box per refusal";
  EXPECT_EQ(variable("CODAZ"), "001");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(SequenceTest, CompanyCodeOfAnotherYearIsCheckedInThatYear) {
  // Company 002 exists in 2024 only.
  backend->text("2025");
  backend->key(key::kEnter);
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // closes the refusal
  backend->key(key::kEsc);
  EXPECT_EQ(runSelection(), 0);
  EXPECT_TRUE(backend->showed("Codice ditta inesistente"));
}

// The company code refused for the year or the data root typed before it:
// going back to them does not run the code's check again (it runs at F10).
TEST_F(SequenceTest, ARefusedCompanyCodeIsCorrectedByGoingBackToTheYear) {
  backend->text("2025");
  backend->key(key::kEnter);
  backend->text("2");         // company 002 exists in 2024 only
  backend->key(key::kEnter);  // refused
  backend->key(key::kEnter);  // closes the box
  backend->key(key::kUp);     // back to the year, unchecked
  backend->text("2024");
  backend->keys({key::kEnter, key::kEnter, key::kF10});
  EXPECT_EQ(runSelection(), -1);
  EXPECT_EQ(variable("CODAZ"), "002");
  EXPECT_EQ(variable("CODAN"), "2024");
  EXPECT_EQ(rt.settings().defaultPath, root + "2024/bianchi.002");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(SequenceTest, ARefusedCompanyCodeIsCorrectedByGoingBackToTheDataRoot) {
  backend->key(key::kF4);  // the data root opens
  backend->key(key::ctrlLetter('Y'));
  backend->text("/etc/passwd");
  backend->keys({key::kEnter, key::kEnter});  // the root, the year
  backend->text("1");
  backend->key(key::kEnter);  // refused: no company there
  backend->key(key::kEnter);  // closes the box
  backend->keys({key::kUp, key::kUp, key::ctrlLetter('Y')});
  backend->text(root);
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kF10});
  EXPECT_EQ(runSelection(), -1);
  EXPECT_EQ(variable("CODAZ"), "001");
  EXPECT_EQ(rt.settings().defaultPath, root + "2024/rossi.001");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(SequenceTest, YearRule) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"2001", false}, {"1999", false}, {"0000", false}, {"20", false},
                        {"2002", true},  {"2024", true},  {"2031", true}};
  for (const Case& c : cases) {
    backend->screens.clear();
    backend->text(c.typed);
    backend->key(key::kEnter);
    if (!c.accepted) backend->key(key::kEnter);  // the refusal
    backend->key(key::kEsc);
    EXPECT_EQ(runSelection(), 0) << c.typed;
    EXPECT_EQ(backend->showed("Valore errato o non ammesso"), !c.accepted) << c.typed;
    EXPECT_EQ(backend->scriptLeft(), 0u) << c.typed;
    backend->clearScript();
  }
}

TEST_F(SequenceTest, DataRootIsLockedUntilF4) {
  makeCompany(dir + "/Altro/", "2024", "verdi", "007");
  const std::string other = dir + "/Altro";
  // Without F4 the typing lands in the year.
  backend->text("2025");
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  EXPECT_EQ(runSelection(), 0);
  EXPECT_FALSE(backend->showed(other));
  // F4 moves to the data root, which then takes the typing.
  backend->screens.clear();
  backend->key(key::kF4);
  backend->key(key::ctrlLetter('Y'));
  backend->text(other);
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // the year
  backend->text("7");
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  EXPECT_EQ(variable("CODAZ"), "007");
  // The root keeps its case: the user logged in from its code table.
  EXPECT_EQ(app().cDatPath, dir + "/Altro/");
  EXPECT_EQ(rt.settings().defaultPath, dir + "/Altro/2024/verdi.007");
  EXPECT_EQ(rt.service<users::UserState>().code(), "001");
}

TEST_F(SequenceTest, StartedByAnotherProgramOnlyTheYearIsEditable) {
  setArguments({"/R:ALTRO"});
  backend->key(key::kF4);     // no effect on the locked data root
  backend->text("2025");      // the year, still the field in use
  backend->key(key::kEnter);  // on round to the year again
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  EXPECT_EQ(variable("CODAN"), "2025");
  EXPECT_EQ(variable("CODAZ"), "001");
  EXPECT_EQ(rt.settings().defaultPath, root + "2025/rossi.001");
}

TEST_F(SequenceTest, FailedArchiveTestEndsWithTen) {
  rt.service<CompanyLent>().testVer = {"TESTVER", [](Runtime&, Args& a) {
                                         EXPECT_EQ(a[0].textCopy(), "1.6.029");
                                         EXPECT_EQ(a[1].textCopy(), "100");
                                         return Value::logical(true);
                                       }};
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), CompanySelection::kArchiveTestFailed);
  EXPECT_EQ(rt.service<users::UserState>().code(), "");
}

// A restore cut short is finished or undone in the chosen company's folder
// before the archive test opens any of its tables; when it cannot be, the
// company is not opened and the program ends as for a failed archive test.
TEST_F(SequenceTest, AnInterruptedRestoreIsSeenToBeforeTheArchiveTest) {
  static std::vector<std::string> calls;
  calls.clear();
  rt.service<CompanyLent>().interruptedRestore = {"RIPRISTINOINTERROTTO", [](Runtime& rt, Args&) {
                                                    calls.push_back("ripristino " + rt.settings().defaultPath);
                                                    return Value::logical(calls.size() == 1);
                                                  }};
  rt.service<CompanyLent>().testVer = {"TESTVER", [](Runtime&, Args&) {
                                         calls.push_back("test");
                                         return Value::logical(false);
                                       }};
  backend->key(key::kEnter);
  backend->text("2");
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "ripristino " + root + "2024/bianchi.002");
  EXPECT_EQ(calls[1], "test");
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), CompanySelection::kArchiveTestFailed);  // the second time: not to be opened
  EXPECT_EQ(calls.size(), 3u) << "no archive test after a refusal";
}

TEST_F(SequenceTest, FailedLoginEndsWithZero) {
  rt.functions().add("GETUSER", [](Runtime&, Args&) { return Value::logical(false); });
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/prog/kobMARIO.ini"));
}

TEST_F(SequenceTest, WarehouseFlagFromItsFunction) {
  rt.service<Variables>().setPublic("FLAGCALLS", Value::integer(0));
  rt.functions().add("SETTAFLAGMAGA", [](Runtime& r, Args&) {
    Value& calls = *r.service<Variables>().find("FLAGCALLS");
    calls = Value::integer(static_cast<int>(calls.asNumber()) + 1);
    return Value::logical(true);
  });
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  EXPECT_EQ(rt.service<Variables>().find("FLAGCALLS")->asNumber(), 1);
  Value* maga = rt.service<Variables>().find("MAGA");
  ASSERT_NE(maga, nullptr);
  EXPECT_TRUE(maga->isLogical() && maga->asLogical());
}

TEST_F(SequenceTest, ChangingCompanyLogsThePreviousUserOut) {
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  std::string filler;
  inCompany([&] {
    auto t = users::UserTable::open(rt);
    ASSERT_TRUE(t && t->seekCode("001"));
    filler = t->text("FILLER");
  });
  EXPECT_EQ(filler[0], '*');
  backend->key(key::kEnter);
  backend->text("2");
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  inCompany([&] {
    auto t = users::UserTable::open(rt);
    ASSERT_TRUE(t && t->seekCode("001"));
    filler = t->text("FILLER");
  });
  EXPECT_EQ(filler[0], ' ');
  EXPECT_EQ(variable("CODAZ"), "002");
}

TEST_F(SequenceTest, CompanyPickedFromTheList) {
  backend->key(key::kEnter);  // the year as it is
  backend->key(key::kF2);     // "001  rossi", "002  bianchi"
  backend->key(key::kDown);
  backend->key(key::kEnter);
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  EXPECT_TRUE(backend->showed("Selezione azienda"));
  EXPECT_TRUE(backend->showed("002  bianchi"));
  EXPECT_EQ(variable("CODAZ"), "002");
  EXPECT_EQ(rt.settings().defaultPath, root + "2024/bianchi.002");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

// Beside the folder's name the form shows the company's name of its settings,
// as it changes with the code; the list shows it too.
TEST_F(SequenceTest, TheCompanysNameIsShownBesideItsFolderName) {
  inCompany([&] { putSetting("000", "ROSSI FORNITURE SRL", ""); });
  inCompany(root, "2024", "bianchi.002", "002", [&] { putSetting("000", "BIANCHI", "ANNA"); });
  backend->key(key::kEnter);  // the year as it is
  backend->text("2");
  backend->key(key::kEnter);
  backend->key(key::kF2);  // the list by name, left with Esc
  backend->key(key::kEsc);
  backend->key(key::kF10);
  EXPECT_EQ(runSelection(), -1);
  EXPECT_TRUE(backend->showed("Nome azienda   : ROSSI    ROSSI FORNITURE SRL"));
  EXPECT_TRUE(backend->showed("Nome azienda   : BIANCHI  BIANCHI ANNA"));
  EXPECT_TRUE(backend->showed("bianchi   002  BIANCHI ANNA"));
  EXPECT_EQ(variable("CODAZ"), "002");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(SequenceTest, StartFileThatCannotBeWrittenDoesNotStopTheChange) {
  app().cExePath = dir + "/manca/";
  backend->key(key::kEnter);  // "Impossibile generare file INI" when reading
  backend->key(key::kEnter);  // the year
  backend->text("2");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the same when writing
  EXPECT_EQ(runSelection(), -1);
  EXPECT_TRUE(backend->showed("Impossibile generare file INI"));
  EXPECT_EQ(variable("CODAZ"), "002");
  EXPECT_EQ(rt.service<users::UserState>().code(), "001");
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

TEST_F(SequenceTest, DataRootKeepsItsCase) {
  std::filesystem::create_directories(dir + "/Maiuscole");
  const std::string held = CompanySelection::chosenRoot(" " + dir + "\\Maiuscole ");
  EXPECT_EQ(held, dir + "/Maiuscole/");
  EXPECT_TRUE(rt.service<files::FileSystem>().exists(held));
  EXPECT_EQ(CompanySelection::chosenRoot(dir + "/"), dir + "/");
}

}  // namespace
}  // namespace kob::company::test

namespace kob::company::test {
namespace {

// The start file remembers another root, company and year; whether the run
// named a root decides which one the form shows and the run works on.
struct NamedRootCase {
  const char* name;
  bool namedBySwitch;  // "/D:" on the command line
  bool namedByEnv;     // KOB_DATA
  bool remembered;     // the form shows the remembered root
};

class NamedRootTest : public SequenceTest, public ::testing::WithParamInterface<NamedRootCase> {
 protected:
  ~NamedRootTest() override { unsetenv("KOB_DATA"); }
};

TEST_P(NamedRootTest, TheNamedRootWinsOverTheRememberedOne) {
  const NamedRootCase& c = GetParam();
  const std::string other = dir + "/altro/";
  makeCompany(other, "2025", "verdi", "007");
  // Before the login the file is named after the system account.
  std::ofstream(dir + "/prog/kob" + users::UserState().account() + ".ini", std::ios::binary)
      << other << "\r\n007\r\n2025\r\n";
  if (c.namedBySwitch) setArguments({"/D:" + root});
  if (c.namedByEnv) setenv("KOB_DATA", root.c_str(), 1);
  backend->key(key::kEsc);
  EXPECT_EQ(runSelection(), 0);
  const std::string shown = "Cartella dati  : " + (c.remembered ? other : root);
  EXPECT_TRUE(backend->showed(shown)) << c.name;
  EXPECT_EQ(app().cDatPath, c.remembered ? other : root) << c.name;
  EXPECT_EQ(variable("CODAZ"), c.remembered ? "007" : "001") << c.name;
  EXPECT_EQ(variable("CODAN"), c.remembered ? "2025" : "2024") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Selection, NamedRootTest,
                         ::testing::Values(NamedRootCase{"Remembered", false, false, true},
                                           NamedRootCase{"Switch", true, false, false},
                                           NamedRootCase{"Environment", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::company::test
