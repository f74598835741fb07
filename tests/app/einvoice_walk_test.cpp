// A walk through "Movimenti" > "Prima Nota" in a real terminal for a sales
// invoice saved with its e-invoice (F9), its data form confirmed as
// proposed: the demo data root, the program under tmux (128 x 40), the
// company 001 of this year, the administrator's login; the invoice's
// e-invoice file appears in the company's e-invoice folder and validates
// with xmllint against the official schema, and its page for the browser is
// written beside it; without a desktop a box says where they are. Skipped only when tmux or the schema is missing (a
// failure when CI=true). Every wait is bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app_fixture.h"
#include "platform/core/date.h"
#include "process_runner.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

const std::string kSchemas = KOB_SHARED_DIR "/schemas";

class EinvoiceWalk : public testing::DemoWalkTest {};

TEST_F(EinvoiceWalk, ASaleSavedWithItsEinvoiceLeavesAValidFileInTheRegisterFolder) {
  KOB_REQUIRE_OUTSIDE(fs::exists(kSchemas + "/catalog.xml"), "schema missing");
  const std::string demo = kob::testing::demoToolOutput(year_);
  EXPECT_NE(demo.find("4 fatture elettroniche generate"), std::string::npos) << demo;

  TmuxSession session(tmux_, "kobfel" + std::to_string(::getpid()));
  ASSERT_TRUE(session.start({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "/bin/sh", wrapper(), program(),
                             "/D:" + root()},
                            128, 40, environment()));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  session.type("mp");
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  session.type("V");
  session.keys({"Enter", "Enter"});
  session.type("1505" + year_);  // after the demo's last sale, of 20 April
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Cliente :", kScreenWait, &screen)) << screen;
  session.type("000001");
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("ROSSI FORNITURE", kScreenWait, &screen)) << screen;
  session.type("VENDITA CON FATTURA ELETTRONICA");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Imponibile", kScreenWait, &screen)) << screen;
  session.type("G500101");
  session.keys({"Enter"});
  session.type("22");
  session.keys({"Enter"});
  session.type("1000");
  session.keys({"Enter", "Enter"});
  ASSERT_TRUE(session.waitFor("1.000,00", kScreenWait, &screen)) << screen;
  session.keys({"F9"});  // saved with its e-invoice
  ASSERT_TRUE(session.waitFor("Dati fattura elettronica", kScreenWait, &screen)) << screen;
  ASSERT_TRUE(session.waitFor("Protocollo di invio   : 00005", kScreenWait, &screen)) << screen;
  session.keys({"F10"});  // the e-invoice data form confirmed as proposed
  // Without a graphic desktop the viewer says where the file and its page
  // are, in an information box: no "ERRORE" box.
  ASSERT_EQ(session.waitForAny({"Nessun desktop grafico", "ERRORE"}, kScreenWait, &screen), 0) << screen;
  EXPECT_NE(screen.find("IT01234567897_00005.xml"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("ERRORE"), std::string::npos) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Imponibile") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;

  // The demo's four sales hold 00001-00004; this one is 00005.
  const fs::path file = fs::path(root()) / "ftel" / "001" / "IT01234567897_00005.xml";
  ASSERT_TRUE(fs::exists(file)) << screen;
  auto r = runProcess({kob::testing::findInPath("xmllint"), "--nonet", "--noout", "--schema",
                  kSchemas + "/fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd", file.string()},
                 {"XML_CATALOG_FILES=" + kSchemas + "/catalog.xml"}, dir_.str() + "/xmllint.txt", 60);
  EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "xmllint.txt");
  const std::string xml = readFile(file);
  EXPECT_NE(xml.find("<ImportoTotaleDocumento>1220.00</ImportoTotaleDocumento>"), std::string::npos) << xml;
  EXPECT_TRUE(fs::exists(file.string() + ".html"));
  session.keys({"Escape"});
}

}  // namespace
}  // namespace kob::app
