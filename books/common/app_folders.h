// AppFolders: the text members of the application object (`ThisApp():cDatPath`,
// `cExePath`, `cUser`) as the company functions read and set them. Without an
// application object (THISAPP not registered, or not an object) reads give ""
// and writes do nothing.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::common {

class AppFolders {
 public:
  explicit AppFolders(Runtime& rt) : rt_(rt) {}

  std::string get(std::string_view member) const;
  void set(std::string_view member, std::string_view value) const;

 private:
  Value app() const;
  Runtime& rt_;
};

}  // namespace kob::common
