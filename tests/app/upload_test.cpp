// The diagnostics upload of the fatal path, against the local HTTPS test
// server of the HTTP client's tests (its script is taken from there) with a
// throwaway certificate: accepted through the CA file setting, refused
// without it; the offer is not made without an address, and a refusal
// still leaves the log files and the screenshot.
#include <gtest/gtest.h>
#include <poll.h>

#include "app/main_program.h"
#include "app/framework_error.h"
#include "app_fixture.h"
#include "platform/lang/variables.h"
#include "process_runner.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::TempDir;
namespace fs = std::filesystem;

// The server script of tests/platform/net, as its test embeds it.
std::string serverScript() {
  std::string src = readFile(KOB_SOURCE_DIR "/tests/platform/net/http_client_test.cpp");
  size_t a = src.find("R\"PY(");
  size_t b = src.find(")PY\"", a);
  return a == std::string::npos || b == std::string::npos ? std::string() : src.substr(a + 5, b - a - 5);
}

class TestServer {
 public:
  bool start(const fs::path& dir) {
    std::string script = serverScript();
    if (script.empty()) return false;
    std::ofstream(dir / "server.py") << script;
    cert_ = (dir / "cert.pem").string();
    auto r = testing::runProcess({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                  "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", (dir / "key.pem").string(),
                                  "-out", cert_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1"},
                                 {}, (dir / "openssl.txt").string(), 30);
    if (r.exitCode != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::vector<std::string> args = {"/usr/bin/python3", (dir / "server.py").string(), cert_,
                                     (dir / "key.pem").string()};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
      char buf[64];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    port_ = std::atoi(line.c_str());
    return port_ > 0;
  }
  ~TestServer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/diagnostica"; }
  const std::string& cert() const { return cert_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string cert_;
};

// Stand-ins for the message boxes: the answer comes from the public ANSWER;
// the texts shown are kept in the publics ASKED and STOPPED.
Value answerYesNo(Runtime& rt, Args& a) {
  rt.service<Variables>().setPublic("ASKED", a[0]);
  return *rt.service<Variables>().find("ANSWER");
}
Value recordStop(Runtime& rt, Args& a) {
  Value* v = rt.service<Variables>().find("STOPPED");
  *v = Value::text(std::string(v->asText()) + std::string(a[0].asText()) + "|");
  return Value();
}

class AppUploadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    serverDir_ = new TempDir;
    server_ = new TestServer;
    started_ = server_->start(serverDir_->path());
  }
  static void TearDownTestSuite() {
    delete server_;
    delete serverDir_;
  }
  void SetUp() override { ASSERT_TRUE(started_) << "the local HTTPS server did not start"; }

  // Starts the application, sets the diagnostics settings and raises a fatal error.
  int crash(testing::AppRuntime& app, const std::string& url, const std::string& ca, bool answer) {
    Runtime& rt = app.rt();
    rt.functions().add("VRL_MSGYESNO", answerYesNo);
    rt.functions().add("VRL_MSGSTOP", recordStop);
    rt.service<Variables>().setPublic("ANSWER", Value::logical(answer));
    rt.service<Variables>().setPublic("ASKED", Value::text(""));
    rt.service<Variables>().setPublic("STOPPED", Value::text(""));
    EXPECT_EQ(app.run([&](Runtime& r) { return MainProgram::run(r, app.start()); }), 0);
    rt.settings().others["DIAGURL"] = Value::text(url);
    rt.settings().others["DIAGCAFILE"] = Value::text(ca);
    return app.run([&](Runtime& r) {
      r.raise(frameworkError(1100, "Get name not found", "GetPos()"));
      return 0;
    });
  }
  std::string publicText(testing::AppRuntime& app, const char* name) {
    return app.rt().service<Variables>().find(name)->textCopy();
  }
  std::vector<std::string> switches() { return {"/D:" + dir_.str() + "/d", "/L:" + dir_.str() + "/log", "/O:" + dir_.str() + "/o"}; }

  TempDir dir_;
  static TempDir* serverDir_;
  static TestServer* server_;
  static bool started_;
};

TempDir* AppUploadTest::serverDir_ = nullptr;
TestServer* AppUploadTest::server_ = nullptr;
bool AppUploadTest::started_ = false;

TEST_F(AppUploadTest, SentWithTheCaFile) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  EXPECT_EQ(crash(app, server_->url(), server_->cert(), true), 1);
  EXPECT_EQ(publicText(app, "ASKED"),
            "Acconsenti all'invio dei dati\nrelativi all'errore al produttore del software?\n"
            "N.B: nessun dato sensibile verr\xE0 trasmesso.");
  const auto& sent = app.rt().service<ErrorSystem>().lastUpload();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->exitCode, 0) << sent->errorText;
  std::string block = readFile(dir_.path() / "log" / "kob_lasterr.log");
  ASSERT_NE(block.find("Get name not found"), std::string::npos);
  EXPECT_NE(sent->output.find("POST /diagnostica\ntype multipart/form-data\nfield debug file=kob_lasterr.log [" +
                              block + "]\nfield image file=kob_err.png [\x89PNG"),
            std::string::npos)
      << sent->output.substr(0, 300);
  EXPECT_EQ(publicText(app, "STOPPED").find("Errore #"), std::string::npos);
}

TEST_F(AppUploadTest, RefusedWithoutTheCaFile) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  EXPECT_EQ(crash(app, server_->url(), "", true), 1);
  const auto& sent = app.rt().service<ErrorSystem>().lastUpload();
  ASSERT_TRUE(sent.has_value());
  EXPECT_EQ(sent->exitCode, 60);
  EXPECT_NE(publicText(app, "STOPPED").find("|Errore #60 in fase di trasmissione\ndei dati relativi all'errore.\n\ncurl: (60) "),
            std::string::npos)
      << publicText(app, "STOPPED");
}

TEST_F(AppUploadTest, RefusalKeepsTheFilesAndSendsNothing) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  EXPECT_EQ(crash(app, server_->url(), server_->cert(), false), 1);
  EXPECT_FALSE(app.rt().service<ErrorSystem>().lastUpload().has_value());
  EXPECT_NE(publicText(app, "ASKED"), "");
  for (const char* f : {"kob_err.log", "kob_lasterr.log", "kob_err.png"})
    EXPECT_TRUE(fs::exists(dir_.path() / "log" / f)) << f;
}

TEST_F(AppUploadTest, NoAddressNoOffer) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  EXPECT_EQ(crash(app, "", server_->cert(), true), 1);
  EXPECT_EQ(publicText(app, "ASKED"), "");
  EXPECT_FALSE(app.rt().service<ErrorSystem>().lastUpload().has_value());
  EXPECT_NE(publicText(app, "STOPPED").find("Get name not found"), std::string::npos);
}

}  // namespace
}  // namespace kob::app
