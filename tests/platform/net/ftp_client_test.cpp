// The FTP client against a local FTP server (python3-pyftpdlib) on 127.0.0.1.
#include "platform/net/ftp_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ftp_test_server.h"
#include "tests/support/outside_tools.h"

namespace kob::net {
namespace {

namespace fs = std::filesystem;
using kob::testing::FtpServer;

// server_ is started with the same user and password, so the clients' credentials must agree with
// it.
constexpr const char* kUser = "backup@firm";
constexpr const char* kPassword = "p@ss:w/rd%";

// Reads a whole file in binary; a file that cannot be opened reads as "".
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// SetUp skips the test when python3-pyftpdlib is missing and then starts the server. The local
// folder is named after the process id so that concurrent runs keep apart. TearDown removes the
// local folder.
class FtpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KOB_REQUIRE_OUTSIDE(!FtpServer::python().empty(), "python3-pyftpdlib is not installed");
    ASSERT_TRUE(server_.start()) << "the local FTP server did not start";
    local_ = fs::temp_directory_path() / ("kob_ftpc_" + std::to_string(getpid()));
    // Clears anything left by an earlier run that had the same process id.
    fs::remove_all(local_);
    fs::create_directories(local_);
    log_ = (local_ / "FTPu.log").string();
  }
  void TearDown() override { fs::remove_all(local_); }

  // Builds a client for the local server. A different password can be passed to test the server's
  // refusal.
  FtpClient client(const std::string& password = kPassword) {
    return FtpClient({server_.server(), kUser, password}, log_, 5000);
  }
  // Writes the bytes to local_/name and returns the path.
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(local_ / name, std::ios::binary) << bytes;
    return (local_ / name).string();
  }

  // server_ is constructed with the fixture, before SetUp starts it.
  FtpServer server_{kUser, kPassword};
  fs::path local_;
  std::string log_;
};

// Uploads 100000 bytes into a three-level folder that does not yet exist on the server. The last
// progress count must equal the full size. The log must show "PASS ****" and hold no piece of the
// password.
TEST_F(FtpClientTest, UploadCreatesANestedFolderAndKeepsThePasswordOutOfTheLog) {
  const std::string bytes(100000, 'x');
  uint64_t last = 0;
  FtpClient ftp = client();
  ASSERT_TRUE(ftp.upload(file("b.zip", bytes), "backups/2024/deep", [&](uint64_t done) { last = done; }))
      << ftp.failure().lastReply << ftp.failure().socketError;
  EXPECT_EQ(readAll(server_.root() / "backups/2024/deep/b.zip"), bytes);
  EXPECT_EQ(last, bytes.size());
  const std::string log = readAll(log_);
  EXPECT_NE(log.find("PASS ****"), std::string::npos);
  EXPECT_EQ(log.find("p@ss"), std::string::npos);
  EXPECT_EQ(log.find("w/rd"), std::string::npos);
}

// The mask matches regardless of case, so both zip files are kept and notes.txt is dropped. The
// folder sub.zip is dropped although its name matches. The listing order is not fixed, so entries
// are sorted by name before checking.
TEST_F(FtpClientTest, ListingKeepsTheMaskAndGivesNameThenSize) {
  fs::create_directories(server_.root() / "bk");
  std::ofstream(server_.root() / "bk/AZ001_2024.zip") << "12345";
  std::ofstream(server_.root() / "bk/az002_2024.ZIP") << "1";
  std::ofstream(server_.root() / "bk/notes.txt") << "x";
  fs::create_directories(server_.root() / "bk/sub.zip");
  FtpClient ftp = client();
  auto entries = ftp.list("bk", "*.zip");
  ASSERT_EQ(entries.size(), 2u);
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
  EXPECT_EQ(entries[0].name, "AZ001_2024.zip");
  EXPECT_EQ(entries[0].size, 5u);
  EXPECT_EQ(entries[1].name, "az002_2024.ZIP");
}

// The failure comes after connecting: no socket error, a 550 reply, and neither the target nor its
// ".part" file left behind. A list of the same folder is empty and failed() stays true.
TEST_F(FtpClientTest, DownloadOfAMissingFolderFailsWithTheServerReply) {
  fs::create_directories(server_.root() / "bk");
  FtpClient ftp = client();
  const std::string target = (local_ / "got.zip").string();
  EXPECT_FALSE(ftp.download("bk/missing", "a.zip", target, {}));
  EXPECT_TRUE(ftp.failure().connected);
  EXPECT_TRUE(ftp.failure().socketError.empty());
  EXPECT_EQ(ftp.failure().lastReply.substr(0, 3), "550");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_TRUE(ftp.list("bk/missing", "*").empty());
  EXPECT_TRUE(ftp.failed());
}

TEST_F(FtpClientTest, DownloadGivesTheFileBack) {
  fs::create_directories(server_.root() / "bk/2024");
  std::ofstream(server_.root() / "bk/2024/a.zip", std::ios::binary) << "zipbytes";
  FtpClient ftp = client();
  const std::string target = (local_ / "a.zip").string();
  ASSERT_TRUE(ftp.download("bk/2024", "a.zip", target, {}));
  EXPECT_EQ(readAll(target), "zipbytes");
}

// The upload fails on the wrong password, and the last reply is the server's 530.
TEST_F(FtpClientTest, AWrongPasswordIsTheServersRefusal) {
  FtpClient ftp = client("wrong");
  EXPECT_FALSE(ftp.upload(file("c.zip", "c"), "x", {}));
  EXPECT_EQ(ftp.failure().lastReply.substr(0, 3), "530");
}

// Nothing listens on port 1 of the loopback, so the failure is not connected and carries a socket
// error.
TEST_F(FtpClientTest, NoServerIsAConnectionError) {
  FtpClient ftp({"127.0.0.1:1", kUser, kPassword}, log_, 2000);
  EXPECT_TRUE(ftp.list("bk", "*").empty());
  EXPECT_FALSE(ftp.failure().connected);
  EXPECT_FALSE(ftp.failure().socketError.empty());
}

// A server text holding '/' and '@' fails before any connection. An upload folder containing ".."
// is refused as well.
TEST_F(FtpClientTest, AServerTextThatIsNoHostIsRefusedBeforeConnecting) {
  FtpClient ftp({"evil/host@x", kUser, kPassword}, log_, 2000);
  EXPECT_TRUE(ftp.list("bk", "*").empty());
  EXPECT_TRUE(ftp.failed());
  EXPECT_FALSE(ftp.failure().connected);
  FtpClient up = client();
  EXPECT_FALSE(up.upload(file("d.zip", "d"), "a/../b", {}));
}

TEST(FtpMask, Table) {
  struct Row {
    const char* mask;
    const char* name;
    bool match;
  } rows[] = {{"*.zip", "A.ZIP", true}, {"*.zip", "a.zip.txt", false}, {"AZ???_*.zip", "az001_2024.zip", true},
              {"AZ???_*.zip", "az01_2024.zip", false}, {"*", "x", true}, {"a*b*c", "aXbYc", true}};
  for (const Row& r : rows) EXPECT_EQ(maskMatches(r.mask, r.name), r.match) << r.mask << " " << r.name;
}

// The name is everything after the time, spaces included. Lines starting with 'd' are folders and
// are dropped.
TEST(FtpListing, UnixLinesGiveNameAndSizeAndSkipFolders) {
  const auto e = parseListing(
      "-rw-r--r--   1 owner    group        1234 Dec 15 10:00 my file.zip\r\n"
      "drwxr-xr-x   2 owner    group        4096 Dec 15 10:00 sub\r\n");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].name, "my file.zip");
  EXPECT_EQ(e[0].size, 1234u);
}

// A cap of 100000 refuses the 300000-byte file and leaves no target or ".part" file. A cap equal
// to the size lets the download through. The default cap, 2ull << 30, is 2147483648 bytes.
TEST_F(FtpClientTest, ADownloadPastTheCapStopsAndLeavesNothing) {
  fs::create_directories(server_.root() / "bk");
  std::ofstream(server_.root() / "bk/big.zip", std::ios::binary) << std::string(300000, 'b');
  FtpClient ftp({server_.server(), kUser, kPassword}, log_, 5000, 100000);
  const std::string target = (local_ / "big.zip").string();
  EXPECT_FALSE(ftp.download("bk", "big.zip", target, {}));
  EXPECT_NE(ftp.failure().localError.find("supera il limite"), std::string::npos) << ftp.failure().localError;
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target + ".part"));
  FtpClient roomy({server_.server(), kUser, kPassword}, log_, 5000, 300000);
  EXPECT_TRUE(roomy.download("bk", "big.zip", target, {}));  // exactly the cap is taken
  EXPECT_EQ(kMaxDownloadBytes, 2ull << 30);
}

// The ".part" path is a symlink to /dev/full, where every write fails with no space left. The
// error must name the local folder, and no target may remain.
TEST_F(FtpClientTest, AFullLocalDiskIsNotTheServersFault) {
  fs::create_directories(server_.root() / "bk");
  std::ofstream(server_.root() / "bk/a.zip", std::ios::binary) << std::string(200000, 'a');
  const std::string target = (local_ / "a.zip").string();
  fs::create_symlink("/dev/full", target + ".part");  // every write: no space left
  FtpClient ftp = client();
  EXPECT_FALSE(ftp.download("bk", "a.zip", target, {}));
  EXPECT_NE(ftp.failure().localError.find("Disco pieno nella cartella " + local_.string()), std::string::npos)
      << ftp.failure().localError;
  EXPECT_FALSE(fs::exists(target));
}

// Sizes that overflow uint64, contain letters or are negative are skipped, and their whole line is
// added to skipped. 18446744073709551615, the largest uint64, is kept. A line too short to hold a
// name is dropped without being reported.
TEST(FtpListing, BadSizesAreSkippedAndNamed) {
  struct Row {
    const char* line;
    bool kept, named;
  } rows[] = {{"-rw-r--r--   1 o g        1234 Dec 15 10:00 ok.zip", true, false},
              {"-rw-r--r--   1 o g 99999999999999999999999 Dec 15 10:00 huge.zip", false, true},
              {"-rw-r--r--   1 o g        12a4 Dec 15 10:00 letters.zip", false, true},
              {"-rw-r--r--   1 o g          -5 Dec 15 10:00 negative.zip", false, true},
              {"-rw-r--r--   1 o g", false, false},
              {"-rw-r--r--   1 o g 18446744073709551615 Dec 15 10:00 max.zip", true, false}};
  for (const Row& r : rows) {
    std::vector<std::string> skipped;
    const auto e = parseListing(std::string(r.line) + "\r\n", &skipped);
    EXPECT_EQ(e.size(), r.kept ? 1u : 0u) << r.line;
    EXPECT_EQ(skipped.size(), r.named ? 1u : 0u) << r.line;
    // The guard keeps skipped[0] from being read when the count check above has already failed.
    if (r.named && !skipped.empty()) {
      EXPECT_EQ(skipped[0], r.line);
    }
  }
}

}  // namespace
}  // namespace kob::net
