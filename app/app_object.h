// VrlApp: the application object, one per process, reached by expressions
// through THISAPP (`ThisApp():cTmpPath`). It holds the program name and
// folders, the network mode, the logged-in user, the console font and the 30
// colour slots (one attribute byte each, background x 16 + foreground).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::app {

class VrlApp : public Object {
 public:
  static constexpr int kColourSlots = 30;

  VrlApp();
  std::string_view className() const override { return "VRLAPP"; }

  // The default attribute bytes of the colour slots, slot 1 first.
  static std::string defaultColours();

  // The attribute of slot 1..30 before the call (0 for a slot out of range);
  // a given attribute is stored in the slot.
  int setColor(int slot, std::optional<int> attribute = std::nullopt);
  // Hands the colour slots to the screens that draw with them.
  void publishColours(Runtime& rt) const;

  std::string cName;
  int nHandle = -1;
  bool lLan = true;
  std::string cUser;
  // lHelp is the forms' help flag (forms::FormHelp), read and set through it.
  std::string cMsKeys;
  std::string cExePath;
  std::string cDatPath;
  std::string cTmpPath;
  std::string cOutPath;
  // The folder where reports asked for as files are kept, never emptied:
  // "KOB" in the user's documents folder (vorlan/report/kept_output.h).
  std::string cDocPath;
  std::string cLogPath;
  Value oMainMenu;
  std::string cFont = "DejaVu Sans Mono";  // FontCatalog::kDefaultFamily
  std::string cBrowser;
  Value aCfg;
  std::string cColors;

  // Not seen by expressions: the executable's full path and the exit code
  // MAIN returns.
  std::string exeFullPath;
  int errorLevel = 0;
};

}  // namespace kob::app
