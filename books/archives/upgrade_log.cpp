// Each line on the screen's next row and at the end of the log file.
#include "books/archives/upgrade_log.h"

#include <fstream>

#include "platform/console/console.h"
#include "platform/lang/runtime.h"

namespace kob::archives {

void UpgradeLog::line(std::string_view text) {
  lines_.emplace_back(text);
  Screen& s = rt_.service<Console>().screen();
  const auto attr = static_cast<uint8_t>(colour_);
  int row = static_cast<int>(lines_.size()) - 1;
  if (row > s.maxRow()) {
    s.scroll(0, 0, s.maxRow(), s.maxCol(), 1, attr);
    row = s.maxRow();
  }
  s.write(row, 0, text, attr);
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out << text << "\r\n";
}

}  // namespace kob::archives
