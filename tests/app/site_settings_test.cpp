// The installation's settings file: its lines, and its reading at start from
// beside the executable.
#include <gtest/gtest.h>

#include <fstream>

#include "app/main_program.h"
#include "app/site_settings.h"
#include "app_fixture.h"
#include "process_runner.h"
#include "vorlan/users/admin_password.h"
#include "vorlan/users/backup_password.h"
#include "vorlan/users/password_seal.h"

namespace kob::app {
namespace {

// Eight lines go in and five settings come out: the "#" line, the line with no "=" and the line
// with an empty name are dropped, while "VUOTO=" counts, with empty text. Names are upper-cased
// ("adminpwd" becomes "ADMINPWD"). Names and values lose surrounding blanks and the "\r" of CRLF
// endings. ".t." and ".F." become logical values in either case.
TEST(SiteSettings, LinesBecomeSettings) {
  Runtime rt;
  const int set = SiteSettings::apply(rt,
                                      "# installazione\r\n"
                                      "  adminpwd = Segreta 1 \r\n"
                                      "DIAGURL=https://127.0.0.1/x=y\n"
                                      "SERVICECODE=.t.\n"
                                      "BUILTINUSER = .F.\n"
                                      "senza uguale\n"
                                      " = senza nome\n"
                                      "VUOTO=");
  EXPECT_EQ(set, 5);
  auto& s = rt.settings().others;
  EXPECT_EQ(s["ADMINPWD"].asText(), "Segreta 1");
  EXPECT_EQ(s["DIAGURL"].asText(), "https://127.0.0.1/x=y");  // only the first "=" splits
  EXPECT_TRUE(s["SERVICECODE"].isLogical() && s["SERVICECODE"].asLogical());
  EXPECT_TRUE(s["BUILTINUSER"].isLogical() && !s["BUILTINUSER"].asLogical());
  EXPECT_EQ(s["VUOTO"].asText(), "");
  // A line without "=" adds no key under any spelling, not even the whole line upper-cased.
  EXPECT_EQ(s.count("SENZA UGUALE"), 0u);
}

// The settings file is the executable's name plus ".cfg" in the executable's folder. An existing
// file is read at start, not replaced by the defaults, so its single PWDKEY line reaches the
// settings.
TEST(SiteSettings, FileBesideTheExecutableIsReadAtStart) {
  testing::TempDir dir;
  testing::fs::create_directories(dir.path() / "bin");
  std::ofstream(dir.path() / "bin" / "kob.cfg") << "PWDKEY=chiave di prova\n";
  testing::AppRuntime app(dir.str() + "/bin/kob",
                          {"/D:" + dir.str() + "/dati", "/O:" + dir.str() + "/out", "/L:" + dir.str() + "/log"});
  EXPECT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  EXPECT_EQ(app.rt().settings().others["PWDKEY"].asText(), "chiave di prova");
  Runtime none;
  // A missing file is not an error: nothing is set and the count is 0.
  EXPECT_EQ(SiteSettings::load(none, dir.str() + "/manca.cfg"), 0);
}

}  // namespace
}  // namespace kob::app

namespace kob::app {
namespace {

namespace fs = std::filesystem;

// The first start leaves the settings file with its defaults, readable by
// its owner and group only; a file others may write is reported.
TEST(SiteSettings, FirstStartCreatesTheFileWithItsDefaults) {
  testing::TempDir dir;
  fs::create_directories(dir.path() / "bin");
  const fs::path cfg = dir.path() / "bin" / "kob.cfg";
  testing::AppRuntime app(dir.str() + "/bin/kob",
                          {"/D:" + dir.str() + "/dati", "/O:" + dir.str() + "/out", "/L:" + dir.str() + "/log"});
  EXPECT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  ASSERT_TRUE(fs::exists(cfg));
  // Masking with perms::all compares only the mode bits. The expected mode is 0640: owner read and
  // write, group read, nothing for others.
  EXPECT_EQ(fs::status(cfg).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(testing::readFile(cfg), SiteSettings::kDefaultText);
  Runtime rt;
  // The default text holds at least six settings, among them the install key and the backup
  // password name, which is still its default.
  EXPECT_GE(SiteSettings::apply(rt, SiteSettings::kDefaultText), 6);
  EXPECT_EQ(rt.settings().others["PWDKEY"].asText(), "KOB-INSTALL-KEY");
  ASSERT_EQ(rt.settings().others.count(users::kBackupPasswordSetting), 1u) << "the file names the backup password";
  EXPECT_TRUE(users::backupPasswordIsDefault(rt));
  // createDefault refuses to overwrite, returning false, so a second start keeps any edits.
  EXPECT_FALSE(SiteSettings::createDefault(cfg.string())) << "an existing file is left alone";
  EXPECT_FALSE(SiteSettings::writableByOthers(cfg.string()));
  // Group write alone is enough for writableByOthers, and the warning suggests "chmod go-w" to
  // remove it.
  fs::permissions(cfg, fs::perms::group_write, fs::perm_options::add);
  EXPECT_TRUE(SiteSettings::writableByOthers(cfg.string()));
  EXPECT_NE(SiteSettings::writableWarning(cfg.string()).find("chmod go-w"), std::string::npos);
}

// "kob --password-admin" run as a program: the two lines typed become the
// seal of ADMINPWD under the file's key; other lines and the mode stay.
TEST(SiteSettings, PasswordToolWritesOnlyTheSeal) {
  testing::TempDir dir;
  const fs::path program = dir.path() / "bin" / "kob";
  testing::placeProgram(KOB_BINARY_DIR "/app/kob", program);
  const fs::path cfg = dir.path() / "bin" / "kob.cfg";
  std::ofstream(cfg) << "# mia nota\nPWDKEY=chiave-mia\nADMINPWD=INCHIARO\nDIAGURL=\n";
  fs::permissions(cfg, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The first run types matching lines and exits 0. The second types two different lines, exits 1
  // and leaves the seal of the first run in place.
  for (const auto& [typed, expected] : {std::pair{"nuova1\nnuova1\n", 0}, std::pair{"uno\ndue\n", 1}}) {
    const fs::path input = dir.path() / "input.txt";
    std::ofstream(input) << typed;
    const std::string out = (dir.path() / "out.txt").string();
    auto r = testing::runProcessWithInput({program.string(), "--password-admin"}, input.string(), out, 120);
    EXPECT_EQ(r.exitCode, expected) << testing::readFile(out);
  }
  const std::string text = testing::readFile(cfg);
  // The seal is made from the upper-cased password "NUOVA1" under the file's own PWDKEY. The
  // comment line, the other lines and their order are kept byte for byte.
  EXPECT_EQ(text, "# mia nota\nPWDKEY=chiave-mia\nADMINPWD=" + users::adminSettingValue("chiave-mia", "NUOVA1") +
                      "\nDIAGURL=\n");
  EXPECT_EQ(text.find("nuova1"), std::string::npos);
  EXPECT_EQ(fs::status(cfg).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Runtime rt;
  SiteSettings::apply(rt, text);
  // Reading the rewritten file back gives a seal equal to sealing "NUOVA1" for user "999", which
  // is the administrator's code.
  EXPECT_EQ(users::adminSeal(rt), users::sealPassword(rt, "999", "NUOVA1"));
}

}  // namespace
}  // namespace kob::app
