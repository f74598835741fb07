// The program's update check: the latest version is read from the version
// page of the update site (setting UPDATEURL, an https:// address ending in
// "/"; the page is the program's name in lower case + ".html" and holds
// <PROGRAM>VER=" followed by the 7-character version), always with the
// site's certificate verified. A newer version is offered; the installer is
// downloaded next to the executable as "Install.exe" and the user is told
// where it is: nothing downloaded is ever run by the program.
//
// Every request to the site is bounded: a total time (UPDATETIMEOUT seconds
// in kob.cfg, 30 for the version page and 1800 for the installer when
// unset), and an end once it runs slower than 1 KB a second for
// UPDATESTALL seconds (60 when unset); Esc ends it at once. The installer
// is kept only when the site answered 200 with an installer's content type,
// its announced size (Content-Length) is the size received and it is no web
// page; the version page may also give <PROGRAM>SIZE="<bytes>" and
// <PROGRAM>SHA256="<64 hex digits>", which must then hold. Otherwise
// nothing is saved and the user is told why.
//
//   TESTFORUPDATE(program [, force])  LASTPRGVERSION(program)  HTTPDOWNLOAD(program [, second])
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::net {
struct HttpResult;
}

namespace kob::users {

inline constexpr const char* kUpdateUrlSetting = "UPDATEURL";
inline constexpr const char* kNoVersion = "0.0.000";
inline constexpr const char* kUpdateTimeoutSetting = "UPDATETIMEOUT";
inline constexpr const char* kUpdateStallSetting = "UPDATESTALL";
inline constexpr long kPageSeconds = 30, kDownloadSeconds = 1800, kStallSeconds = 60, kLowSpeedBytes = 1024;
inline constexpr uint64_t kMaxInstallerBytes = 256ull << 20;

// What the version page says of the installer.
struct InstallerFacts {
  std::string sha256;  // 64 lower-case hex digits, "" when not given
  int64_t size = -1;   // -1 when not given
  std::string problem;  // a marker present but not well formed
};
InstallerFacts installerInPage(std::string_view page, std::string_view program);

// Why an answer of 200 is not the installer, in Italian; "" when it is.
std::string installerRefusal(const net::HttpResult& r, std::string_view bytes, const InstallerFacts& expected);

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
std::string downloadInstaller(Runtime& rt, std::string_view program, bool secondServer, std::string* error,
                              const InstallerFacts& expected = {});

// TESTFORUPDATE as a screen: true only when the caller must end the program
// (never: the installer is not started by the program).
bool testForUpdate(Runtime& rt, std::string_view program, std::string_view running, bool force);

// Registers the three above with GETVERSION, the FTP functions and
// GETMACADDRESS.
void registerUpdateFunctions(Runtime& rt);

}  // namespace kob::users
