// The HTTP client against a local HTTPS server started for the tests: a
// throwaway self-signed certificate made with openssl, a small python3 server.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/filesystem.h"
#include "platform/net/http_client.h"
#include "tests/support/https_test_server.h"

namespace kob::net {
namespace {

namespace fs = std::filesystem;

// KOB_SOURCE_DIR is joined to the literal, so the script path is absolute. The array has static
// storage, so it can be passed as a template argument.
inline constexpr char kPlainServer[] = KOB_SOURCE_DIR "/tests/support/https_server.py";

// The base starts the python server from kPlainServer. Tests reach its URL, certificate and folder
// through server(). SetUp fails each test at once if the server did not start.
class HttpClientTest : public kob::testing::HttpsSuiteOver<::testing::Test, kPlainServer> {
 protected:
  void SetUp() override { ASSERT_TRUE(serverStarted()) << "the local HTTPS server did not start"; }

  // Parses curl-style arguments into an HttpRequest. A refusal fails the test with the parser's
  // error and yields a default request.
  HttpRequest request(std::vector<std::string> args) {
    std::string error;
    auto r = HttpRequest::fromArguments(args, &error);
    EXPECT_TRUE(r.has_value()) << error;
    return r.value_or(HttpRequest{});
  }
  // The HttpClient is a service of this fixture's own Runtime, so a setCaFile call applies to the
  // current test only.
  HttpClient& client() { return rt_.service<HttpClient>(); }

  Runtime rt_;
};


// The server echoes the method and path, so the output shows what reached it.
TEST_F(HttpClientTest, TrustedWithTheCaFile) {
  client().setCaFile(server().cert());
  HttpResult r = client().perform(request({"-k", server().url("/version.html")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.httpStatus, 200);
  EXPECT_EQ(r.output, "GET /version.html");
  EXPECT_EQ(r.errorText, "");
}

// Without the CA file the self-signed certificate is refused with code 60, with or without "-k".
// The error text starts like curl's and ends with a newline.
TEST_F(HttpClientTest, RefusedWithoutTheCaFileEvenWithMinusK) {
  const std::vector<std::string> variants[] = {{"-k", server().url("/")}, {server().url("/")}};
  for (const auto& args : variants) {
    HttpResult r = client().perform(request(args));
    EXPECT_EQ(r.exitCode, 60);
    EXPECT_EQ(r.errorText.rfind("curl: (60) ", 0), 0u) << r.errorText;
    EXPECT_EQ(r.errorText.back(), '\n');
    EXPECT_EQ(r.output, "");
  }
}

// A CA file set on the request is used over the client's. A file that cannot be used gives 77 with
// a message naming it.
TEST_F(HttpClientTest, CaFileOfTheRequestWins) {
  HttpRequest req = request({server().url("/a")});
  req.caFile = server().cert();
  EXPECT_EQ(client().perform(req).exitCode, 0);
  req.caFile = "mem:nowhere.pem";
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 77);
  EXPECT_EQ(r.errorText, "curl: (77) error setting certificate file: mem:nowhere.pem\n");
}

// "-F name=@path" sends a file field, read from the mem: file system or from the disk. Outer
// double quotes around an argument are removed. A value without '@' is sent as a text field. The
// server reports each field's file name and content.
TEST_F(HttpClientTest, MultipartPostCarriesTextAndFileFields) {
  client().setCaFile(server().cert());
  std::error_code ec;
  auto& files = rt_.service<files::FileSystem>();
  ASSERT_TRUE(files.writeAll("mem:log/kob_lasterr.log", "Errore BASE/1003", ec));
  std::string disk = (server().dir() / "shot.png").string();
  std::ofstream(disk, std::ios::binary) << "PNG\x01";
  HttpResult r = client().perform(request({"-k", "-X", "POST", "-F", "debug=@mem:log/kob_lasterr.log", "-F",
                                           "\"image=@" + disk + "\"", "-F", "codice=\"001 A\"",
                                           server().url("/upload")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.output,
            "POST /upload\ntype multipart/form-data\n"
            "field debug file=kob_lasterr.log [Errore BASE/1003]\n"
            "field image file=shot.png [PNG\x01]\n"
            "field codice file= [001 A]");
}

// A form file that cannot be read gives 26 and curl's message.
TEST_F(HttpClientTest, MissingUploadFileFailsWith26) {
  client().setCaFile(server().cert());
  HttpResult r = client().perform(request({"-X", "POST", "-F", "debug=@mem:none.log", server().url("/u")}));
  EXPECT_EQ(r.exitCode, 26);
  EXPECT_EQ(r.errorText, "curl: (26) Failed to open/read local data from file/application\n");
}

// "-d @file" reads the body from a file and drops its CR and LF bytes. "-o" writes the reply into
// a mem: file, so output stays empty.
TEST_F(HttpClientTest, BodyFromFileLosesItsLineBreaks) {
  client().setCaFile(server().cert());
  std::error_code ec;
  ASSERT_TRUE(rt_.service<files::FileSystem>().writeAll("mem:ftel/envelope.xml", "<a>\r\n<b>x</b>\n</a>", ec));
  HttpResult r = client().perform(
      request({"-k", "-X", "POST", "-d", "@mem:ftel/envelope.xml", "-o", "mem:ftel/reply.xml", server().url("/sf")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.output, "");
  auto reply = rt_.service<files::FileSystem>().readAll("mem:ftel/reply.xml", ec);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, "POST /sf\ntype application/x-www-form-urlencoded\nbody [<a><b>x</b></a>]");
}

TEST_F(HttpClientTest, GetToAFile) {
  client().setCaFile(server().cert());
  std::string out = (server().dir() / "Install.exe").string();
  HttpResult r = client().perform(request({"-k", "-o", out, server().url("/kobUpdate.exe")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  std::ifstream in(out, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "GET /kobUpdate.exe");
}

// An output path inside folders that do not exist gives 23.
TEST_F(HttpClientTest, UnwritableOutputFileGives23) {
  client().setCaFile(server().cert());
  HttpResult r = client().perform(request({"-o", (server().dir() / "no" / "such" / "x").string(), server().url("/")}));
  EXPECT_EQ(r.exitCode, 23);
  EXPECT_EQ(r.errorText, "curl: (23) Failure writing output to destination\n");
}

// An unreadable body file is not a failure: the exit code is 0, curl's warning goes to errorText,
// and an empty body is posted.
TEST_F(HttpClientTest, UnreadableBodyFileMakesAnEmptyPost) {
  client().setCaFile(server().cert());
  HttpResult r = client().perform(request({"-X", "POST", "-d", "@mem:none.xml", server().url("/e")}));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errorText, "Warning: Couldn't read data from file \"mem:none.xml\", this makes an empty POST.\n");
  EXPECT_EQ(r.output, "POST /e\ntype application/x-www-form-urlencoded\nbody []");
}

// A 404 still ends with exit code 0; the status and the body are returned.
TEST_F(HttpClientTest, HttpErrorStatusIsNoFailure) {
  client().setCaFile(server().cert());
  HttpResult r = client().perform(request({server().url("/missing")}));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.httpStatus, 404);
  EXPECT_EQ(r.output, "not here");
}

// /slow does not answer within the 1-second timeout, which gives 28.
TEST_F(HttpClientTest, TimeOutGives28) {
  client().setCaFile(server().cert());
  HttpRequest req = request({server().url("/slow")});
  req.timeoutSeconds = 1;
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 28);
  EXPECT_EQ(r.errorText.rfind("curl: (28) ", 0), 0u) << r.errorText;
}

// A server that sends nothing: the low-speed limit ends the request, and so
// does the request's cancel; either well before the server answers.
TEST_F(HttpClientTest, TheLowSpeedLimitAndTheCancelEndAStall) {
  client().setCaFile(server().cert());
  HttpRequest slow = request({server().url("/slow")});
  // Below 1000 bytes a second for 1 second, the request ends with 28 and is not counted as
  // cancelled.
  slow.lowSpeedBytes = 1000;
  slow.lowSpeedSeconds = 1;
  auto start = std::chrono::steady_clock::now();
  HttpResult r = client().perform(slow);
  EXPECT_EQ(r.exitCode, 28);
  EXPECT_FALSE(r.cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  HttpRequest cancelled = request({server().url("/slow")});
  int asked = 0;
  // The cancel callback is polled while the request waits. It returns true on its second call, so
  // the request ends with 42 and cancelled is set.
  cancelled.cancel = [&asked] { return ++asked >= 2; };
  start = std::chrono::steady_clock::now();
  r = client().perform(cancelled);
  EXPECT_EQ(r.exitCode, 42);
  EXPECT_TRUE(r.cancelled);
  EXPECT_GE(asked, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

// A cancel callback that always returns false does not stop the request. The content type is
// reported, and the content length equals the body size.
TEST_F(HttpClientTest, TheAnnouncedTypeAndSizeAreTold) {
  client().setCaFile(server().cert());
  HttpRequest req = request({server().url("/pagina")});
  req.cancel = [] { return false; };
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "GET /pagina");
  EXPECT_EQ(r.contentType, "text/plain");
  EXPECT_EQ(r.contentLength, static_cast<int64_t>(r.output.size()));
  EXPECT_FALSE(r.cancelled);
}

// Nothing listens on port 1, so the refused connection gives 7.
TEST_F(HttpClientTest, RefusedConnectionGives7) {
  HttpRequest req = request({"https://127.0.0.1:1/"});
  req.connectTimeoutSeconds = 5;
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.errorText.rfind("curl: (7) ", 0), 0u) << r.errorText;
}

// "-X" sets the method, "-o" sets outputFile, each "-F" adds a form field, and the last bare
// argument is the url. Outer double quotes are removed, and inner spaces are kept. A '@' after '='
// marks a file field. "-d" with plain text fills body and leaves bodyFile empty.
TEST(HttpRequest, ArgumentsMapOntoTheRequest) {
  std::string error;
  auto r = HttpRequest::fromArguments({"-k", "-X", "POST", "-F", "\"xbrlInstanceCompletePath=@/tmp/a b.xbrl\"", "-F",
                                       "\"lang=it\"", "-o", "reply.xml", "\"https://x.example/teniWeb/P\""},
                                      &error);
  ASSERT_TRUE(r.has_value()) << error;
  EXPECT_EQ(r->method, "POST");
  EXPECT_EQ(r->outputFile, "reply.xml");
  EXPECT_EQ(r->url, "https://x.example/teniWeb/P");
  ASSERT_EQ(r->form.size(), 2u);
  EXPECT_EQ(r->form[0].name, "xbrlInstanceCompletePath");
  EXPECT_EQ(r->form[0].value, "/tmp/a b.xbrl");
  EXPECT_TRUE(r->form[0].isFile);
  EXPECT_EQ(r->form[1].value, "it");
  EXPECT_FALSE(r->form[1].isFile);
  auto d = HttpRequest::fromArguments({"-d", "a=1", "u"}, &error);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->body.value_or(""), "a=1");
  EXPECT_FALSE(d->bodyFile.has_value());
}

// Refused are: no arguments, an option with no value, a form field with no '=' or with an empty
// name, an unknown option, two URLs and no URL. Each refusal also fills error.
TEST(HttpRequest, BadArgumentsAreRefused) {
  const std::vector<std::string> bad[] = {{}, {"-o"}, {"-F", "novalue", "u"}, {"-F", "=x", "u"}, {"--insecure", "u"},
                                          {"u", "v"}, {"-X", "POST"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(HttpRequest::fromArguments(args, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace kob::net
