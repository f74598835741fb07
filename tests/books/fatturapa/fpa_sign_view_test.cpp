// Signing with a test signing command built on "openssl cms -sign" and a
// throwaway key: the .p7m is stored and unwraps to the same bytes, and the
// PIN is in no argument list and no file. Viewing: our style sheet's HTML,
// checked by tidy, opened through the desktop opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/fatturapa/fpa_generate.h"
#include "books/fatturapa/fpa_signer.h"
#include "books/fatturapa/fpa_viewer.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "platform/core/settings.h"
#include "platform/core/text.h"
#include "platform/files/run_files.h"
#include "platform/os/desktop.h"
#include "platform/os/process.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/fatturapa/issuing_user.h"
#include "tests/books/invoices/invoice_fixture.h"

namespace kob::fatturapa {
namespace {

namespace fs = std::filesystem;

// Issues one sale in SetUp, then signs or views the stored file through the FELSIGN call and the
// viewer. SetUp fills the company settings and the account, town and customer records, then logs
// in user "001". It replaces the desktop opener with one that only records its targets and runs
// FpaGenerate::run, whose result is kept in generated. makeKey creates a key protected by kPin and
// points the signer setting at an openssl command that reads the PIN from standard input. The
// tests then compare the register's file name and memo, the unwrapped envelope, and the page
// handed to the opener.
const char* const kPin = "Pin-7391xq";

class SignAndView : public invoices::test::InvoiceTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com")}));
    setting("000", "ROSSI IMPIANTI", "S.R.L.");
    setting("001", "VIA ROMA 1", "01514620121");
    setting("002", "01234567890", "");
    put("pdc", {{"CODICE", "800101"}, {"DENOMI", "RICAVI DA VENDITE"}});
    put("com", {{"CODICE", "015146"}, {"COMUNE", "MILANO"}, {"PROVINCIA", "MI"}, {"CODNAZ", "IT"}});
    put("ana", {{"TIPO", "C"}, {"CODICE", "000001"}, {"RAGSOC", "BIANCHI & FIGLI"}, {"PERSON", "G"},
                {"NAZION", "IT"}, {"PARIVA", "09876543210"}, {"INDIRI", "VIA VERDI 2"}, {"CAP", "20121"},
                {"CODCOM", "015146"}, {"CODFTEL", "ABC1234"}});
    // The opener records each target and reports success, so no viewer starts and the test can
    // check what was opened.
    rt.service<os::Desktop>().setOpener([this](const std::string& target, std::string&) {
      opened.push_back(target);
      return true;
    });
    test::logInUser(rt, "001");
    EXPECT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100, " 22", 22)}).ok());
    select("mov");
    ASSERT_TRUE(FpaGenerate::run(rt, {"V", lastNumber, Date::fromYmd(2026, 3, 10), false}, false, &generated));
  }

  // Appends a record, writes each field as text at fieldPos minus one, commits and unlocks.
  void put(const std::string& alias, const std::vector<std::pair<std::string, std::string>>& fields) {
    dbf::WorkArea& a = *areas().find(alias);
    ASSERT_TRUE(a.append(false));
    for (const auto& [name, value] : fields) a.put(a.fieldPos(name) - 1, txt(value));
    a.commit();
    ASSERT_TRUE(a.unlock(0));
  }

  // Rewrites DESCR and FILLER of the existing "tabe" record "A" + code, found through order 1 and
  // locked first; a missing record fails the test.
  void setting(const std::string& code, const std::string& descr, const std::string& filler) {
    dbf::WorkArea& t = *areas().find("tabe");
    t.setOrder(1);
    ASSERT_TRUE(t.seek(txt("A" + code), false, false));
    ASSERT_TRUE(t.lockRecord(t.recno(), true));
    t.put(t.fieldPos("DESCR") - 1, txt(descr));
    t.put(t.fieldPos("FILLER") - 1, txt(filler));
    t.commit();
    ASSERT_TRUE(t.unlock(0));
  }

  // A throwaway key protected by the PIN, beside the invoice.
  void makeKey(const std::string& dir) {
    std::string error;
    // The PIN reaches openssl on standard input through -passout stdin, so it is in no argument;
    // the certificate lasts one day.
    ASSERT_TRUE(os::runProgramWithInput({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-keyout",
                                         dir + "/key.pem", "-out", dir + "/cert.pem", "-subj", "/CN=Prova", "-days",
                                         "1", "-passout", "stdin"},
                                        std::string(kPin) + "\n", dir, error))
        << error;
    // FpaSigner::command fills {file} and {dir}; -passin stdin makes the signer read the PIN from
    // its input as well.
    rt.settings().others[FpaSigner::kSetting] = Value::text(
        "openssl cms -sign -binary -nodetach -outform DER -in {file} -out {file}.p7m -signer {dir}/cert.pem "
        "-inkey {dir}/key.pem -passin stdin");
  }

  IssueResult generated;
  std::vector<std::string> opened;
};

TEST_F(SignAndView, TheSignedFileIsStoredAndUnwrapsToTheSameBytes) {
  ASSERT_TRUE(generated.stored);
  const std::string dir = fs::path(generated.path).parent_path().string();
  makeKey(dir);
  const std::string plain = einvoice::test::readFile(generated.path);
  // FELSIGN takes the path and the PIN and returns true when signing succeeds.
  ASSERT_TRUE(call("FELSIGN", {txt(generated.path), txt(kPin)}).asLogical());

  const std::string p7m = einvoice::test::readFile(generated.path + ".p7m");
  // The DER envelope must unwrap to the unsigned file byte for byte.
  EXPECT_EQ(einvoice::SignedEnvelope::content(p7m).value_or(""), plain);
  dbf::WorkArea& fel = *areas().find("fel");
  fel.goTo(1);
  // After signing, the register's name gains .P7M and its memo holds the signed bytes.
  EXPECT_EQ(trimmed(fel.get(fel.fieldPos("NOMEFILE") - 1).textCopy()), "IT01234567890_00001.XML.P7M");
  EXPECT_EQ(einvoice::StoredMemo::expand(fel.get(fel.fieldPos("FILEXML") - 1).textCopy()).value_or(""), p7m);
  EXPECT_TRUE(ok("SIGNEDXML"));

  // The PIN is in no argument and in no file of the data folder.
  for (const std::string& arg : FpaSigner::command(rt.settings().others[FpaSigner::kSetting].textCopy(),
                                                   generated.path, dir))
    EXPECT_EQ(arg.find(kPin), std::string::npos) << arg;
  // this->dir is the fixture's data folder, not the local dir; every regular file under it is
  // searched for the PIN.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(this->dir)) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(einvoice::test::readFile(e.path().string()).find(kPin), std::string::npos) << e.path();
  }
}

TEST_F(SignAndView, AWrongPinLeavesTheUnsignedInvoiceStored) {
  ASSERT_TRUE(generated.stored);
  makeKey(fs::path(generated.path).parent_path().string());
  // An Enter is queued so the box about the failed signing can be closed.
  backend->key(key::kEnter);
  EXPECT_FALSE(call("FELSIGN", {txt(generated.path), txt("sbagliato")}).asLogical());
  EXPECT_TRUE(sawText("Firma del file non riuscita"));
  dbf::WorkArea& fel = *areas().find("fel");
  fel.goTo(1);
  EXPECT_EQ(trimmed(fel.get(fel.fieldPos("NOMEFILE") - 1).textCopy()), "IT01234567890_00001.XML");
}

TEST_F(SignAndView, TheInvoiceIsShownAsHtmlOfOurOwn) {
  ASSERT_TRUE(generated.stored);
  // The one opening happened during generation in SetUp.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], generated.path + ".html");
  // The page beside the file to send goes with the run; the file stays.
  EXPECT_EQ(rt.service<files::RunFiles>().files(), std::vector<std::string>{opened[0]});
  const std::string page = einvoice::test::readFile(opened[0]);
  // The & in the customer's name is escaped in the HTML, and 122.00 is 100 plus 22% VAT.
  EXPECT_NE(page.find("BIANCHI &amp; FIGLI"), std::string::npos) << page;
  EXPECT_NE(page.find("122.00"), std::string::npos);
  std::string error;
  const bool tidy = os::runProgram({"tidy", "-q", "-errors", "--show-warnings", "no", opened[0]}, error);
  EXPECT_TRUE(tidy) << error;
  // A received document's own style-sheet instruction and entities are not followed.
  std::string problem;
  // A document naming its own style sheet by a file URL is still rendered by ours, so no text from
  // the referenced file, checked by "root:", reaches the page.
  const std::optional<std::string> hostile = FpaViewer::html(
      "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"file:///etc/passwd\"?>"
      "<p:FatturaElettronica xmlns:p=\"x\"><FatturaElettronicaBody/></p:FatturaElettronica>",
      problem);
  ASSERT_TRUE(hostile) << problem;
  EXPECT_EQ(hostile->find("root:"), std::string::npos);
  // A DOCTYPE declaring an external entity makes html return no value.
  EXPECT_FALSE(FpaViewer::html("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>", problem));
}

}  // namespace
}  // namespace kob::fatturapa
