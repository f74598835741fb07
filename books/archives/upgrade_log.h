// The lines an archive upgrade prints: on the screen, one under the other
// (the screen scrolls when full), and appended to the upgrade log
// `release.log` of the log folder when one is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::archives {

class UpgradeLog {
 public:
  UpgradeLog(Runtime& rt, std::string file, int colour = 0x17) : rt_(rt), file_(std::move(file)), colour_(colour) {}
  void line(std::string_view text);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  Runtime& rt_;
  std::string file_;
  int colour_;
  std::vector<std::string> lines_;
};

}  // namespace kob::archives
