// FolderSnapshot: a copy of a bench's folder taken once its tables are
// filled, put back before each timed run of something that writes, so that
// every run is a first run (nothing kept from the one before). The tables
// must be closed when it is taken and when it is put back.
#pragma once

#include <filesystem>

namespace kob::benchmarks {

class FolderSnapshot {
 public:
  explicit FolderSnapshot(std::filesystem::path dir) : dir_(std::move(dir)), copy_(dir_.string() + ".snapshot") {
    std::filesystem::remove_all(copy_);
    std::filesystem::copy(dir_, copy_, std::filesystem::copy_options::recursive);
  }
  ~FolderSnapshot() {
    std::error_code ec;
    std::filesystem::remove_all(copy_, ec);
  }
  FolderSnapshot(const FolderSnapshot&) = delete;
  FolderSnapshot& operator=(const FolderSnapshot&) = delete;

  void restore() const {
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(copy_, dir_, std::filesystem::copy_options::recursive);
  }

 private:
  std::filesystem::path dir_, copy_;
};

}  // namespace kob::benchmarks
