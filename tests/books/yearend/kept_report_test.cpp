// The opening's report of open items is a file the user reads after the
// run: it is kept in the user's documents (company and year sub-folder, a
// name saying what and when), the box names it, and it is still there after
// the next start has emptied the program's output folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console/keys.h"
#include "tests/books/yearend/yearend_fixture.h"
#include "tests/support/fake_app.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::yearend::test {
namespace {

namespace fs = std::filesystem;

class KeptApp : public Object {
 public:
  std::string_view className() const override { return "YEARKEPTAPP"; }
  std::string cOutPath, cTmpPath, cDocPath, cUser;
};

class KeptReportTest : public YearEndTest {
 protected:
  KeptReportTest() {
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
    kob::testing::installFakeApp<KeptApp>(
        rt, {{"cOutPath", &KeptApp::cOutPath}, {"cTmpPath", &KeptApp::cTmpPath}, {"cDocPath", &KeptApp::cDocPath},
             {"cUser", &KeptApp::cUser}});
    KeptApp& app = kob::testing::fakeApp<KeptApp>(rt);
    app.cOutPath = dir + "/cache/kob/tmp/";
    app.cTmpPath = dir + "/cache/kob/scratch/";
    app.cDocPath = dir + "/home/Documenti/KOB/";
    fs::create_directories(app.cOutPath);
    fs::create_directories(app.cTmpPath);
  }
  // What a new start does to the program's own folders.
  void emptyTheCache() {
    fs::remove_all(dir + "/cache");
    fs::create_directories(dir + "/cache/kob/tmp");
  }
  // Whether a box showed `path` whole, however it broke the lines.
  bool showedPath(const std::string& path) const {
    for (const Screen& s : backend->snapshots) {
      std::string text;
      for (int r = 0; r < s.rows(); ++r) text += s.rowText(r);
      for (const std::string frame : {"\xE2\x94\x82", " "})
        for (size_t at; (at = text.find(frame)) != std::string::npos;) text.erase(at, frame.size());
      std::string wanted = path;
      wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
      if (text.find(wanted) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(KeptReportTest, TheOpeningsReportOfOpenItemsOutlivesTheNextStart) {
  closedYear();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  setCode("A", "900", "   0SS");  // open items carried
  areas().closeAll();
  backend->keys({key::kEnter, key::kEnter, key::kEnter});
  EXPECT_TRUE(ok("PRG241"));
  const fs::path kept = fs::path(dir) / "home/Documenti/KOB/001-az/2026";
  ASSERT_TRUE(fs::is_directory(kept)) << "nothing kept in " << kept;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kept)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename().string().rfind("partite_apertura_001_2", 0), 0u) << files[0];
  EXPECT_EQ(files[0].extension(), ".txt");
  EXPECT_TRUE(sawText("Il file \xC3\xA8 stato creato in"));
  EXPECT_TRUE(showedPath(files[0].string())) << files[0];
  emptyTheCache();
  ASSERT_TRUE(fs::exists(files[0]));
  std::ifstream in(files[0]);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("I seguenti documenti hanno riferimenti a partite degli anni precedenti"), std::string::npos)
      << text.str();
  expectClean(2026);
}

}  // namespace
}  // namespace kob::yearend::test
