// ScriptCheck: the fixture of the checks written as Python scripts under
// tools/ (layers, literals). Each test writes a small tree of its own into a
// temporary folder named after the test, runs the script on a root and
// reads what it printed and its exit status; the folder goes at the end.
// Skipped (a failure when CI=true) where python3 is not on PATH.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::testing {

class ScriptCheck : public ::testing::Test {
 public:
  using Files = std::map<std::string, std::string>;

 protected:
  // `script`: the check's path; `prefix`: the start of the folder's name.
  ScriptCheck(std::string script, std::string prefix) : script_(std::move(script)), prefix_(std::move(prefix)) {}

  void SetUp() override {
    python_ = findInPath("python3");
    KOB_REQUIRE_OUTSIDE(!python_.empty(), "python3 is not on PATH");
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void write(const Files& files) {
    for (const auto& [path, text] : files) {
      std::filesystem::create_directories((dir_ / path).parent_path());
      std::ofstream(dir_ / path, std::ios::binary) << text;
    }
  }
  std::string check(const std::string& root, int& status) { return runProgram({python_, script_, root}, status); }

  std::string python_;
  std::filesystem::path dir_;

 private:
  std::string script_, prefix_;
};

}  // namespace kob::testing
