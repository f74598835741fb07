// The text of a failed write of the archives: a full disk is said as such,
// with the folder ("Disco pieno nella cartella ..."), never as a wrong
// password or an unreadable file; any other system error follows the
// action in Italian.
#pragma once

#include <string>

namespace kob::archives {

// Whether the system error means that the disk (or the user's quota) is full.
bool diskFull(int err);
// `what` (the action that failed) with the reason; errno `err`, 0 for none.
std::string diskFailureText(int err, const std::string& folder, const std::string& what);

}  // namespace kob::archives
