// The backup password setting.
#include "vorlan/users/backup_password.h"

#include "platform/core/text.h"
#include "platform/lang/runtime.h"

namespace kob::users {

// Trims the setting; a missing, non-text or blank setting falls back to kDefaultBackupPassword.
std::string backupPassword(Runtime& rt) {
  auto it = rt.settings().others.find(kBackupPasswordSetting);
  if (it != rt.settings().others.end() && it->second.isText() && !trimmed(it->second.asText()).empty())
    return trimmed(it->second.asText());
  return kDefaultBackupPassword;
}

// The comparison comes after that fallback, so a blank setting also counts as the default.
bool backupPasswordIsDefault(Runtime& rt) { return backupPassword(rt) == kDefaultBackupPassword; }

std::string defaultBackupPasswordNotice(Runtime& rt) {
  if (!backupPasswordIsDefault(rt)) return {};
  return "La password delle copie di sicurezza (BACKUPPWD) \xE8 ancora quella di installazione.";
}

}  // namespace kob::users
