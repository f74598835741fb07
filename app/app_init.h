// Creating the application object (vrlApp's New and init): the object is
// registered with THISAPP, then gets its user, program name and folders
// (/D: data, /T: temporary, /O: output, /L: log switches; created with their
// parents; "_tmp_*.*" files cleaned), the global settings, the hot keys, the
// console, the table driver, the framework version test (error 1099) and the
// resource file (errors 1010, 1011, 1012). Errors are raised through the
// runtime's handlers.
#pragma once

#include <string>

#include "app/app_object.h"
#include "app/start_info.h"
#include "platform/lang/runtime.h"

namespace kob::app {

struct InitArgs {
  std::string title = "KOB";
  std::string requiredVersion;
  bool network = true;
  std::string driver = "DBFCDX";
};

class AppInit {
 public:
  // Returns the registered object (null when registration was refused and a
  // handler let the run go on).
  static Ref<VrlApp> create(Runtime& rt, const StartInfo& start, const InitArgs& args);

  // The folder steps alone, on an existing object.
  static void setFolders(Runtime& rt, VrlApp& app);
  // The output folder without /O:: the user's own, $XDG_CACHE_HOME/kob/tmp/
  // or ~/.cache/kob/tmp/; the executable's folder + "tmp" only when neither
  // variable names an absolute folder.
  static std::string defaultOutputFolder(const std::string& exePath);
  // The value of a command-line switch ("/U:"); "" when missing.
  static std::string switchValue(Runtime& rt, std::string_view name);
};

}  // namespace kob::app
