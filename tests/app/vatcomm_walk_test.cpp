// A walk to "Movimenti" > "IVA" > "Corrispettivi" > "Da XML" in a real
// terminal on the demo data: the month, the receipts customer and the sales
// account typed into the form, a zip of two daily closures of June typed
// into the file chooser, the report of the import read, and the checker of
// the books run on the company afterwards. Every wait is bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "tests/app/demo_login.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using testing::runProcess;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

class VatCommWalk : public testing::DemoWalkTest {
 protected:
  // Two closures of 8 June of a register of the demo company (VAT number
  // 01234567897), zipped by python's zipfile.
  std::string closuresZip() {
    const std::string zip = root() + "/giugno.zip";
    auto closure = [this](const std::string& time, const std::string& progressive) {
      return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DatiCorrispettivi><Trasmissione><Progressivo>" + progressive +
             "</Progressivo><Dispositivo><IdDispositivo>96SRT009999</IdDispositivo></Dispositivo><PIVAEsercente>"
             "01234567897</PIVAEsercente></Trasmissione><DataOraRilevazione>" + year_ + "-06-08T" + time +
             "</DataOraRilevazione><DatiRT><Riepilogo><IVA><AliquotaIVA>22.00</AliquotaIVA><Imposta>22.00</Imposta>"
             "</IVA><Ammontare>100.00</Ammontare></Riepilogo></DatiRT></DatiCorrispettivi>";
    };
    std::ofstream(dir_.path() / "a.xml") << closure("12:00:00", "301");
    std::ofstream(dir_.path() / "b.xml") << closure("20:00:00", "302");
    auto r = runProcess({"/usr/bin/python3", "-c",
                         "import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "  z.write(sys.argv[2], 'a.xml')\n  z.write(sys.argv[3], 'b.xml')\n",
                         zip, (dir_.path() / "a.xml").string(), (dir_.path() / "b.xml").string()},
                        {}, dir_.str() + "/zip.txt", 60);
    EXPECT_EQ(r.exitCode, 0) << readFile(dir_.path() / "zip.txt");
    return zip;
  }
};

TEST_F(VatCommWalk, ClosuresOfJuneImportedFromAZip) {
  const std::string zip = closuresZip();
  TmuxSession session(tmux_, "kobcorri" + std::to_string(::getpid()));
  ASSERT_TRUE(start(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  session.type("m");
  ASSERT_TRUE(session.waitFor("IVA", kScreenWait, &screen)) << screen;
  session.type("i");
  ASSERT_TRUE(session.waitFor("Cerca aliquota", kScreenWait, &screen)) << screen;
  session.keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(session.waitFor("Da XML", kScreenWait, &screen)) << screen;
  session.keys({"Down", "Enter"});
  ASSERT_TRUE(session.waitFor("Importazione corrispettivi da XML", kScreenWait, &screen)) << screen;
  session.type("06");
  session.keys({"Enter", "Enter"});
  session.type("000001");
  session.keys({"Enter"});
  session.type("500104");
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("Seleziona file corrispettivi del mese", kScreenWait, &screen)) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Percorso del file", kScreenWait, &screen)) << screen;
  session.type(zip);
  session.keys({"F10"});
  ASSERT_TRUE(session.waitFor("ELABORAZIONE TERMINATA", kScreenWait, &screen)) << screen;
  EXPECT_NE(screen.find("2 file di trasmissione processati"), std::string::npos) << screen;
  session.keys({"Enter"});
  ASSERT_TRUE(session.waitFor("Importazione corrispettivi da XML", kScreenWait, &screen)) << screen;
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil(
      [](const std::string& s) { return s.find("Importazione corrispettivi da XML") == std::string::npos; },
      kScreenWait, &screen))
      << screen;
  session.keys({"Escape", "Escape", "Escape"});
  session.type("e");  // "Esci"
  EXPECT_EQ(exitCode(kScreenWait), 0) << session.screen();

  expectSoundBooks();
}

}  // namespace
}  // namespace kob::app
