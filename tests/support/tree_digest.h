// TreeDigest: every regular file under a folder with its size and a 64-bit
// FNV-1a hash of its bytes, for tests that must show a run changed nothing:
//
//   const auto before = kob::testing::treeDigest(dir);
//   ... the run ...
//   EXPECT_EQ(kob::testing::treeDigest(dir), before);
//
// The map's keys are paths relative to the folder, so a difference names
// the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace kob::testing {

inline std::string fileDigest(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  uint64_t h = 14695981039346656037ull, size = 0;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      h ^= static_cast<unsigned char>(buf[i]);
      h *= 1099511628211ull;
    }
    size += static_cast<uint64_t>(in.gcount());
  }
  return std::to_string(size) + ":" + std::to_string(h);
}

inline std::map<std::string, std::string> treeDigest(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != decltype(it)(); it.increment(ec))
    if (it->is_regular_file()) out[std::filesystem::relative(it->path(), root).string()] = fileDigest(it->path());
  return out;
}

}  // namespace kob::testing
