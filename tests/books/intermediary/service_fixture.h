// A company folder talking to a fake intermediary: the code table with the
// account (A058/A059, a password with XML specials), the e-invoice register,
// the site settings pointing at the fake (tests/books/intermediary/
// fake_intermediary.py over HTTPS on 127.0.0.1, its throwaway certificate
// trusted through SFCAFILE), and helpers that queue the fake's replies, read
// the bodies it received, decrypt them with the openssl command and look
// for the secrets in every file the test produced.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "books/einvoice/base64.h"
#include "books/einvoice/stored_memo.h"
#include "books/intermediary/intermediary_module.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "tests/books/intermediary/fake_service.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "tests/vorlan/data/data_fixture.h"

namespace kob::intermediary::test {

inline constexpr const char* kPassword = "Se<gr&ta!";

class ServiceTest : public FakeServiceOver<data::test::DataTest> {
 protected:
  void SetUp() override {
    KOB_REQUIRE_OUTSIDE(serverStarted(), "the fake intermediary did not start (openssl and python3 are needed)");
    // The fake serves the whole suite: each test starts with no requests and no replies.
    for (const auto& e : std::filesystem::directory_iterator(server().dir())) {
      const std::string name = e.path().filename().string();
      if (name == "requests.log" || (name.rfind("reply", 0) == 0 && e.path().extension() == ".xml"))
        std::filesystem::remove(e.path());
    }
    openssl_ = kob::testing::findInPath("openssl");
    registerIntermediary(rt);
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "fel")}));
    useFake(rt, kPassword, [this](const std::string& code, const std::string& descr, const std::string& filler) {
      setting(code, descr, filler);
    });
  }

  void setting(const std::string& code, const std::string& descr, const std::string& filler) {
    dbf::WorkArea& t = *areas().find("tabe");
    ASSERT_TRUE(t.append(false));
    t.put(t.fieldPos("TIPO") - 1, txt("A"));
    t.put(t.fieldPos("CODICE") - 1, txt(code));
    t.put(t.fieldPos("DESCR") - 1, txt(descr));
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    t.commit();
    ASSERT_TRUE(t.unlock(0));
  }

  // The fake's answer to the k-th call of an operation (0: every call).
  static void reply(const std::string& operation, int k, const std::string& xml) {
    const std::string name =
        "reply_" + operation + (k > 0 ? "_" + std::to_string(k) : std::string()) + ".xml";
    std::ofstream(server().dir() / name, std::ios::binary) << xml;
  }
  static std::string okReply(const std::vector<std::vector<std::pair<std::string, std::string>>>& items) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><HSREQ><ESITO>OK</ESITO>";
    for (const auto& item : items) {
      x += "<MESSAGGIO>";
      for (const auto& [n, v] : item) x += "<" + n + ">" + v + "</" + n + ">";
      x += "</MESSAGGIO>";
    }
    return x + "</HSREQ>";
  }

  static std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The bodies the fake received, in order.
  static std::vector<std::string> bodies() {
    std::vector<std::string> out;
    std::istringstream log(readAll(server().dir() / "requests.log"));
    for (std::string line; std::getline(log, line);) {
      const size_t body = line.find("<?xml");
      out.push_back(body == std::string::npos ? line : line.substr(body));
    }
    return out;
  }
  // The encrypted request inside a body.
  static std::string encrypted(const std::string& body) {
    const size_t op = body.find("<RICHIESTA>") + 11;
    const std::string name = body.substr(op, body.find('<', op) - op);
    const size_t from = body.find("<" + name + ">") + name.size() + 2;
    return body.substr(from, body.find("</" + name + ">") - from);
  }
  // The plain request of a body, decrypted by the openssl command.
  std::string decrypted(const std::string& body) {
    const std::string in = file("cipher.txt");
    int code = -1;
    const std::string plain = opensslDecrypted(encrypted(body), in, code);
    std::filesystem::remove(in);
    EXPECT_EQ(code, 0);
    return plain;
  }
  // The plain request encrypted by the openssl command, lines joined.
  std::string opensslEncrypted(const std::string& plain) {
    const std::string in = file("plain.txt");
    std::ofstream(in, std::ios::binary) << plain;
    int code = -1;
    std::string out = kob::testing::runProgram(
        {openssl_, "enc", "-aes-256-cbc", "-e", "-a", "-nosalt", "-in", in, "-K", kKey, "-iv", kIv}, code);
    std::filesystem::remove(in);
    EXPECT_EQ(code, 0);
    std::string joined;
    for (char c : out)
      if (c != '\n') joined.push_back(c);
    return joined;
  }

  // Neither the fake's log nor any file of the company folder but the code
  // table (tab001, where the settings live) holds the password, the key or the IV.
  void expectNoSecrets() {
    std::vector<std::filesystem::path> files{server().dir() / "requests.log"};
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.is_regular_file() && e.path().stem() != "tab001") files.push_back(e.path());
    for (const auto& f : files) {
      const std::string text = readAll(f);
      for (const std::string& secret : {std::string(kPassword), std::string(kKey), lowerAscii(kKey),
                                        std::string(kIv), lowerAscii(kIv), std::string("Se&lt;gr&amp;ta!")})
        EXPECT_EQ(text.find(secret), std::string::npos) << f << " holds a secret";
    }
  }

  // Enter for the next message boxes; forgets what was shown before.
  void answer(int n = 6) {
    backend->clearScript();
    backend->snapshots.clear();
    for (int i = 0; i < n; ++i) backend->key(key::kEnter);
  }

  static std::string b64(const std::string& s) { return einvoice::Base64::encode(s); }

  std::string openssl_;
};

}  // namespace kob::intermediary::test
