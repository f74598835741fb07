// The demo data root of a year, made once per build by kob_demodata in the
// build folder and copied into the data root of each test that starts from
// it: the tool runs once, not once a test. Made again when the tool is newer
// than the copy kept; a lock file lets one test process make it while the
// others wait. Nothing in the demo names its own folder, so a copy works
// wherever it is put.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_program.h"

namespace kob::testing {

// The kept demo data root of `year`; empty, with the reason in `problem`,
// when the tool failed.
inline std::filesystem::path demoTemplate(const std::string& year, std::string& problem) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(KOB_BINARY_DIR) / "demo-template";
  const fs::path tool = fs::path(KOB_BINARY_DIR) / "tools" / "demodata" / "kob_demodata";
  const fs::path root = base / ("demo-" + year);
  const fs::path ready = base / ("demo-" + year + ".ready");
  fs::create_directories(base);
  const int fd = ::open((base / "lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
    problem = "cannot lock " + (base / "lock").string();
    if (fd >= 0) ::close(fd);
    return {};
  }
  std::error_code ec;
  if (!fs::exists(ready) || fs::last_write_time(ready, ec) < fs::last_write_time(tool, ec)) {
    fs::remove(ready, ec);
    fs::remove_all(root, ec);
    int status = -1;
    const std::string out = runProgram({tool.string(), root.string(), year}, status, 300);
    if (status == 0) {
      std::ofstream(base / ("demo-" + year + ".txt")) << out;
      std::ofstream(ready) << "1";
    }
    else
      problem = "kob_demodata failed:\n" + out;
  }
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return problem.empty() ? root : fs::path();
}

// What the tool printed when it made the demo data root of `year`.
inline std::string demoToolOutput(const std::string& year) {
  std::ifstream in(std::filesystem::path(KOB_BINARY_DIR) / "demo-template" / ("demo-" + year + ".txt"));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the demo data root of `year` to `to` (which must not exist yet);
// false with the reason in `problem`.
inline bool copyDemo(const std::string& year, const std::filesystem::path& to, std::string& problem) {
  const std::filesystem::path from = demoTemplate(year, problem);
  if (from.empty()) return false;
  std::error_code ec;
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
  if (ec) problem = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}

}  // namespace kob::testing
