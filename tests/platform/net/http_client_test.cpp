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

extern char** environ;

namespace kob::net {
namespace {

namespace fs = std::filesystem;

const char* kServer = R"PY(
import email, email.policy, http.server, ssl, sys, time

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/slow":
            time.sleep(5)
            self.reply(200, b"late")
        elif self.path == "/missing":
            self.reply(404, b"not here")
        else:
            self.reply(200, ("GET " + self.path).encode())

    def do_POST(self):
        data = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        ctype = self.headers.get("Content-Type", "")
        out = ["POST " + self.path, "type " + ctype.split(";")[0]]
        if ctype.startswith("multipart/form-data"):
            msg = email.message_from_bytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + data,
                                           policy=email.policy.HTTP)
            for part in msg.iter_parts():
                name = part.get_param("name", header="content-disposition")
                out.append("field %s file=%s [%s]" % (name, part.get_filename() or "",
                                                      part.get_payload(decode=True).decode("latin-1")))
        else:
            out.append("body [" + data.decode("latin-1") + "]")
        self.reply(200, "\n".join(out).encode("latin-1"))

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// Starts a program from an argument vector; returns its pid (or -1).
pid_t spawn(const std::vector<std::string>& args, int stdoutFd) {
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

// Waits at most `seconds` for the child; kills it when it overruns.
int waitBounded(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

class HttpsServer {
 public:
  bool start() {
    dir_ = fs::temp_directory_path() / ("kob_net_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "server.py") << kServer;
    cert_ = (dir_ / "cert.pem").string();
    pid_t openssl = spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                           "-nodes", "-keyout", (dir_ / "key.pem").string(), "-out", cert_, "-days", "1",
                           "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                          -1);
    if (openssl < 0 || waitBounded(openssl, 30) != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = spawn({"python3", (dir_ / "server.py").string(), cert_, (dir_ / "key.pem").string()}, fds[1]);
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
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitBounded(pid_, 10);
      pid_ = -1;
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  const std::string& cert() const { return cert_; }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  std::string cert_;
  pid_t pid_ = -1;
  int port_ = 0;
};

class HttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new HttpsServer;
    started_ = server_->start();
  }
  static void TearDownTestSuite() {
    server_->stop();
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << "the local HTTPS server did not start"; }

  HttpRequest request(std::vector<std::string> args) {
    std::string error;
    auto r = HttpRequest::fromArguments(args, &error);
    EXPECT_TRUE(r.has_value()) << error;
    return r.value_or(HttpRequest{});
  }
  HttpClient& client() { return rt_.service<HttpClient>(); }

  Runtime rt_;
  static HttpsServer* server_;
  static bool started_;
};

HttpsServer* HttpClientTest::server_ = nullptr;
bool HttpClientTest::started_ = false;

TEST_F(HttpClientTest, TrustedWithTheCaFile) {
  client().setCaFile(server_->cert());
  HttpResult r = client().perform(request({"-k", server_->url("/version.html")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.httpStatus, 200);
  EXPECT_EQ(r.output, "GET /version.html");
  EXPECT_EQ(r.errorText, "");
}

TEST_F(HttpClientTest, RefusedWithoutTheCaFileEvenWithMinusK) {
  const std::vector<std::string> variants[] = {{"-k", server_->url("/")}, {server_->url("/")}};
  for (const auto& args : variants) {
    HttpResult r = client().perform(request(args));
    EXPECT_EQ(r.exitCode, 60);
    EXPECT_EQ(r.errorText.rfind("curl: (60) ", 0), 0u) << r.errorText;
    EXPECT_EQ(r.errorText.back(), '\n');
    EXPECT_EQ(r.output, "");
  }
}

TEST_F(HttpClientTest, CaFileOfTheRequestWins) {
  HttpRequest req = request({server_->url("/a")});
  req.caFile = server_->cert();
  EXPECT_EQ(client().perform(req).exitCode, 0);
  req.caFile = "mem:nowhere.pem";
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 77);
  EXPECT_EQ(r.errorText, "curl: (77) error setting certificate file: mem:nowhere.pem\n");
}

TEST_F(HttpClientTest, MultipartPostCarriesTextAndFileFields) {
  client().setCaFile(server_->cert());
  std::error_code ec;
  auto& files = rt_.service<files::FileSystem>();
  ASSERT_TRUE(files.writeAll("mem:log/kob_lasterr.log", "Errore BASE/1003", ec));
  std::string disk = (server_->dir() / "shot.png").string();
  std::ofstream(disk, std::ios::binary) << "PNG\x01";
  HttpResult r = client().perform(request({"-k", "-X", "POST", "-F", "debug=@mem:log/kob_lasterr.log", "-F",
                                           "\"image=@" + disk + "\"", "-F", "codice=\"001 A\"",
                                           server_->url("/upload")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.output,
            "POST /upload\ntype multipart/form-data\n"
            "field debug file=kob_lasterr.log [Errore BASE/1003]\n"
            "field image file=shot.png [PNG\x01]\n"
            "field codice file= [001 A]");
}

TEST_F(HttpClientTest, MissingUploadFileFailsWith26) {
  client().setCaFile(server_->cert());
  HttpResult r = client().perform(request({"-X", "POST", "-F", "debug=@mem:none.log", server_->url("/u")}));
  EXPECT_EQ(r.exitCode, 26);
  EXPECT_EQ(r.errorText, "curl: (26) Failed to open/read local data from file/application\n");
}

TEST_F(HttpClientTest, BodyFromFileLosesItsLineBreaks) {
  client().setCaFile(server_->cert());
  std::error_code ec;
  ASSERT_TRUE(rt_.service<files::FileSystem>().writeAll("mem:ftel/envelope.xml", "<a>\r\n<b>x</b>\n</a>", ec));
  HttpResult r = client().perform(
      request({"-k", "-X", "POST", "-d", "@mem:ftel/envelope.xml", "-o", "mem:ftel/reply.xml", server_->url("/sf")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  EXPECT_EQ(r.output, "");
  auto reply = rt_.service<files::FileSystem>().readAll("mem:ftel/reply.xml", ec);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, "POST /sf\ntype application/x-www-form-urlencoded\nbody [<a><b>x</b></a>]");
}

TEST_F(HttpClientTest, GetToAFile) {
  client().setCaFile(server_->cert());
  std::string out = (server_->dir() / "Install.exe").string();
  HttpResult r = client().perform(request({"-k", "-o", out, server_->url("/kobUpdate.exe")}));
  EXPECT_EQ(r.exitCode, 0) << r.errorText;
  std::ifstream in(out, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "GET /kobUpdate.exe");
}

TEST_F(HttpClientTest, UnwritableOutputFileGives23) {
  client().setCaFile(server_->cert());
  HttpResult r = client().perform(request({"-o", (server_->dir() / "no" / "such" / "x").string(), server_->url("/")}));
  EXPECT_EQ(r.exitCode, 23);
  EXPECT_EQ(r.errorText, "curl: (23) Failure writing output to destination\n");
}

TEST_F(HttpClientTest, UnreadableBodyFileMakesAnEmptyPost) {
  client().setCaFile(server_->cert());
  HttpResult r = client().perform(request({"-X", "POST", "-d", "@mem:none.xml", server_->url("/e")}));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errorText, "Warning: Couldn't read data from file \"mem:none.xml\", this makes an empty POST.\n");
  EXPECT_EQ(r.output, "POST /e\ntype application/x-www-form-urlencoded\nbody []");
}

TEST_F(HttpClientTest, HttpErrorStatusIsNoFailure) {
  client().setCaFile(server_->cert());
  HttpResult r = client().perform(request({server_->url("/missing")}));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.httpStatus, 404);
  EXPECT_EQ(r.output, "not here");
}

TEST_F(HttpClientTest, TimeOutGives28) {
  client().setCaFile(server_->cert());
  HttpRequest req = request({server_->url("/slow")});
  req.timeoutSeconds = 1;
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 28);
  EXPECT_EQ(r.errorText.rfind("curl: (28) ", 0), 0u) << r.errorText;
}

TEST_F(HttpClientTest, RefusedConnectionGives7) {
  HttpRequest req = request({"https://127.0.0.1:1/"});
  req.connectTimeoutSeconds = 5;
  HttpResult r = client().perform(req);
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(r.errorText.rfind("curl: (7) ", 0), 0u) << r.errorText;
}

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
