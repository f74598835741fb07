// scripts/start, the way scripts/run starts a build: a data root that holds
// no company is prepared with kob_demodata whichever way it is named (the
// "/D:" argument, KOB_DATA, the root remembered in the start file beside the
// program, the default under HOME), and the program is started on it. The
// build is a stand-in: a program that writes down its arguments and a demo
// data tool that writes down its root and makes a company folder there. The
// script runs with a clean environment.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "app_fixture.h"
#include "process_runner.h"

namespace kob::app {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runProcess;
using testing::TempDir;

const std::string kStart = KOB_SOURCE_DIR "/scripts/start";

// The start file's name part of the system account, as the program makes it.
std::string accountPart() {
  const passwd* pw = getpwuid(geteuid());
  std::string user = pw && pw->pw_name ? pw->pw_name : "";
  for (char& c : user)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_') c = '_';
  return user;
}

class StartScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(build() / "app");
    fs::create_directories(build() / "tools/demodata");
    script(build() / "app/kob", "printf '%s\\n' \"$@\" > '" + (dir_.path() / "args.txt").string() + "'\n");
    script(build() / "tools/demodata/kob_demodata",
           "printf '%s\\n' \"$1\" >> '" + (dir_.path() / "prepared.txt").string() + "'\nmkdir -p \"$1/2024/demo.001\"\n");
  }
  static void script(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }
  fs::path build() const { return dir_.path() / "build"; }
  std::string at(const char* name) const { return (dir_.path() / name).string(); }

  // Runs the script with `env` (beside PATH and HOME) and `args`; false when it failed.
  bool start(const std::vector<std::string>& env, const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + at("home")};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.insert(argv.end(), {"/bin/bash", kStart, build().string()});
    argv.insert(argv.end(), args.begin(), args.end());
    const testing::ProcessResult r = runProcess(argv, {}, at("out.txt"), 60);
    EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "out.txt");
    return r.exitCode == 0;
  }
  // The roots prepared and the program's arguments, one a line.
  std::string prepared() const { return readFile(dir_.path() / "prepared.txt"); }
  std::string arguments() const { return readFile(dir_.path() / "args.txt"); }

  TempDir dir_;
};

TEST_F(StartScriptTest, AnEmptyRootIsPreparedWhicheverWayItIsNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> env, args;
    bool remember;         // a start file remembers the root "ricordata"
    const char* root;      // the root prepared, under the test's folder
    std::string expected;  // the program's arguments
  };
  const std::string remembered = at("ricordata");
  const Case cases[] = {
      {"/D:", {}, {"/D:" + at("vuota"), "/U:001"}, false, "vuota", "/D:" + at("vuota") + "\n/U:001\n"},
      {"the last /D: wins", {"KOB_DATA=" + at("env")}, {"/d:" + at("prima"), "/D:" + at("vuota")}, true, "vuota",
       "/D:" + at("vuota") + "\n"},
      {"KOB_DATA", {"KOB_DATA=" + at("env")}, {}, true, "env", "/D:" + at("env") + "\n"},
      {"remembered", {}, {"/U:001"}, true, "ricordata", "/U:001\n"},
      {"default", {}, {}, false, "home/.local/share/kob/dati", "/D:" + at("home/.local/share/kob/dati") + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* leftover : {"prepared.txt", "args.txt", "vuota", "env", "ricordata", "home", "prima"})
      fs::remove_all(dir_.path() / leftover);
    const fs::path ini = build() / "app" / ("kob" + accountPart() + ".ini");
    fs::remove(ini);
    if (c.remember) std::ofstream(ini, std::ios::binary) << remembered << "/\r\n001\r\n2024\r\n";
    fs::create_directories(dir_.path() / "vuota");
    ASSERT_TRUE(start(c.env, c.args));
    EXPECT_EQ(prepared(), at(c.root) + "\n");
    EXPECT_EQ(arguments(), c.expected);
  }
}

TEST_F(StartScriptTest, APreparedRootIsLeftAsItIs) {
  fs::create_directories(dir_.path() / "dati/2024/rossi.001");
  ASSERT_TRUE(start({}, {"/D:" + at("dati")}));
  EXPECT_EQ(prepared(), "");
  EXPECT_EQ(arguments(), "/D:" + at("dati") + "\n");
}

}  // namespace
}  // namespace kob::app
