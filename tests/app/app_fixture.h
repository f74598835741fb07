// Shared pieces of the application shell's tests: a fresh temporary folder,
// the resource container compiled from the resource compiler's fixtures, and
// a runtime prepared as the program prepares its own, with a run that turns
// the end of the program (ProgramExit) into its exit code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_system.h"
#include "app/program.h"
#include "platform/lang/program_exit.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/util/command_line.h"

namespace kob::app::testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kobapp_XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  fs::path path_;
};

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline const std::string& fixtureContainer() {
  static const std::string bytes =
      rescomp::ResourceTree::compile(KOB_SOURCE_DIR "/tests/tools/rescomp/fixtures/resources", "KOB", "1.6.029")
          .container;
  return bytes;
}

// The program's own resources (its table definitions and forms above all).
inline const std::string& programContainer() {
  static const std::string bytes =
      rescomp::ResourceTree::compile(KOB_SOURCE_DIR "/resources", "KOB", "1.6.029").container;
  return bytes;
}

// The company selection of these tests: start-up goes on to the main menu
// in the folders the switches gave (the selection has its own tests, and the
// road test runs it for real).
inline Value noCompanySelection(Runtime&, Args&) { return Value(); }

// A runtime with every function registered, the arguments and the central
// error handler installed, for a program whose executable is `exePath`.
class AppRuntime {
 public:
  AppRuntime(std::string exePath, std::vector<std::string> args) {
    start_.exePath = std::move(exePath);
    start_.resources = fixtureContainer();
    Program::registerAll(rt_);
    rt_.functions().add("PRG511", noCompanySelection);
    rt_.service<util::CommandLine>().setArguments(std::move(args));
    rt_.service<ErrorSystem>().setExecutable(start_.exePath);
    rt_.service<ErrorSystem>().install();
  }
  Runtime& rt() { return rt_; }
  const StartInfo& start() const { return start_; }
  // Runs over the program's own resources instead of the small fixture
  // ones, with the forms loaded from them as the program loads them.
  void useProgramResources() {
    start_.resources = programContainer();
    Program::installResourceLoaders(rt_, start_);
  }
  // The body's result, or the code of the ProgramExit that ended it.
  // MAIN ends in the main menu: the script chooses "Esci" there.
  int run(const std::function<int(Runtime&)>& body) {
    if (HeadlessBackend* h = rt_.service<Console>().headless()) h->text("e");
    try {
      return body(rt_);
    } catch (const ProgramExit& e) {
      return e.code();
    }
  }

 private:
  Runtime rt_;
  StartInfo start_;
};

}  // namespace kob::app::testing
