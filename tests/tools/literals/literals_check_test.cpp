// The check of the program's text literals (tools/literals/check_literals.py)
// on small trees of its own: a raw byte of 0x80 or more in a string or
// character literal of the program's folders fails and is named with its
// line; escapes, comments, raw strings without such bytes and the folders of
// tools and tests pass; and the program's own sources pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/script_check.h"

namespace kob::testing {
namespace {

namespace fs = std::filesystem;
using Files = ScriptCheck::Files;

const std::string kCheck = KOB_SOURCE_DIR "/tools/literals/check_literals.py";

class LiteralsCheck : public ScriptCheck {
 protected:
  LiteralsCheck() : ScriptCheck(kCheck, "kob_literals_") {}
};

TEST_F(LiteralsCheck, PassesOnEscapesCommentsAndTheToolsFolders) {
  write({{"vorlan/data/writer.cpp",
          "// Il record \xC3\xA8 cancellato (a comment may say it so)\n"
          "/* anche qui: gi\xC3\xA0 */\n"
          "const char* a = \"non \\xE8 aperto\";\n"
          "const char* b = R\"(testo \\xE0)\";\n"
          "int n = 1'000'000; char c = '\\xE0';\n"},
         {"tools/rescomp/source.cpp", "const char* m = \"testo pi\xC3\xB9 lungo\";\n"},
         {"tests/vorlan/screen_test.cpp", "EXPECT_TRUE(saw(\"gi\xC3\xA0\"));\n"}});
  int status = -1;
  const std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
}

TEST_F(LiteralsCheck, FailsOnARawByteInAProgramLiteral) {
  write({{"vorlan/data/writer.cpp", "// ok\nconst char* a = \"non \xC3\xA8 aperto\";\n"},
         {"books/ledgers/ledger.h", "/* x */\nconst char c = '\xE0';\nconst char* r = R\"x(gi\xE0)x\";\n"},
         {"app/ok.cpp", "const char* fine = \"\\xE8\";\n"}});
  int status = -1;
  const std::string out = check(dir_.string(), status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("vorlan/data/writer.cpp:2:"), std::string::npos) << out;
  EXPECT_NE(out.find("books/ledgers/ledger.h:2:"), std::string::npos) << out;
  EXPECT_NE(out.find("books/ledgers/ledger.h:3:"), std::string::npos) << out;
  EXPECT_EQ(out.find("app/ok.cpp"), std::string::npos) << out;
}

TEST_F(LiteralsCheck, PassesOnTheProgramsOwnSources) {
  int status = -1;
  const std::string out = check(KOB_SOURCE_DIR, status);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace kob::testing
