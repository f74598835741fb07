// The log block of a fatal error and its files.
#include "app/error_log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "app/error_text.h"
#include "platform/files/filesystem.h"
#include "platform/net/url_text.h"
#include "vorlan/users/mac_address.h"

namespace kob::app {
namespace {

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

// A link or anything but a regular file is refused: the log never writes
// through a name someone else placed there, and is readable by its owner only.
bool writeOnce(const std::string& path, const std::string& data, int mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | mode, 0600);
  if (fd < 0) return false;
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) ::fchmod(fd, 0600);  // also a log an older run made readable by others
  ssize_t n = regular ? ::write(fd, data.data(), data.size()) : -1;
  bool closed = ::close(fd) == 0;
  return closed && n == static_cast<ssize_t>(data.size());
}

}  // namespace

HostInfo HostInfo::current(Runtime&) {
  HostInfo h;
  if (const char* d = std::getenv("USERDOMAIN")) h.workstation = d;
  if (const passwd* pw = getpwuid(geteuid())) h.account = pw->pw_name;
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) h.network = host;
  h.id = users::macAddressOf(users::netInterfaces());
  utsname u{};
  if (uname(&u) == 0) h.os = std::string(u.sysname) + " " + u.release;
  h.os += sizeof(void*) == 8 ? " (64bit)" : " (32bit)";
  return h;
}

std::string ErrorLog::block(Runtime& rt, const std::string& exePath, const std::string& version,
                            const HostInfo& host, const std::string& message, int skip) {
  const std::string rule(80, '=');
  std::string out = rule + "\n* " + stamp() + "\n" + rule + "\n";
  out += "Program     : " + exePath + "\n";
  out += "Version     : " + version + "\n";
  out += "Workstation : " + host.workstation + "\n";
  out += "Account     : " + host.account + "\n";
  out += "Network     : " + host.network + "\n";
  out += "ID          : " + host.id + "\n";
  out += "OS Version  : " + host.os + "\n";
  std::string msg = message;
  std::replace(msg.begin(), msg.end(), '\xA7', '\n');
  out += msg;
  out += traceText(rt, skip);
  return net::credentialsMasked(out);
}

std::string ErrorLog::write(Runtime& rt, const std::string& folder, const std::string& name,
                            const std::string& block) {
  auto& fs = rt.service<files::FileSystem>();
  std::error_code ec;
  if (!fs.makeDirs(folder, ec)) return std::string();
  std::string all = folder + name + "_err.log";
  std::string last = folder + name + "_lasterr.log";
  bool kept;
  if (files::FileSystem::isMemoryPath(folder)) {
    auto old = fs.readAll(all, ec);
    kept = fs.writeAll(all, (old ? *old : std::string()) + block, ec);
    // An empty name tells the caller the log could not be written.
    return fs.writeAll(last, block, ec) && kept ? last : std::string();
  }
  kept = writeOnce(all, block, O_APPEND);
  return writeOnce(last, block, O_TRUNC) && kept ? last : std::string();
}

}  // namespace kob::app
