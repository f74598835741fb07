// EMAILREPORT: the "mailto" form, then the mail client started with an
// argument vector; a stand-in for xdg-email on PATH records its arguments.
#include <gtest/gtest.h>

#include <cstdlib>

#include "report_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::report::test {
namespace {

// Each test shows the mail form from resources and finds, ahead of anything else on PATH, a script
// named xdg-email that records the arguments it was started with. The tests then compare those
// arguments with what the form asked for.
class MailTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    rt.service<forms::FormCatalog>().setLoader(
        [](Runtime&, std::string_view name) -> std::optional<forms::FormSpec> {
          return kob::testing::resourceForm(std::string(name));
        });
    // PATH is saved here so TearDown can put it back. An unset PATH comes back as an empty one.
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    fs::create_directories(dir / "bin");
    // printf '%s\0' writes every argument followed by a NUL byte. It writes them into "args"
    // beside the script, so arguments with newlines, quotes or spaces survive whole.
    std::ofstream(dir / "bin" / "xdg-email") << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$(dirname \"$0\")/args\"\n";
    // Without the execute bit, the PATH lookup would not run the script.
    fs::permissions(dir / "bin" / "xdg-email", fs::perms::owner_all);
    setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
  }
  // PATH is process-wide and tests change it, so it is restored before the base teardown runs.
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    ReportTest::TearDown();
  }

  // The arguments the stand-in received.
  std::vector<std::string> arguments() {
    std::vector<std::string> out;
    const std::string all = readFile(dir / "bin" / "args");
    // Each argument ends with the NUL the script wrote, so "a\0b\0" splits into {"a", "b"}. The
    // loop stops once start passes the last NUL.
    for (size_t start = 0; start < all.size();) {
      const size_t end = all.find('\0', start);
      out.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }

  // After the receiver, three Enters move on to the template field. F10 confirms the form.
  void fillForm(const std::string& receiver, const std::string& templ) {
    backend->text(receiver);
    backend->keys({key::kEnter, key::kEnter, key::kEnter});
    backend->text(templ);
    backend->key(key::kF10);
  }

  std::string oldPath;
};

TEST_F(MailTest, ATemplateGivesSubjectAndBodyPassedLiterally) {
  // The file name holds quotes and a $( ) substitution. Its stem becomes the subject, and it must
  // reach the client as plain text.
  const fs::path templ = dir / "Offerta \"speciale\" $(touch PWNED).txt";
  std::ofstream(templ) << "Buongiorno,\nin allegato la stampa; `id` $HOME";
  fillForm("mario@example.it", templ.string());
  emailReport(rt, (dir / "stampa.pdf").string());
  EXPECT_TRUE(backend->showed("INVIA EMAIL"));
  // The subject is the template's stem and the body its whole content. The receiver comes last,
  // after --attach and the report's path.
  EXPECT_EQ(arguments(), (std::vector<std::string>{"--subject", "Offerta \"speciale\" $(touch PWNED)", "--body",
                                                   "Buongiorno,\nin allegato la stampa; `id` $HOME", "--attach",
                                                   (dir / "stampa.pdf").string(), "mario@example.it"}));
  // A PWNED file in either the working folder or the test folder would mean a shell had run the
  // name.
  EXPECT_FALSE(fs::exists("PWNED"));
  EXPECT_FALSE(fs::exists(dir / "PWNED"));
}

TEST_F(MailTest, WithoutTemplateSubjectAndBodyAreTheDefaults) {
  backend->text("anna@example.it");
  backend->key(key::kEnter);
  backend->text("cc@example.it");
  backend->key(key::kF10);
  emailReport(rt, "/tmp/r.pdf");
  // --cc appears only when a copy address was typed, and it comes before --subject. With no
  // template, the subject and body are "Oggetto" and "Messaggio".
  EXPECT_EQ(arguments(), (std::vector<std::string>{"--cc", "cc@example.it", "--subject", "Oggetto", "--body",
                                                   "Messaggio", "--attach", "/tmp/r.pdf", "anna@example.it"}));
}

TEST_F(MailTest, TheTemplateKeyListsTheTextFilesOfTheDataFolder) {
  std::ofstream(dir / "saluti.txt") << "Cordiali saluti";
  std::ofstream(dir / "avviso.htm") << "<p>Avviso</p>";
  std::ofstream(dir / "dati.dbf") << "x";
  backend->text("anna@example.it");
  // F2 on the template field opens the list of files. Down moves off the first entry and Enter
  // picks the highlighted one. The expected "saluti" result and the absent dati.dbf show what the
  // list offered.
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kF2, key::kDown, key::kEnter, key::kF10});
  emailReport(rt, "/tmp/r.pdf");
  EXPECT_TRUE(backend->showed("Scegli il file da allegare"));
  EXPECT_FALSE(backend->showed("dati.dbf"));
  EXPECT_EQ(arguments(), (std::vector<std::string>{"--subject", "saluti", "--body", "Cordiali saluti", "--attach",
                                                   "/tmp/r.pdf", "anna@example.it"}));
}

TEST_F(MailTest, LeavingTheFormSendsNothing) {
  backend->key(key::kEsc);
  emailReport(rt, "/tmp/r.pdf");
  // No args file means the client was never started.
  EXPECT_FALSE(fs::exists(dir / "bin" / "args"));
}

TEST_F(MailTest, AMailClientThatCannotStartIsReported) {
  // No xdg-email can be found in a folder that does not exist.
  setenv("PATH", (dir / "nessuno").c_str(), 1);
  fillForm("mario@example.it", "");
  backend->key(key::kEnter);  // closes the message
  emailReport(rt, "/tmp/r.pdf");
  EXPECT_TRUE(backend->showed("Impossibile avviare il programma di posta"));
}

}  // namespace
}  // namespace kob::report::test
