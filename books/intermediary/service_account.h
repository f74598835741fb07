// ServiceAccount: the company's account at the intermediary and the
// service's address. From the company settings: A058 DESCR 1-6 the company
// code ("azienda", non-empty = the channel is in use), 7-14 the user, 15-30
// the password, FILLER 1-32 the IV; A059 DESCR + FILLER 1-34 the key; each
// trimmed. From the site settings: SFURL the service's HTTPS address and
// SFCAFILE a PEM file of certificates trusted besides the system's.
//
// The password, key and IV are secrets: they go only into the encrypted
// request, never into a message, a log or a file.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::intermediary {

struct ServiceAccount {
  static constexpr const char* kUrlSetting = "SFURL";
  static constexpr const char* kCaSetting = "SFCAFILE";

  std::string company, user, password, iv, key;
  std::string url, caFile;

  bool inUse() const { return !company.empty(); }
  // Wipes the secrets.
  ~ServiceAccount();

  // Reads the company settings from the open code table `tabe` (its order
  // and position are kept) and the site settings.
  static ServiceAccount read(Runtime& rt);
};

}  // namespace kob::intermediary
