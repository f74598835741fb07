// The system printer device through the printing system's library: a job
// reaches an IPP printer (ippeveprinter on a loopback port, with a private
// message bus for its service announcements) with its name, copies, paper
// and orientation, and the document it receives is a valid PDF; without
// printers the default-printer entry names none and printing on it is an
// output error.
#include <gtest/gtest.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "graphic_fixture.h"
#include "vorlan/report/running_report.h"

// The process environment handed to each spawned program, so a variable set with setenv before a
// spawn reaches that program.
extern char** environ;

namespace kob::report::test {
namespace {

// A program started in the background and ended with the test.
class Background {
 public:
  // Builds a null-terminated argv whose pointers stay valid only while `args` lives, and sends the
  // child's stdout and stderr to /dev/null. posix_spawn does no PATH search, so args[0] must be a
  // full path.
  explicit Background(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn reports failure by its return value; pid_ is reset so started() is false and the
    // destructor signals no one.
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
  }
  // Sends SIGTERM and reaps the child with waitpid. Objects in one test are destroyed in reverse
  // order, so the printer stops before the message bus.
  ~Background() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  // Copying is deleted so that two objects can never signal and wait for the same pid.
  Background(const Background&) = delete;
  Background& operator=(const Background&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Binding to port 0 (the zeroed sin_port) lets the kernel pick a free loopback port, which
// getsockname reads back. The socket is then closed, so the last test can use the port knowing
// nothing listens on it.
int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// Polls with a fresh socket each time, 50 ms apart, until a connect succeeds or the limit passes.
// With 10 seconds that is at most about 200 tries.
bool waitForPort(int port, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The jobs the printer knows, as "name|copies|media|orientation" lines.
std::string printerJobs(const std::string& uri) {
  http_t* http = httpConnect2("localhost", std::stoi(uri.substr(uri.rfind(':') + 1)), nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
  // This text contains no "job-name", so the caller's polling loop keeps trying.
  if (!http) return "nessuna connessione";
  // which-jobs "all" also lists completed jobs, so a job the printer has already finished is still
  // found.
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(http, request, "/ipp/print");
  std::string out;
  // Attributes without a name separate one job's group from the next, so each job ends up on its
  // own line.
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    if (!ippGetName(a)) {
      out += "\n";
      continue;
    }
    const std::string name = ippGetName(a);
    // Only these four attributes are kept. The strings are printed as text and the integers as
    // numbers, so a landscape request reads "orientation-requested=4;".
    if (name == "job-name" || name == "media") out += name + "=" + ippGetString(a, 0, nullptr) + ";";
    if (name == "copies" || name == "orientation-requested") out += name + "=" + std::to_string(ippGetInteger(a, 0)) + ";";
  }
  ippDelete(response);
  httpClose(http);
  return out;
}

TEST_F(GraphicTest, AJobReachesTheIppPrinterWithItsOptions) {
  KOB_REQUIRE_TOOL("/usr/sbin/ippeveprinter");
  KOB_REQUIRE_TOOL("/usr/bin/dbus-daemon");
  const fs::path spool = dir / "spool";
  fs::create_directories(spool);
  const std::string bus = "unix:path=" + (dir / "bus").string();
  Background dbus({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + bus});
  ASSERT_TRUE(dbus.started());
  // Waits up to 100 × 20 ms for the daemon to create its socket file, because the spawn returns
  // before the daemon is listening.
  for (int i = 0; i < 100 && !fs::exists(dir / "bus"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // This is set after the bus has started and before the printer is spawned, so only the printer
  // inherits it and uses the private bus.
  setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), 1);
  const int port = freePort();
  // The spool directory given here is where the test later searches for the PDF the printer
  // received.
  Background printer({"/usr/sbin/ippeveprinter", "-p", std::to_string(port), "-n", "localhost", "-d", spool.string(),
                      "-k", "-f", "application/pdf", "-r", "off", "Prova KOB"});
  ASSERT_TRUE(printer.started());
  ASSERT_TRUE(waitForPort(port, std::chrono::seconds(10)));
  const std::string uri = "ipp://localhost:" + std::to_string(port) + "/ipp/print";

  // Paper "A4", orient "L" and copies 2 are expected back as media iso_a4_210x297mm,
  // orientation-requested 4 and copies=2.
  useLayouts({{"stampa", "page 66 132 3\npaper \"A4\"\norient \"L\"\ncopies 2\nskipper \".f.\"\n"
                         "reportheader 1 a\n  text 0 0 \"REGISTRO IVA\"\nend\n"}});
  // The job name checked below is the last part of this output path, "registro".
  ASSERT_EQ(print("stampa", uri, (dir / "registro").string()), kDone);
  EXPECT_TRUE(opened.empty());

  std::string jobs;
  // The job reaches the printer asynchronously, so the list is read up to 100 times, 50 ms apart,
  // until a job name shows up.
  for (int i = 0; i < 100 && jobs.find("job-name") == std::string::npos; ++i) {
    jobs = printerJobs(uri);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(jobs.find("job-name=registro;"), std::string::npos) << jobs;
  EXPECT_NE(jobs.find("copies=2;"), std::string::npos) << jobs;
  EXPECT_NE(jobs.find("media=iso_a4_210x297mm;"), std::string::npos) << jobs;
  EXPECT_NE(jobs.find("orientation-requested=4;"), std::string::npos) << jobs;
  size_t documents = 0;
  // Counts every .pdf under the spool, however deep. Each one must pass the qpdf check and contain
  // the header text.
  for (const auto& entry : fs::recursive_directory_iterator(spool)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".pdf") continue;
    ++documents;
    EXPECT_EQ(qpdfProblems(entry.path()), "");
    EXPECT_NE(pdfText(entry.path()).find("REGISTRO IVA"), std::string::npos);
  }
  EXPECT_EQ(documents, 1u) << "one job, one document";
}

TEST_F(GraphicTest, WithoutPrintersTheDefaultPrinterIsAnOutputError) {
  useLayouts({{"stampa", "page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"X\"\nend\n"}});
  // The keystrokes are queued before print so that the prompts shown while it runs get answered.
  backend->key(key::kDown), backend->key(key::kDown), backend->key(key::kDown), backend->key(key::kEnter);
  backend->pause(1000);
  backend->key(key::kEnter);
  // "*" asks for the default printer. With none set, print returns kNoDevice and no report is left
  // running.
  EXPECT_EQ(print("stampa", "*", ""), kNoDevice);
  EXPECT_TRUE(backend->showed("Stampa su predefinita (nessuna stampante impostata)"));
  EXPECT_TRUE(backend->showed("Stampante non pronta o"));
  EXPECT_TRUE(backend->showed("Nessuna stampante predefinita"));
  EXPECT_EQ(rt.service<RunningReport>().get(), nullptr);
}

TEST_F(GraphicTest, APrinterThatDoesNotAnswerIsAnOutputError) {
  useLayouts({{"stampa", "page 66 80 0\nskipper \".f.\"\nreportheader 1 a\n  text 0 0 \"X\"\nend\n"}});
  backend->pause(1000);
  backend->key(key::kEnter);
  // Nothing listens on this port, so the connection is refused and print reports an output error.
  const std::string uri = "ipp://127.0.0.1:" + std::to_string(freePort()) + "/ipp/print";
  EXPECT_EQ(print("stampa", uri, (dir / "x").string()), kNoDevice);
  EXPECT_TRUE(backend->showed("ERRORE DI OUTPUT"));
  EXPECT_TRUE(backend->showed("non risponde"));
}

}  // namespace
}  // namespace kob::report::test
