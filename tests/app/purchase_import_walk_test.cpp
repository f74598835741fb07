// A walk in a real terminal that imports received e-invoices into the
// purchases and finds them in the purchase e-invoice register: two invoices
// of the shared received folder (recipient and supplier made the demo company and its supplier)
// placed in the company's purchases folder, each one chosen with F7 of a new
// purchase "A" and saved; then "Servizio" > "Comunicazioni telematiche" >
// "Fatturazione elettronica" > "Fatture di acquisto" > "Registro" lists both, and F5
// turns the first into a page that the desktop opener (a script that
// records what it is given) is asked to open. Fails when the shared data
// or tmux is missing and CI=true. Every wait is bounded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "tests/app/demo_login.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/support/outside_tools.h"
#include "tests/support/tmux_session.h"

namespace kob::app {
namespace {

using testing::readFile;
using kob::testing::TmuxSession;
namespace fs = std::filesystem;

// The demo company's VAT number, which stands for the recipient of the files.
const std::string kDemoVat = "01234567897";
const std::string kFileRecipient = "80213330584";
const std::string kDemoSupplierVat = "02345678904";
const std::string kFileSupplier = "05979361218";

class PurchaseImportWalk : public testing::DemoWalkTest {
 protected:
  // A shared received file copied into the purchases folder, addressed to
  // the demo company by the demo supplier BIANCHI COSTRUZIONI SPA.
  void placeForDemo(const std::string& name) {
    std::string text = einvoice::test::received(name);
    ASSERT_FALSE(text.empty()) << einvoice::test::receivedFolder() + name;
    for (const auto& [from, to] : {std::pair{kFileRecipient, kDemoVat}, {kFileSupplier, kDemoSupplierVat}}) {
      ASSERT_NE(text.find(from), std::string::npos) << name;
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    }
    const fs::path inbox = fs::path(root()) / "ftel" / "001" / "acquisti";
    fs::create_directories(inbox);
    std::ofstream(inbox / name, std::ios::binary) << text;
  }
};

TEST_F(PurchaseImportWalk, ImportedInvoicesAreListedInThePurchaseRegisterAndF5OpensOne) {
  KOB_NEEDS_SHARED_DATA();
  placeForDemo("IT05979361218_004.xml");
  placeForDemo("IT05979361218_003.xml");
  if (HasFatalFailure()) return;

  // The opener keeps a copy of the page: the register erases its working files.
  placeRecordingOpener("cp \"$1\" '" + (dir_.path() / "page.html").string() + "'\n");
  if (HasFatalFailure()) return;

  TmuxSession session(tmux_, "kobpimp" + std::to_string(::getpid()));
  ASSERT_TRUE(startWithOpener(session));
  std::string screen;
  testing::logInToDemo(session, year_, kScreenWait);
  if (HasFatalFailure()) return;

  // Two new purchases, each filled by F7 from the first invoice still to import.
  session.type("mp");
  ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("purchase " + std::to_string(i + 1));
    session.type("A");
    session.keys({"Enter", "Enter"});
    session.type("1203" + year_);
    session.keys({"F10"});
    ASSERT_TRUE(session.waitFor("Fornit. :", kScreenWait, &screen)) << screen;
    session.keys({"F7"});
    ASSERT_TRUE(session.waitFor("Selezione fatture da acquisire", kScreenWait, &screen)) << screen;
    session.keys({"Enter"});
    ASSERT_TRUE(session.waitFor("File dei metadati non trovato", kScreenWait, &screen)) << screen;
    session.keys({"Enter"});
    session.keys({"F10"});
    ASSERT_TRUE(session.waitFor("Imponibile", kScreenWait, &screen)) << screen;
    session.keys({"F10"});
    ASSERT_TRUE(session.waitFor("Documento :", kScreenWait, &screen)) << screen;
  }
  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil([](const std::string& s) { return s.find("Documento :") == std::string::npos; },
                                kScreenWait, &screen))
      << screen;

  ASSERT_TRUE(openEinvoiceMenu(session, screen));
  ASSERT_TRUE(session.waitFor("Fatture di acquisto", kScreenWait, &screen)) << screen;
  session.keys({"Down", "Enter"});
  ASSERT_TRUE(session.waitFor("Elenco fatture carburanti", kScreenWait, &screen)) << screen;
  session.type("r");
  ASSERT_TRUE(session.waitFor("Registro fatture elettroniche di acquisto", kScreenWait, &screen)) << screen;
  // The demo holds four purchases: the two imported are the fifth and sixth.
  EXPECT_NE(screen.find("A  000005 BIANCHI COSTRUZIONI SPA"), std::string::npos) << screen;
  EXPECT_NE(screen.find("A  000006 BIANCHI COSTRUZIONI SPA"), std::string::npos) << screen;

  const std::string asked = openWithF5(session, screen);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(fs::path(asked).extension(), ".html") << asked;
  const std::string page = readFile(dir_.path() / "page.html");
  EXPECT_NE(page.find("Fattura elettronica"), std::string::npos) << page.substr(0, 400);
  EXPECT_TRUE(page.find("FT/2015/0009") != std::string::npos || page.find("FT/2015/0008") != std::string::npos)
      << page.substr(0, 400);

  session.keys({"Escape"});
  ASSERT_TRUE(session.waitUntil(
      [](const std::string& s) { return s.find("Registro fatture elettroniche di acquisto") == std::string::npos; },
      kScreenWait, &screen))
      << screen;
}

}  // namespace
}  // namespace kob::app
