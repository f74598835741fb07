// FtpServer: a local FTP server for tests (tests/support/ftp_server.py with
// python3-pyftpdlib) serving a fresh folder to one user on a free port of the
// loopback address. Every wait is bounded; the server is killed on stop().
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/https_test_server.h"
#include "tests/support/outside_tools.h"

namespace kob::testing {

class FtpServer {
 public:
  FtpServer(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {}
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;
  ~FtpServer() { stop(); }

  // Whether a python3 with pyftpdlib exists.
  static std::string python() {
    static const std::string found = findPythonWith("pyftpdlib");
    return found;
  }

  // Starts the server; false when it did not come up within 15 s.
  bool start() {
    const std::string py = python();
    if (py.empty()) return false;
    root_ = std::filesystem::temp_directory_path() /
            ("kob_ftp_" + std::to_string(getpid()) + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    port_ = HttpsServer::spawnServer(
        {py, KOB_SOURCE_DIR "/tests/support/ftp_server.py", root_.string(), user_, password_}, &pid_);
    return port_ > 0;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      HttpsServer::waitBounded(pid_, 10);
      pid_ = -1;
    }
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

  // "127.0.0.1:<port>", the server as the program's settings name it.
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  // The folder the server serves.
  const std::filesystem::path& root() const { return root_; }

 private:
  std::string user_, password_;
  std::filesystem::path root_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace kob::testing
