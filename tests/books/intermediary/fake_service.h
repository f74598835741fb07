// The fake intermediary for a suite of tests: tests/books/intermediary/
// fake_intermediary.py over HTTPS on 127.0.0.1, started once for the suite,
// its throwaway certificate trusted through SFCAFILE. FakeServiceOver<Base>
// adds it to a fixture: the service's account (A058/A059, a password of the
// test's) written by the fixture's own writer of the code table, the site
// settings pointing at the fake, and the openssl command that decrypts what
// the fake received with the account's key.
#pragma once

#include <fstream>
#include <functional>
#include <string>

#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "tests/support/https_test_server.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::intermediary::test {

inline constexpr const char* kKey = "C0FFEE0123456789ABCDEF0123456789C0FFEE0123456789ABCDEF0123456789";
inline constexpr const char* kIv = "A1B2C3D4E5F60718293A4B5C6D7E8F90";

// Writes one record "A" of the code table: code, description, filler.
using SettingWriter = std::function<void(const std::string&, const std::string&, const std::string&)>;

inline constexpr char kFakeIntermediary[] = KOB_SOURCE_DIR "/tests/books/intermediary/fake_intermediary.py";

template <class Base>
class FakeServiceOver : public kob::testing::HttpsSuiteOver<Base, kFakeIntermediary> {
 protected:

  // The account of user UTENTE1 with `password` and the key and IV above,
  // the site settings pointing at the fake.
  static void useFake(Runtime& rt, const std::string& password, const SettingWriter& setting) {
    setting("058", padRight("000123", 6) + padRight("UTENTE1", 8) + padRight(password, 16), kIv);
    setting("059", std::string(kKey).substr(0, 30), std::string(kKey).substr(30));
    rt.settings().others["SFURL"] = Value::text(FakeServiceOver::server().url("/ws_Api.php"));
    rt.settings().others["SFCAFILE"] = Value::text(FakeServiceOver::server().cert());
  }

  // The plain text of a request encrypted with the account's key, by the
  // openssl command (`scratch`: a file it may write); `code` its exit code.
  static std::string opensslDecrypted(const std::string& cipher, const std::string& scratch, int& code) {
    std::ofstream(scratch, std::ios::binary) << cipher << "\n";
    return kob::testing::runProgram({kob::testing::findInPath("openssl"), "enc", "-aes-256-cbc", "-d", "-a", "-A",
                                     "-nosalt", "-in", scratch, "-K", kKey, "-iv", kIv},
                                    code);
  }

};

}  // namespace kob::intermediary::test
