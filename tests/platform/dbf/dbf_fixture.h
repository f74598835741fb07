// Test helpers: a fresh temporary folder per test and a Runtime with the work
// areas and table functions installed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/runtime.h"

namespace kob::dbf::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kobdbf_XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class DbfTest : public ::testing::Test {
 protected:
  DbfTest() {
    registerLanguageFunctions(rt);
    registerTableFunctions(rt);
    rt.settings().memoBlockSize = 1024;
  }
  WorkAreas& areas() { return rt.service<WorkAreas>(); }
  files::FileSystem& fs() { return rt.service<files::FileSystem>(); }
  Value eval(std::string_view text) { return evaluate(rt, text); }

  TempFolder tmp;
  Runtime rt;
};

// Runs `f` and returns the error object it raised (null when none).
template <class F>
Ref<ErrorObject> caught(F&& f) {
  try {
    f();
  } catch (const ErrorUnwind& e) {
    return e.error();
  }
  return nullptr;
}

}  // namespace kob::dbf::testing
