// ExternalOpener: opens a web address in the user's browser or a document
// with the program the desktop associates with it (the informative items of
// the main menu). A service of the Runtime; the launcher can be replaced (a
// test records what would be opened).
//
//   rt.service<ExternalOpener>().open("https://...");
#pragma once

#include <functional>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::menu {

class ExternalOpener {
 public:
  using Launcher = std::function<bool(const std::string& target)>;

  ExternalOpener();

  // True when the launcher could be started.
  bool open(const std::string& target) { return launcher_(target); }
  void setLauncher(Launcher l) { launcher_ = std::move(l); }

  // The desktop's opener program, started with an argument vector and waited for.
  static bool openWithDesktop(const std::string& target);

 private:
  Launcher launcher_;
};

}  // namespace kob::menu
