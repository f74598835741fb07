// The password of the company backups: the installation's setting
// BACKUPPWD (kob.cfg), else the installation's default of 9 characters. The
// archives use the zip format's classic cipher, which any zip tool reads
// with the password (unzip -P): it obscures the archive, it does not keep
// the books from anyone who can read the file.
#pragma once

#include <string>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr const char* kBackupPasswordSetting = "BACKUPPWD";
inline constexpr const char* kDefaultBackupPassword = "Kb7#arch9";

std::string backupPassword(Runtime& rt);
// Whether the backups are written with the installation's default password.
bool backupPasswordIsDefault(Runtime& rt);
// The line that says so (empty when it is the installation's own).
std::string defaultBackupPasswordNotice(Runtime& rt);

}  // namespace kob::users
