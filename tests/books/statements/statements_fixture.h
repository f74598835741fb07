// The financial statements' tests: the trial balance's fixture with an
// application object (output and temporary folders), the logged-in user,
// the desktop opener collecting what the program shows, the statements'
// layouts from the resources and a small chart of accounts of the four
// account types.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "books/ledgers/ledgers_module.h"
#include "books/statements/statements_module.h"
#include "platform/os/desktop.h"
#include "tests/books/balance/balance_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_state.h"

namespace kob::statements::test {

// Application object of these tests. installFakeApp binds its four string fields by the names
// given in the fixture's constructor.
class StatementsApp : public Object {
 public:
  std::string_view className() const override { return "STATEMENTSAPP"; }
  std::string cDatPath, cOutPath, cTmpPath, cUser;
};

class StatementsTest : public balance::test::TrialBalanceTest {
 protected:
  // Registers the report functions, ledgers and statements on rt and installs the application
  // object. Data goes under "dati/" of the test folder, output and temporary files in the folder
  // itself. It then sets user "000" and starts the resource container of the listed tables before
  // adding the forms.
  StatementsTest() {
    report::registerReportFunctions(rt);
    ledgers::registerLedgers(rt);
    registerStatements(rt);
    kob::testing::installFakeApp<StatementsApp>(rt, {{"cDatPath", &StatementsApp::cDatPath},
                                                     {"cOutPath", &StatementsApp::cOutPath},
                                                     {"cTmpPath", &StatementsApp::cTmpPath},
                                                     {"cUser", &StatementsApp::cUser}});
    StatementsApp& app = kob::testing::fakeApp<StatementsApp>(rt);
    app.cDatPath = dir + "/dati/";
    app.cOutPath = app.cTmpPath = dir + "/";
    rt.service<users::UserState>().setCode(rt, "000");
    // The opener only records each path and reports success, so a test reads the shown files
    // afterwards through shownTexts. It captures this, and `opened` lives exactly as long as the
    // fixture.
    rt.service<os::Desktop>().setOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
    container = data::test::tablesContainer({"bilanc", "bilama", "bcompar", "bcompa5", "bcompaz", "bcompas",
                                                  "bilric", "bilricb", "prorac"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    for (const char* form : {"bcompaz", "asconto", "bsconto", "preprcb"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(form));
  }
  void SetUp() override {
    // The base SetUp runs first, so the `pdc` table that writeChart appends to is open.
    TrialBalanceTest::SetUp();
    writeChart();
  }
  // The chart of accounts into the open `pdc`.
  void writeChart() {
    // Twenty entries in groups, ledgers and accounts of types "1" to "4". SANZIONI alone has BIRAP
    // "N"; every other entry leaves it empty.
    for (const auto& [code, name, type, irap] : std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
             {"10    ", "DISPONIBILITA", "1", ""},   {"1001  ", "CASSA E BANCHE", "1", ""},
             {"100101", "CASSA", "1", ""},           {"100104", "BANCA", "1", ""},
             {"14    ", "CREDITI", "1", ""},         {"1401  ", "CLIENTI", "1", ""},
             {"140101", "CLIENTI ITALIA", "1", ""},  {"16    ", "PATRIMONIO", "2", ""},
             {"1602  ", "CAPITALE", "2", ""},        {"160201", "CAPITALE SOCIALE", "2", ""},
             {"17    ", "DEBITI TRIBUTARI", "2", ""}, {"1701  ", "ERARIO IVA", "2", ""},
             {"170101", "IVA VENDITE", "2", ""},     {"30    ", "COSTI", "3", ""},
             {"3001  ", "ACQUISTI", "3", ""},        {"300101", "MERCI", "3", ""},
             {"300102", "SANZIONI", "3", "N"},       {"40    ", "RICAVI", "4", ""},
             {"4001  ", "VENDITE", "4", ""},         {"400101", "VENDITE MERCI", "4", ""}})
      chartAccount(code, name, type, irap);
  }
  void chartAccount(const char* code, const char* name, const char* type, const char* irap) {
    dbf::WorkArea& c = area("pdc");
    // A failed ASSERT in this void helper returns from the helper only; the calling loop goes on.
    ASSERT_TRUE(c.append(false));
    c.put(c.fieldPos("CODICE") - 1, txt(code));
    // Each field is located by name, so the helper does not depend on the column order of `pdc`.
    c.put(c.fieldPos("DENOMI") - 1, txt(name));
    c.put(c.fieldPos("TIPO") - 1, txt(type));
    c.put(c.fieldPos("BIRAP") - 1, txt(irap));
    ASSERT_TRUE(c.commit());
  }
  // The whole year's trial balance built, the tables closed.
  void buildYear() {
    ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
    // Closing afterwards leaves each test to open the tables it needs itself.
    areas().closeAll();
  }
  // Answers the device menu with "Crea file di testo" (the seventh entry).
  void chooseTextFile() {
    // Six moves down from the first entry land on the seventh. A change in the menu's order moves
    // the choice.
    for (int i = 0; i < 6; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
  }
  static std::string readText(const std::string& p) {
    // A binary read keeps the bytes as written; a missing file gives an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The text of the files shown, in order.
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (const std::string& p : opened) out.push_back(readText(p));
    return out;
  }
  // Gives the last line holding `part`, or an empty string when none does.
  static std::string lineWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    std::string l, found;
    while (std::getline(in, l))
      if (l.find(part) != std::string::npos) found = l;
    return found;
  }
  // Whether some screen on the way showed `text`.
  bool screenShowed(const std::string& text) const {
    // Every snapshot is scanned, so a text shown and later cleared still counts.
    for (const Screen& sc : backend->snapshots)
      if (sc.dumpText().find(text) != std::string::npos) return true;
    return false;
  }
  // Paths in the order the program asked to open them.
  std::vector<std::string> opened;
  std::string container;
};

}  // namespace kob::statements::test
