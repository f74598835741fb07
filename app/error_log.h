// ErrorLog: the log block of a fatal error and the files it goes to, in the
// log folder: <program>_err.log (every block, appended in one write),
// <program>_lasterr.log (the last block alone), both created readable by
// their owner only (0600) and never written through a symbolic link. The
// user and password of any web address in the block are written as "***".
// A file that cannot be written is skipped.
//
// Block: a rule of 80 "=", "* dd/mm/yyyy hh:mm:ss", a rule, Program,
// Version, Workstation, Account, Network, ID and OS Version lines, the
// message with "§" turned into line breaks, then the trace.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::app {

struct HostInfo {
  std::string workstation;  // USERDOMAIN of the environment
  std::string account;
  std::string network;
  std::string id;  // a hardware address of the machine
  std::string os;  // "Linux 6.1.0 (64bit)"
  static HostInfo current(Runtime& rt);
};

class ErrorLog {
 public:
  static std::string block(Runtime& rt, const std::string& exePath, const std::string& version,
                           const HostInfo& host, const std::string& message, int skip);
  // Appends the block to <folder><name>_err.log and writes it alone to
  // <folder><name>_lasterr.log; returns the path of the latter (empty when it
  // could not be written).
  static std::string write(Runtime& rt, const std::string& folder, const std::string& name,
                           const std::string& block);
};

}  // namespace kob::app
