// The FTP functions as the backup screens call them, against a local FTP
// server (python3-pyftpdlib) on 127.0.0.1; the gauge, the error text and the
// hardware address.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console/keys.h"
#include "tests/support/ftp_test_server.h"
#include "tests/support/outside_tools.h"
#include "tests/vorlan/users/users_fixture.h"
#include "vorlan/users/file_transfer.h"
#include "vorlan/users/mac_address.h"
#include "vorlan/users/program_update.h"

namespace kob::users::test {
namespace {

namespace fs = std::filesystem;
using kob::testing::FtpServer;

constexpr const char* kUser = "kob";
// The password holds characters that are special in URLs and logins, so the test shows they reach
// the server intact and never reach the logs.
constexpr const char* kPassword = "p@ss:w/rd%";

// The percent is right-aligned three wide. Done beyond the total stops at 100, and a total of 0
// gives 0 instead of dividing: 100 of 200 gives " 50 %".
TEST(FtpGauge, PercentThreeWideAndNeverDividedByZero) {
  EXPECT_EQ(gaugeText(0, 200), "  0 %");
  EXPECT_EQ(gaugeText(100, 200), " 50 %");
  EXPECT_EQ(gaugeText(200, 200), "100 %");
  EXPECT_EQ(gaugeText(300, 200), "100 %");
  EXPECT_EQ(gaugeText(50, 0), "  0 %");
}

// An uninitialised connection, a server reply (first flag true) and a connection error (third
// string) each get their own second line.
TEST(FtpErrorText, ThreeKinds) {
  EXPECT_EQ(ftpErrorText("srv", {false, "", ""}), "Impossibile connettersi al server FTP srv\nConnessione non inizializzata");
  EXPECT_EQ(ftpErrorText("srv", {true, "550 No such file", ""}),
            "Impossibile connettersi al server FTP srv\nRisposta del server: 550 No such file");
  EXPECT_EQ(ftpErrorText("srv", {false, "", "Connection refused"}),
            "Impossibile connettersi al server FTP srv\nErrore di connessione: Connection refused");
}

// lo is up but a loopback and down is not up, so eth is chosen and printed as upper-case hex. With
// no match a fixed address is returned.
TEST(MacAddress, FirstUpInterfaceThatIsNotTheLoopback) {
  NetInterface lo{true, true, {0, 0, 0, 0, 0, 0}};
  NetInterface down{false, false, {1, 1, 1, 1, 1, 1}};
  NetInterface eth{true, false, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe}};
  EXPECT_EQ(macAddressOf({lo, down, eth}), "001A2B3C4DFE");
  EXPECT_EQ(macAddressOf({lo, down}), "010203040506");
  EXPECT_EQ(macAddressOf({}), "010203040506");
}

class FileTransferTest : public UsersTest {
 protected:
  void SetUp() override {
    // Without pyftpdlib the test is skipped rather than failed.
    KOB_REQUIRE_OUTSIDE(!FtpServer::python().empty(), "python3-pyftpdlib is not installed");
    ASSERT_TRUE(server_.start()) << "the local FTP server did not start";
    // This registers the FTP functions that ok and call reach by name.
    registerUpdateFunctions(rt);
  }
  std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The server is started with the same user and password the calls pass.
  FtpServer server_{kUser, kPassword};
};

TEST_F(FileTransferTest, UploadListAndDownloadByName) {
  std::ofstream(file("AZ001_2024.zip"), std::ios::binary) << std::string(5000, 'z');
  ASSERT_TRUE(ok("FTPUPLOAD", {Value::text(file("AZ001_2024.zip")), Value::text(server_.server()), Value::text("kob/bk"),
                               Value::text(kUser), Value::text(kPassword), Value::number(5000)}));
  EXPECT_EQ(readAll(server_.root() / "kob/bk/AZ001_2024.zip"), std::string(5000, 'z'));
  Value list = call("FTPGETDIR", {Value::text(server_.server()), Value::text("kob/bk"), Value::text(kUser),
                                  Value::text(kPassword), Value::text("az*.ZIP")});
  ASSERT_TRUE(list.isArray());
  ASSERT_EQ(list.asArray()->items.size(), 1u);
  // Removing the local copy makes the download's content check prove the file really came from the
  // server.
  fs::remove(file("AZ001_2024.zip"));
  ASSERT_TRUE(ok("FTPDOWNLOAD", {Value::text(server_.server()), Value::text("kob/bk"), Value::text(kUser),
                                 Value::text(kPassword), Value::text(file("AZ001_2024.zip")), Value::number(0),
                                 Value::text("AZ001_2024.zip")}));
  EXPECT_EQ(readAll(file("AZ001_2024.zip")), std::string(5000, 'z'));
  // Upload, listing and download each write their own log. PASS shows as stars, and no fragment of
  // the password may appear.
  for (const char* log : {"FTPu.log", "FTPg.log", "FTPd.log"}) {
    const std::string text = readAll(file(log));
    EXPECT_NE(text.find("PASS ****"), std::string::npos) << log;
    EXPECT_EQ(text.find("w/rd"), std::string::npos) << log;
  }
}

TEST_F(FileTransferTest, AMissingFolderShowsTheServersReply) {
  // Enter closes the error box.
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("FTPDOWNLOAD", {Value::text(server_.server()), Value::text("kob/missing"), Value::text(kUser),
                                  Value::text(kPassword), Value::text(file("x.zip")), Value::number(10),
                                  Value::text("x.zip")}));
  EXPECT_TRUE(sawText("Impossibile connettersi al server FTP " + server_.server()));
  EXPECT_TRUE(sawText("Risposta del server: 550"));
  // A failed download leaves no local file behind.
  EXPECT_FALSE(exists("x.zip"));
}

}  // namespace
}  // namespace kob::users::test
