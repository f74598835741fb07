// The installation's settings file: its lines, and its reading at start from
// beside the executable.
#include <gtest/gtest.h>

#include <fstream>

#include "app/main_program.h"
#include "app/site_settings.h"
#include "app_fixture.h"

namespace kob::app {
namespace {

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
  EXPECT_EQ(s.count("SENZA UGUALE"), 0u);
}

TEST(SiteSettings, FileBesideTheExecutableIsReadAtStart) {
  testing::TempDir dir;
  testing::fs::create_directories(dir.path() / "bin");
  std::ofstream(dir.path() / "bin" / "kob.cfg") << "PWDKEY=chiave di prova\n";
  testing::AppRuntime app(dir.str() + "/bin/kob",
                          {"/D:" + dir.str() + "/dati", "/O:" + dir.str() + "/out", "/L:" + dir.str() + "/log"});
  EXPECT_EQ(app.run([&](Runtime& rt) { return MainProgram::run(rt, app.start()); }), 0);
  EXPECT_EQ(app.rt().settings().others["PWDKEY"].asText(), "chiave di prova");
  Runtime none;
  EXPECT_EQ(SiteSettings::load(none, dir.str() + "/manca.cfg"), 0);
}

}  // namespace
}  // namespace kob::app
