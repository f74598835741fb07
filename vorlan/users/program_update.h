// The program's update check: the latest version is read from the version
// page of the update site (setting UPDATEURL, an https:// address ending in
// "/"; the page is the program's name in lower case + ".html" and holds
// <PROGRAM>VER=" followed by the 7-character version), always with the
// site's certificate verified. A newer version is offered; the installer is
// downloaded next to the executable as "Install.exe" and the user is told
// where it is: nothing downloaded is ever run by the program.
//
//   TESTFORUPDATE(program [, force])  LASTPRGVERSION(program)  HTTPDOWNLOAD(program [, second])
#pragma once

#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::users {

inline constexpr const char* kUpdateUrlSetting = "UPDATEURL";
inline constexpr const char* kNoVersion = "0.0.000";

// What the update check asks, given the latest and the running version.
enum class UpdateOffer { None, AskNewer, AskAnyway };
UpdateOffer updateOffer(std::string_view latest, std::string_view running, bool force);

// The version that follows the marker in a version page (any case), or
// "0.0.000" when the marker is absent.
std::string versionInPage(std::string_view page, std::string_view program);

// The latest published version; "0.0.000" (and *error set) when it cannot
// be read.
std::string lastProgramVersion(Runtime& rt, std::string_view program, std::string* error);
// Downloads the installer to the executable's folder as "Install.exe";
// the path, or "" with *error set.
std::string downloadInstaller(Runtime& rt, std::string_view program, bool secondServer, std::string* error);

// TESTFORUPDATE as a screen: true only when the caller must end the program
// (never: the installer is not started by the program).
bool testForUpdate(Runtime& rt, std::string_view program, std::string_view running, bool force);

// Registers the three above with GETVERSION, the FTP functions and
// GETMACADDRESS.
void registerUpdateFunctions(Runtime& rt);

}  // namespace kob::users
