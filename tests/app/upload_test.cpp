// The diagnostics upload of the fatal path, against the local HTTPS test
// server (tests/support) with a throwaway certificate: accepted through the CA file setting, refused
// without it; the offer is not made without an address, and a refusal
// still leaves the log files and the screenshot.
#include <gtest/gtest.h>
#include <poll.h>

#include <fstream>

#include "app/diagnostics_upload.h"
#include "app/main_program.h"
#include "app_fixture.h"
#include "platform/lang/variables.h"
#include "process_runner.h"
#include "tests/support/https_test_server.h"
#include "vorlan/util/framework_error.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::TempDir;
namespace fs = std::filesystem;

// The local HTTPS server, answering the diagnostics address.
class TestServer : public kob::testing::HttpsServer {
 public:
  bool start(const fs::path&) { return HttpsServer::start(); }
  std::string url() const { return HttpsServer::url("/diagnostica"); }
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
      r.raise(util::frameworkError(1100, "Get name not found", "GetPos()"));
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
  EXPECT_EQ(publicText(app, "ASKED"), DiagnosticsUpload::question(true));
  EXPECT_NE(publicText(app, "ASKED").find("utente del sistema"), std::string::npos);
  EXPECT_NE(publicText(app, "ASKED").find("immagine dello schermo"), std::string::npos);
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

// An address that is not https:// is never used: no question, nothing sent,
// and the user is told why.
TEST_F(AppUploadTest, PlainHttpIsRefused) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  std::string plain = server_->url();
  plain.replace(0, 5, "http");
  EXPECT_EQ(crash(app, plain, server_->cert(), true), 1);
  EXPECT_EQ(publicText(app, "ASKED"), "");
  EXPECT_FALSE(app.rt().service<ErrorSystem>().lastUpload().has_value());
  EXPECT_NE(publicText(app, "STOPPED").find("deve iniziare con https://"), std::string::npos);
  net::HttpResult direct = DiagnosticsUpload::send(app.rt(), {plain, dir_.str() + "/log/kob_lasterr.log", "", ""});
  EXPECT_EQ(direct.exitCode, DiagnosticsUpload::kUnsupportedProtocol);
}

// The user and password of the address are neither sent nor written in the
// log; a variable named like a password ("PASS") is masked in what is sent.
TEST_F(AppUploadTest, NoCredentialOfTheAddressAndNoPassValueIsSent) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  std::string url = server_->url();
  url.insert(8, "diaguser:segretissima@");
  app.rt().service<Variables>().setPublic("CPASS", Value::text("valore-da-non-inviare"));
  app.rt().service<Variables>().setPublic("NOTA", Value::text("vedi https://altro:nascosta@example.org/x"));
  EXPECT_EQ(crash(app, url, server_->cert(), true), 1);
  const auto& sent = app.rt().service<ErrorSystem>().lastUpload();
  ASSERT_TRUE(sent.has_value());
  ASSERT_EQ(sent->exitCode, 0) << sent->errorText;
  ASSERT_NE(sent->output.find("field debug"), std::string::npos) << sent->output.substr(0, 300);
  for (const char* secret : {"diaguser", "segretissima", "valore-da-non-inviare", "nascosta"})
    EXPECT_EQ(sent->output.find(secret), std::string::npos) << secret;
  EXPECT_NE(sent->output.find("(C) CPASS := ***"), std::string::npos);
  EXPECT_EQ(sent->output.find("\nauth "), std::string::npos) << "no credentials in the request";
  EXPECT_NE(sent->output.find("https://***@127.0.0.1"), std::string::npos);
  const std::string log = readFile(dir_.path() / "log" / "kob_err.log");
  for (const char* secret : {"diaguser", "segretissima", "valore-da-non-inviare", "nascosta"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  for (const char* f : {"kob_err.log", "kob_lasterr.log", "kob_err.png"})
    EXPECT_EQ(fs::status(dir_.path() / "log" / f).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << f;
}

// A link planted where the log goes is not followed.
TEST_F(AppUploadTest, LogFilesAreNotWrittenThroughALink) {
  testing::AppRuntime app(dir_.str() + "/kob", switches());
  fs::create_directories(dir_.path() / "log");
  std::ofstream(dir_.path() / "bersaglio") << "intatto";
  fs::create_symlink(dir_.path() / "bersaglio", dir_.path() / "log" / "kob_lasterr.log");
  EXPECT_EQ(crash(app, "", "", false), 1);
  EXPECT_EQ(readFile(dir_.path() / "bersaglio"), "intatto");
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
