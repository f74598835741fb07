// The company folder of a test copied into an in-memory folder ("mem:")
// and made current, so that a test can make the journal fail its writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::importers::test {

inline void copyFolderToMemory(Runtime& rt, const std::string& dir, const std::string& mem) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_TRUE(fs.writeAll(mem + "/" + e.path().filename().string(), bytes.str(), ec)) << e.path();
  }
  rt.settings().defaultPath = mem + "/";
}

}  // namespace kob::importers::test
