// HttpsServer: a local HTTPS server for tests that talk to a web peer. It
// makes a throwaway self-signed certificate for 127.0.0.1 with openssl and
// runs tests/support/https_server.py (or another server script given to the
// constructor, called with the certificate and key files) with python3 on a
// free port of the loopback address; the script prints its port first.
// Every wait is bounded; the server is killed on stop().
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kob::testing {

class HttpsServer {
 public:
  explicit HttpsServer(std::string script = KOB_SOURCE_DIR "/tests/support/https_server.py")
      : script_(std::move(script)) {}
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;
  ~HttpsServer() { stop(); }

  // Starts the server in a fresh folder of its own; false when openssl or
  // python3 is missing or the server did not come up within 15 s.
  bool start() {
    dir_ = std::filesystem::temp_directory_path() / ("kob_https_" + std::to_string(getpid()) + "_" +
                                                     std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    cert_ = (dir_ / "cert.pem").string();
    const std::string key = (dir_ / "key.pem").string();
    pid_t openssl = spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                           "-nodes", "-keyout", key, "-out", cert_, "-days", "1", "-subj", "/CN=127.0.0.1",
                           "-addext", "subjectAltName=IP:127.0.0.1"},
                          -1);
    if (openssl < 0 || waitBounded(openssl, 30) != 0) return false;
    port_ = spawnServer({"python3", script_, cert_, key}, &pid_);
    return port_ > 0;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitBounded(pid_, 10);
      pid_ = -1;
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  // The certificate to trust (a CA file for the client).
  const std::string& cert() const { return cert_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Starts a program from an argument vector, standard output to `stdoutFd`
  // (unless negative), standard error to /dev/null; the pid, or -1.
  static pid_t spawn(const std::vector<std::string>& args, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Starts a server that prints its port on its first line; the port (0
  // when none came within 15 s) and the pid in *pid.
  static int spawnServer(const std::vector<std::string>& args, pid_t* pid) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    *pid = spawn(args, fds[1]);
    close(fds[1]);
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (*pid > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
      char buf[64];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    return std::atoi(line.c_str());
  }

  // Waits at most `seconds` for the child; kills it when it overruns. The
  // exit code, or -1.
  static int waitBounded(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

 private:
  std::string script_;
  std::filesystem::path dir_;
  std::string cert_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A test suite over Base whose tests share one HttpsServer running `Script`
// (a path with static storage), started once for the suite:
//
//   inline constexpr char kSite[] = KOB_SOURCE_DIR "/tests/support/site.py";
//   class SiteTest : public kob::testing::HttpsSuiteOver<Fixture, kSite> {...};
//
// serverStarted() says whether it came up; tests decide whether that fails
// or skips them.
template <class Base, const char* Script>
class HttpsSuiteOver : public Base {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<HttpsServer>(Script);
    started_ = server_->start();
  }
  static void TearDownTestSuite() { server_.reset(); }
  static HttpsServer& server() { return *server_; }
  static bool serverStarted() { return started_; }

 private:
  static inline std::unique_ptr<HttpsServer> server_;
  static inline bool started_ = false;
};

}  // namespace kob::testing
