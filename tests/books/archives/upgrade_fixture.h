// A company folder for the upgrade's tests: the journal's company (pilot code
// table, version "1.6.029") moved to data root + "2026/pilota.001", the
// application object's data and log folders, and helpers that write a
// table of an older structure, read a table with python3-dbfread, take a
// byte snapshot of the folder and run the version test with given answers.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "books/archives/archive_upgrade.h"
#include "books/archives/upgrade_log.h"
#include "books/archives/upgrade_steps.h"
#include "books/archives/version_test.h"
#include "books/common/data_paths.h"
#include "platform/dbf/table.h"
#include "tests/books/journal/journal_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::archives::test {

namespace fs = std::filesystem;

class UpgradeApp : public Object {
 public:
  std::string_view className() const override { return "UPGRADEAPP"; }
  std::string cDatPath, cLogPath, cTmpPath, cOutPath, cUser;
};

class UpgradeTest : public journal::test::JournalTest {
 protected:
  UpgradeTest() {
    kob::testing::installFakeApp<UpgradeApp>(rt, {{"cDatPath", &UpgradeApp::cDatPath},
                                                  {"cLogPath", &UpgradeApp::cLogPath},
                                                  {"cTmpPath", &UpgradeApp::cTmpPath},
                                                  {"cOutPath", &UpgradeApp::cOutPath},
                                                  {"cUser", &UpgradeApp::cUser}});
    UpgradeApp& app = kob::testing::fakeApp<UpgradeApp>(rt);
    app.cDatPath = dir + "/dati/";
    app.cLogPath = app.cTmpPath = app.cOutPath = dir + "/";
    company = app.cDatPath + "2026/pilota.001";
    fs::create_directories(company);
    areas().closeAll();
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file()) fs::rename(e.path(), fs::path(company) / e.path().filename());
    common::DataPaths(rt).set("2026", "pilota.001");
  }

  std::string path(const std::string& name) const { return company + "/" + name; }

  // A table file of the given (older) structure with the given records.
  void oldTable(const std::string& name, const std::vector<dbf::FieldDef>& fields,
                const std::vector<std::vector<std::string>>& rows) {
    areas().closeAll();
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) fs::remove(path(name + ext));
    Ref<ErrorObject> err;
    ASSERT_TRUE(dbf::Table::create(rt.service<files::FileSystem>(), path(name + ".dbf"), fields, 64, err));
    dbf::WorkArea* a = areas().use(path(name + ".dbf"), "OLDT", true, false);
    ASSERT_NE(a, nullptr);
    for (const auto& row : rows) {
      ASSERT_TRUE(a->append(false));
      for (size_t i = 0; i < row.size(); ++i) a->put(static_cast<int>(i), txt(row[i]));
    }
    ASSERT_TRUE(a->commit());
    areas().closeAll();
  }

  // The code table's record of kind and code: its DESCR ("" when missing), or
  // set it (appended when missing).
  std::string code(const char* kind, const char* c) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    t.setOrder(0);
    std::string out;
    for (t.goTop(); !t.eof(); t.skip(1))
      if (!t.deleted() && t.text("TIPO") == kind && trimmed(t.text("CODICE")) == c) out = trimmed(t.text("DESCR"));
    areas().closeAll();
    return out;
  }
  void setCode(const char* kind, const char* c, const std::string& descr) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    t.setOrder(0);
    for (t.goTop(); !t.eof(); t.skip(1))
      if (!t.deleted() && t.text("TIPO") == kind && trimmed(t.text("CODICE")) == c) break;
    if (t.eof()) {
      ASSERT_TRUE(t.append(false));
      t.put("TIPO", txt(kind));
      t.put("CODICE", txt(c));
    }
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put("DESCR", txt(descr));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
    areas().closeAll();
  }
  int countCodes(const char* kind) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    t.setOrder(0);
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip(1)) n += !t.deleted() && t.text("TIPO") == kind;
    areas().closeAll();
    return n;
  }

  // Every file of the company folder with its bytes.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(company)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      out[e.path().filename().string()] = s.str();
    }
    return out;
  }

  // The records of a table as python3-dbfread reads them: one line per
  // record, "FIELD=value|..." in field order; "" when dbfread is missing.
  std::string dbfread(const std::string& file) {
    const std::string python = kob::testing::findPythonWith("dbfread");
    if (python.empty()) return "";
    const char* script =
        "import sys, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='replace')\n"
        "for r in t:\n"
        "    print('|'.join('%s=%s' % (k, '' if v is None else str(v).strip()) for k, v in r.items()))\n";
    int codeOut = -1;
    std::string out = kob::testing::runProgram({python, "-c", script, path(file)}, codeOut);
    EXPECT_EQ(codeOut, 0) << out;
    return out;
  }
  bool haveDbfread() const { return !kob::testing::findPythonWith("dbfread").empty(); }

  // The version test with its questions answered; the questions asked.
  bool versionStops(const std::string& program, bool yes, common::Outcome* told = nullptr) {
    VersionAnswers answers;
    answers.upgrade = [&](const std::string& q) {
      asked.push_back(q);
      return yes;
    };
    answers.updateProgram = answers.upgrade;
    answers.runUpgrade = [&] { upgrade(false); };
    common::Outcome ignored;
    return archiveVersionStops(rt, program, "100", answers, told ? told : &ignored);
  }
  // The upgrade run on the current company (or on all), errors going on.
  void upgrade(bool all) {
    UpgradeAnswers answers;
    answers.onlyCurrent = [all](const std::string&) { return !all; };
    answers.goOnAfterError = [](const std::string&) { return true; };
    std::vector<std::string> versions(upgradeList().begin(), upgradeList().end());
    upgradeArchives(rt, versions, "001", "2026", 0x17, answers);
  }
  std::string releaseLog() const {
    std::ifstream in(dir + "/release.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string company;
  std::vector<std::string> asked;
};

}  // namespace kob::archives::test
