// Texts of failed writes.
#include "books/archives/disk_text.h"

#include <cerrno>
#include <system_error>

#include "platform/files/filesystem.h"

namespace kob::archives {

bool diskFull(int err) { return err == ENOSPC || err == EDQUOT; }

std::string diskFailureText(int err, const std::string& folder, const std::string& what) {
  if (diskFull(err)) return "Disco pieno nella cartella " + folder + ":\n" + what + ".";
  // With err 0 there is no system reason to add, so only the action and a final period are
  // returned.
  if (err == 0) return what + ".";
  return what + ":\n" + files::italianMessage(std::error_code(err, std::generic_category())) + ".";
}

}  // namespace kob::archives
