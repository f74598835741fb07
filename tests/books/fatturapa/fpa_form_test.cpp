// The e-invoice data form "ftelet" typed through the headless console: an
// issued invoice reopened with "Rigenera" shows its stored values, takes the
// changes typed and is generated again under its own ProgressivoInvio into
// a file that still validates; "Copia da documento" copies another
// invoice's data; Esc stores nothing; the checks of the form's own fields
// and its pick lists; the signing by the user's mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "books/fatturapa/fpa_form.h"
#include "books/einvoice/einvoice_lent.h"
#include "books/einvoice/nso_order.h"
#include "books/fatturapa/fpa_form_fields.h"
#include "books/fatturapa/fpa_codes.h"
#include "books/fatturapa/fpa_signer.h"
#include "books/fatturapa/sdi_checks.h"
#include "books/einvoice/signed_envelope.h"
#include "books/einvoice/stored_memo.h"
#include "platform/lang/variables.h"
#include "platform/os/process.h"
#include "tests/books/fatturapa/generate_fixture.h"
#include "tests/books/fatturapa/xsd_check.h"
#include "tests/books/masterdata/masterdata_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_state.h"

#include "books/einvoice/xml_document.h"
#include "platform/xml/xml_tree.h"
#include "tests/books/vat/xmllint_check.h"

namespace kob::fatturapa {
namespace {

using test::Generated;

namespace fs = std::filesystem;

// Shared fixture for the form tests. On top of the generation fixture it registers the "ftelet"
// and "pinfel" forms and the lookup tables. Each key a test queues on the backend is then used up,
// in order, by the boxes and fields that FTELGENERA opens.
class DataFormBase : public test::GenerateTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first so that the runtime's services exist before the catalog, the
    // lookups and the settings are filled.
    test::GenerateTest::SetUp();
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("ftelet"));
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("pinfel"));
    rt.service<forms::LookupTables>().setLoader(masterdata::test::resourceLookup);
    // Confirmations stay on, so the boxes that the tests answer with a queued Enter are shown.
    rt.settings().confirm = true;
  }

  // A sale of 100.00 + VAT generated without the form (as the batch does).
  Generated firstSale() {
    // One line of 100.00 with 22.00 of VAT under code " 22", dated 2026-03-10. The later tests
    // expect a document total of 122.00 from it.
    Generated g = sale(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void; the caller still gets the result to check.
    EXPECT_TRUE(g.stored);
    return g;
  }
  // FTELGENERA as the user's command runs it.
  Generated ask(const std::string& number, const Date& date) { return generate("V", number, date, false, true); }
  // A parse failure is reported with the file's path, but the empty document is still returned, so
  // the lookups that follow fail their comparisons rather than stopping the test.
  xml::Document parsed(const std::string& path) {
    xml::Document x;
    EXPECT_TRUE(x.load_string(file(path).c_str())) << path;
    return x;
  }
  static std::string at(const xml::Document& x, const char* xpath) {
    // Only the first node that matches is read, so the xpaths used with it are expected to be
    // unique in the invoice.
    return x.select_node(xpath).node().text().get();
  }
  // Moves the "fel" register to record `rec` and returns the field's raw text, padding included;
  // callers trim fields such as DESCR. fieldPos counts from 1 while get takes a zero-based index,
  // hence the -1.
  std::string felText(uint32_t rec, const char* field) {
    dbf::WorkArea& fel = *areas().find("fel");
    fel.goTo(rec);
    return fel.get(fel.fieldPos(field) - 1).textCopy();
  }
  // A throwaway key protected by `pin` in `dir`, and the signing command that uses it.
  void signingKey(const std::string& dir, const std::string& pin) {
    std::string error;
    // Builds a self-signed certificate and a new 2048-bit RSA key valid for one day. The key is
    // encrypted with a passphrase read from stdin, so the PIN goes in as the program's input and
    // never on its command line.
    ASSERT_TRUE(os::runProgramWithInput({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-keyout",
                                         dir + "/key.pem", "-out", dir + "/cert.pem", "-subj", "/CN=Prova", "-days",
                                         "1", "-passout", "stdin"},
                                        pin + "\n", dir, error))
        << error;
    // Signing command template using the {file} and {dir} placeholders. -passin stdin means the
    // signer must pipe the PIN, and -nodetach embeds the XML in the DER output written to
    // {file}.p7m, which the signing test reads back.
    rt.settings().others[FpaSigner::kSetting] = Value::text(
        "openssl cms -sign -binary -nodetach -outform DER -in {file} -out {file}.p7m -signer {dir}/cert.pem "
        "-inkey {dir}/key.pem -passin stdin");
  }
  std::string var(const char* name) {
    const Value* v = rt.service<Variables>().find(name);
    // A missing variable, or one that is not text, reads as "", so a check on a variable that was
    // never set fails as an ordinary mismatch.
    return v && v->isText() ? v->textCopy() : std::string();
  }
};

// An empty subclass whose only purpose is to group these tests under their own suite name.
class DataForm : public DataFormBase {};

TEST_F(DataForm, RegenerateShowsTheStoredValuesAndKeepsWhatIsTyped) {
  KOB_NEEDS_SCHEMA();
  const Generated first = firstSale();
  const std::string number = lastNumber;
  // The first Enter picks the default button of the "already issued" box; the form then opens with
  // the stored values.
  backend->key(key::kEnter);                      // " Rigenera "
  backend->keys({key::kEnter, key::kEnter, key::kEnter});  // kind, number, sending date
  // Typed into the description field, which is stored in the register's DESCR (checked further
  // down).
  backend->text("NOTA DI PROVA");
  backend->key(key::kEnter);
  backend->keys({key::kEnter, key::kEnter});      // administration reference, detail
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // conditions .. BIC
  backend->key(key::kEnter);                      // stamp duty
  // Typed into the reason field, which becomes Causale in the XML.
  backend->text("FORNITURA DI PROVA");
  backend->key(key::kEnter);
  backend->keys({key::kEnter, key::kEnter, key::kEnter});  // linked invoice: year, type, number
  // Order kind "2" puts the reference under DatiOrdineAcquisto and is read back as FEL_TIPORD.
  backend->text("2");                             // purchase order
  backend->key(key::kEnter);
  backend->text("ORD-77");
  backend->keys({key::kEnter, key::kEnter});      // its id, its date
  backend->text("CIG123");
  // F10 accepts the form with every other field left as it was shown.
  backend->key(key::kF10);
  // All keys are queued before the call because FTELGENERA reads them as its prompts come up.
  const Generated again = ask(number, Date::fromYmd(2026, 3, 10));

  EXPECT_TRUE(sawText("Fattura elettronica già emessa"));
  EXPECT_TRUE(sawText("Apri allegati"));
  EXPECT_TRUE(sawText("Dati fattura elettronica"));
  // TP02 is the payment-conditions value the reopened form shows, which the Enter keys above kept.
  EXPECT_TRUE(sawText("TP02"));
  ASSERT_TRUE(again.ok);
  ASSERT_TRUE(again.stored);
  // Regeneration reuses the same path, that is the same ProgressivoInvio 00001, and not a new
  // number.
  EXPECT_EQ(again.path, first.path);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(file(again.path)), "");
  const xml::Document x = parsed(again.path);
  EXPECT_EQ(at(x, "//DatiGeneraliDocumento/Causale"), "FORNITURA DI PROVA");
  EXPECT_EQ(at(x, "//DatiOrdineAcquisto/IdDocumento"), "ORD-77");
  EXPECT_EQ(at(x, "//DatiOrdineAcquisto/CodiceCIG"), "CIG123");
  // 122.00 = 100.00 + 22.00 from firstSale: the form changes descriptive data, not amounts.
  EXPECT_EQ(at(x, "//ImportoTotaleDocumento"), "122.00");

  dbf::WorkArea& fel = *areas().find("fel");
  // Still one record: the existing register record is rewritten rather than a second one added.
  ASSERT_EQ(fel.table().recCount(), 1u);
  EXPECT_EQ(trimmed(felText(1, "DESCR")), "NOTA DI PROVA");
  EXPECT_EQ(felText(1, "PROTINV"), "00001");
  // Read back from the register, as the next "Rigenera" does.
  {
    // The FEL_ variables are declared private, so FELREADVARS fills these and they disappear at
    // the end of the block.
    PrivateScope scope(rt);
    for (const char* name : {"FEL_CAUSALE", "FEL_TIPORD", "FEL_IDDOC", "FEL_CIG", "FEL_TIPDOC"}) scope.declare(name);
    fel.goTo(1);
    ASSERT_TRUE(ok("FELREADVARS", {yes(false)}));
    EXPECT_EQ(trimmed(var("FEL_CAUSALE")), "FORNITURA DI PROVA");
    EXPECT_EQ(var("FEL_TIPORD"), "2");
    EXPECT_EQ(trimmed(var("FEL_IDDOC")), "ORD-77");
    EXPECT_EQ(trimmed(var("FEL_CIG")), "CIG123");
    // TD01 is the kind that was shown and kept with Enter.
    EXPECT_EQ(var("FEL_TIPDOC"), "TD01");
  }
  expectSoundBooks();
}

TEST_F(DataForm, CopyFromAnotherDocumentKeepsThisInvoicesNumberAndAmount) {
  KOB_NEEDS_SCHEMA();
  const Generated first = firstSale();
  const std::string firstNumber = lastNumber;
  // The first invoice gets a reason and an order through the form.
  backend->key(key::kEnter);  // " Rigenera "
  // Twelve Enters, as in the test above: kind, number and sending date (3), description (1),
  // administration reference and detail (2), conditions to BIC (5), stamp duty (1).
  for (int i = 0; i < 12; ++i) backend->key(key::kEnter);  // kind .. stamp duty
  backend->text("CAUSALE DA COPIARE");
  // One Enter leaves the reason; the next three pass the linked invoice's year, type and number
  // and reach the order kind.
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  // Kind "3" puts the reference under DatiContratto, as checked below.
  backend->text("3");
  backend->key(key::kEnter);
  backend->text("CONTRATTO-9");
  backend->key(key::kF10);
  ASSERT_TRUE(ask(firstNumber, Date::fromYmd(2026, 3, 10)).stored);

  // A new document that has not been generated yet, so no "already issued" box appears and the
  // form opens at its first field.
  ASSERT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 11)), {line("800101", 50.00, " 22", 11.00)}).ok());
  backend->keys({key::kEnter, key::kEnter, key::kEnter});  // kind, number, sending date
  // The copy-from field takes the type padded to two characters and then the number, the same
  // shape that LKPFEL puts.
  backend->text("V " + firstNumber);
  backend->key(key::kEnter);
  backend->key(key::kF10);
  const Generated second = ask(lastNumber, Date::fromYmd(2026, 3, 11));
  ASSERT_TRUE(second.stored);
  // A different document, so it gets the next ProgressivoInvio, 00002.
  EXPECT_NE(second.path.find("_00002.xml"), std::string::npos) << second.path;
  EXPECT_EQ(einvoice::test::XsdCheck::errors(file(second.path)), "");
  const xml::Document x = parsed(second.path);
  EXPECT_EQ(at(x, "//DatiGeneraliDocumento/Causale"), "CAUSALE DA COPIARE");
  EXPECT_EQ(at(x, "//DatiContratto/IdDocumento"), "CONTRATTO-9");
  // 61.00 = 50.00 + 11.00: the copy brings the reason and the contract but keeps this invoice's
  // own amounts.
  EXPECT_EQ(at(x, "//ImportoTotaleDocumento"), "61.00");
  EXPECT_EQ(at(x, "//ImportoPagamento"), "61.00");
  EXPECT_EQ(areas().find("fel")->table().recCount(), 2u);
}

TEST_F(DataForm, ConditionsTp00EmptyThePaymentMethodAndLeaveNoPaymentData) {
  KOB_NEEDS_SCHEMA();
  ASSERT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)}).ok());
  for (int i = 0; i < 7; ++i) backend->key(key::kEnter);  // kind .. detail
  backend->text("TP00");
  backend->key(key::kEnter);
  // MP05 is refused under TP00, as in the FieldChecks case. The Enter closes the "Valore errato"
  // box, and four blanks, which the check accepts, are typed instead.
  backend->text("MP05");  // refused: the method must stay empty
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // the engine's refusal
  backend->text("    ");
  backend->key(key::kF10);
  const Generated g = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  ASSERT_TRUE(g.stored);
  EXPECT_EQ(einvoice::test::XsdCheck::errors(file(g.path)), "");
  const xml::Document x = parsed(g.path);
  // With TP00 and an empty method, the whole DatiPagamento block is left out while the file still
  // validates.
  EXPECT_FALSE(x.select_node("//DatiPagamento"));
  EXPECT_TRUE(sawText("Valore errato"));
}

TEST_F(DataForm, EscStoresNothingAndViewWritesTheWorkingCopy) {
  const Generated first = firstSale();
  const std::string before = file(first.path);
  backend->key(key::kEnter);  // " Rigenera "
  // Esc on the form returns a result that is not ok and leaves the stored file byte for byte as it
  // was.
  backend->key(key::kEsc);
  const Generated left = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  EXPECT_FALSE(left.ok);
  EXPECT_EQ(file(first.path), before);

  shown.clear();
  // Right moves from " Rigenera " to " Visualizza ".
  backend->keys({key::kRight, key::kEnter});  // " Visualizza "
  const Generated viewed = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  EXPECT_TRUE(viewed.ok);
  // Viewing writes a working copy named fattura.xml next to the stored file, with the same
  // content.
  const std::string copy = fs::path(first.path).parent_path().string() + "/fattura.xml";
  EXPECT_EQ(file(copy), before);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("fattura"), std::string::npos);
  // Viewing adds no register record.
  EXPECT_EQ(areas().find("fel")->table().recCount(), 1u);
}

// Without a graphic desktop the new invoice and "Visualizza" say in an
// information box where the file and its page are: no "ERRORE" box.
TEST_F(DataForm, WithoutADesktopTheViewSaysWhereTheFileIs) {
  // The desktop reports that there is no graphic display, so information boxes replace opening the
  // file.
  rt.service<os::Desktop>().setGraphic([] { return false; });
  // Queued before firstSale because the box appears during that generation.
  backend->key(key::kEnter);  // the box of the new invoice
  const Generated first = firstSale();
  ASSERT_TRUE(first.stored);
  EXPECT_TRUE(sawText("Nessun desktop grafico per mostrare la fattura elettronica."));
  EXPECT_TRUE(sawText(first.path)) << first.path;
  backend->keys({key::kRight, key::kEnter});  // " Visualizza "
  backend->key(key::kEnter);                  // the box that says where it is
  const Generated viewed = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  EXPECT_TRUE(viewed.ok);
  const std::string copy = fs::path(first.path).parent_path().string() + "/fattura.xml";
  EXPECT_TRUE(sawText(copy)) << copy;
  EXPECT_TRUE(sawText(copy + ".html")) << copy;
  // The HTML page is still written next to the copy, even though nothing is opened.
  EXPECT_TRUE(fs::exists(copy + ".html"));
  EXPECT_FALSE(sawText("ERRORE"));
  EXPECT_TRUE(shown.empty());
}

// Each case runs one check with _VAR set to the field's value, and with the other form variables
// the check reads declared in a fresh private scope.
TEST_F(DataForm, FieldChecks) {
  struct Case {
    const char* check;
    std::vector<std::pair<const char*, const char*>> vars;
    const char* value;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"KOB_FELCTRLTIPFT", {{"FEL_PERSONA", "G"}}, "B", true},
      {"KOB_FELCTRLTIPFT", {{"FEL_PERSONA", "G"}}, "C", false},
      {"KOB_FELCTRLTIPFT", {{"FEL_PERSONA", "P"}}, "B", false},
      {"KOB_FELCTRLTIPFT", {{"FEL_PERSONA", "F"}}, "C", true},
      {"KOB_FELCTRLTIPFT", {{"FEL_PERSONA", "F"}}, "X", false},
      {"KOB_FELCTRLPAG", {{"FEL_CPAG", "TP00"}}, "MP05", false},
      {"KOB_FELCTRLPAG", {{"FEL_CPAG", "TP00"}}, "    ", true},
      {"KOB_FELCTRLPAG", {{"FEL_CPAG", "TP02"}}, "MP23", true},
      {"KOB_FELCTRLPAG", {{"FEL_CPAG", "TP02"}}, "MP24", false},
      {"KOB_FELCTRLPAG", {{"FEL_CPAG", "TP02"}}, "    ", false},
      {"KOB_FELCTRLIBAN", {{"FEL_CPAG", "TP02"}}, "IT60X0542811101000000123456", true},
      {"KOB_FELCTRLIBAN", {{"FEL_CPAG", "TP02"}}, "IT99X0000000000000000000000", false},
      {"KOB_FELCTRLIBAN", {{"FEL_CPAG", "TP00"}}, "IT99X0000000000000000000000", true},
      {"KOB_FELCTRLAFN", {}, "allegato.pdf", true},
      {"KOB_FELCTRLAFN", {}, "../allegato.pdf", false},
      {"KOB_FELCTRLAFN", {}, "mancante.pdf", false},
      {"KOB_FELCTRLADF", {{"FEL_AFN", "allegato.pdf"}}, "Capitolato", true},
      {"KOB_FELCTRLADF", {{"FEL_AFN", "allegato.pdf"}}, "", false},
      {"KOB_FELCTRLADF", {{"FEL_AFN", ""}}, "Capitolato", false},
      {"KOB_FELCTRLTIPLINK", {}, "V", true},
      {"KOB_FELCTRLTIPLINK", {}, "AI", false},
  };
  // A table row whose description holds the IBAN of the first IBAN case.
  put("tabe", {{"TIPO", "N"}, {"CODICE", "001"}, {"DESCR", "IT60X0542811101000000123456"}});
  std::string problem;
  const std::string folder = FpaForm::attachmentsFolder(rt, problem);
  ASSERT_FALSE(folder.empty()) << problem;
  // allegato.pdf inside the attachments folder is the accepted case. The copy written two
  // parent_path steps up (the folder path ends in "/") is exactly where "../allegato.pdf" points,
  // so that refusal comes from leaving the folder and not from the file being absent.
  std::ofstream(folder + "allegato.pdf") << "%PDF-1.4";
  std::ofstream(fs::path(folder).parent_path().parent_path().string() + "/allegato.pdf") << "fuori";
  // Four Enters for the four refused cases that show a box: the two refused attachment names and
  // the two refused descriptions.
  for (int i = 0; i < 4; ++i) backend->key(key::kEnter);  // the boxes of the refused files and descriptions
  for (const Case& c : cases) {
    PrivateScope scope(rt);
    for (const auto& [name, value] : c.vars) scope.declare(name, txt(value));
    scope.declare("_VAR", txt(c.value));
    EXPECT_EQ(ok(c.check), c.valid) << c.check << " " << c.value;
  }
}

TEST_F(DataForm, TheLinkedNumberIsMadeSixDigitsAndMustExistThisYear) {
  ASSERT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 10, " 22", 2.2)}).ok());
  const std::string year = std::to_string(Date::today().year());
  PrivateScope scope(rt);
  // FEL_DOCLINK holds type, number, year and date. The year is the current one, so the check
  // searches that year's documents.
  scope.declare("FEL_DOCLINK", Value::array({txt("V "), txt("      "), txt(year), Value::date(Date())}));
  // The number is given without leading zeros, for example "000001" as "1". The check pads it back
  // to six digits in _VAR, as the next line shows.
  scope.declare("_VAR", txt(std::to_string(std::stoi(lastNumber))));
  // The document is dated 2026, so it is found only when the test runs in 2026.
  EXPECT_EQ(ok("KOB_FELCTRLNUMLINK"), Date::today().year() == 2026);
  EXPECT_EQ(var("_VAR"), lastNumber);
  rt.service<Variables>().assign("_VAR", txt("999"));
  EXPECT_EQ(ok("KOB_FELCTRLNUMLINK"), Date::today().year() != 2026);
  rt.service<Variables>().assign("FEL_DOCLINK", Value::array({txt("V "), txt(""), txt("2019"), Value::date(Date())}));
  rt.service<Variables>().assign("_VAR", txt("999"));
  // With the year set to 2019 the number 999 is accepted, while "0" is refused.
  EXPECT_TRUE(ok("KOB_FELCTRLNUMLINK"));
  rt.service<Variables>().assign("_VAR", txt("0"));
  EXPECT_FALSE(ok("KOB_FELCTRLNUMLINK"));
}

// Each look-up is called with 60 and answered by its queued keys. The code chosen is written into
// _VAR.
TEST_F(DataForm, PickListsPutTheChosenCode) {
  struct Case {
    const char* function;
    std::vector<int> keys;
    const char* put;
  };
  const std::vector<Case> cases = {
      {"LKPTDOCFEL", {key::kDown, key::kDown, key::kDown, key::kEnter}, "TD04"},
      {"LKPTIPOORDINE", {key::kDown, key::kEnter}, "2"},
      {"LKPCPAGFEL", {key::kEnter}, "TP00"},
      {"LKPBOLFEL", {key::kDown, key::kDown, key::kEnter}, "F"},
      {"LKPFILE", {key::kDown, key::kEnter}, "b.pdf"},
  };
  std::string problem;
  const std::string folder = FpaForm::attachmentsFolder(rt, problem);
  ASSERT_FALSE(folder.empty()) << problem;
  // Two files and one subfolder: LKPFILE lists only the files, so Down then Enter picks b.pdf, and
  // "sotto" is never shown.
  std::ofstream(folder + "a.xml") << "<a/>";
  std::ofstream(folder + "b.pdf") << "%PDF-1.4";
  fs::create_directories(folder + "sotto");
  for (const Case& c : cases) {
    PrivateScope scope(rt);
    scope.declare("_VAR", txt(""));
    for (int k : c.keys) backend->key(k);
    // A look-up returns false so that the cursor stays on the field.
    EXPECT_FALSE(ok(c.function, {num(60)})) << c.function;  // a look-up keeps the cursor
    EXPECT_EQ(trimmed(var("_VAR")), c.put) << c.function;
    // Any keys left over are cleared so they cannot answer the next case's list.
    rt.service<Console>().queue().clear();
  }
  EXPECT_TRUE(sawText("Seleziona il file da allegare"));
  EXPECT_FALSE(sawText("sotto"));
}

TEST_F(DataForm, TheRegistersInvoicesAndTheJournalsDocumentsArePicked) {
  const Generated first = firstSale();
  const std::string number = lastNumber;
  {
    PrivateScope scope(rt);
    scope.declare("_VAR", txt("        "));
    // Enter picks the first row, the only invoice in the register.
    backend->key(key::kEnter);
    EXPECT_FALSE(ok("LKPFEL"));
    // The register's key is the type padded to two characters followed by the number.
    EXPECT_EQ(var("_VAR"), "V " + number);
    rt.service<Console>().queue().clear();
  }
  {
    PrivateScope scope(rt);
    scope.declare("_VAR", txt("      "));
    scope.declare("MEXCLIFOR", txt(invoices::test::kCustomer));
    backend->key(key::kEnter);
    EXPECT_FALSE(ok("LKPDOCV", {txt("V")}));
    EXPECT_EQ(var("_VAR"), number);
    rt.service<Console>().queue().clear();
  }
  EXPECT_TRUE(sawText("Selezione fattura elettronica"));
  EXPECT_TRUE(sawText("Selezione documento"));
  // The document's amount is shown with a decimal comma.
  EXPECT_TRUE(sawText("122,00"));
}

TEST_F(DataForm, TheUsersSigningModeSignsTheStoredInvoice) {
  constexpr const char* kPin = "24681357";
  const Generated first = firstSale();
  const std::string dir = fs::path(first.path).parent_path().string();
  signingKey(dir, kPin);
  test::logInUser(rt, "007");
  // User 007's row: eight blanks and then the mode "T", which signs this invoice.
  put("tabe", {{"TIPO", "F"}, {"CODICE", "007"}, {"DESCR", std::string(8, ' ') + "T"}});

  backend->key(key::kEnter);  // " Rigenera "
  // F10 accepts the data form. The PIN form then takes the typed PIN, and the second F10 confirms
  // it.
  backend->key(key::kF10);
  backend->text(kPin);        // asked, never kept
  backend->key(key::kF10);
  const Generated again = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  ASSERT_TRUE(again.stored);
  EXPECT_TRUE(again.signedFile);
  const std::string p7m = file(again.path + ".p7m");
  // The signed envelope carries exactly the unsigned XML written next to it.
  EXPECT_EQ(einvoice::SignedEnvelope::content(p7m).value_or(""), file(again.path));
  // After signing, the register's file name is upper case and ends in .P7M.
  EXPECT_EQ(trimmed(felText(1, "NOMEFILE")), "IT01234567890_00001.XML.P7M");
  // FILEXML now holds the signed bytes, not the plain XML.
  EXPECT_EQ(einvoice::StoredMemo::expand(felText(1, "FILEXML")).value_or(""), p7m);
  // Every file under the folder, key and certificate included, is scanned to show that the PIN was
  // never written anywhere.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(file(e.path().string()).find(kPin), std::string::npos) << e.path();
  }

  // Mode "P" signs only the invoices to public administrations.
  put("tabe", {{"TIPO", "F"}, {"CODICE", "008"}, {"DESCR", std::string(8, ' ') + "P"}});
  test::logInUser(rt, "008");
  // The old .p7m is removed so that its absence shows mode "P" did not sign this invoice, which is
  // not to a public administration.
  fs::remove(again.path + ".p7m");
  backend->key(key::kEnter);
  backend->key(key::kF10);
  ASSERT_TRUE(ask(lastNumber, Date::fromYmd(2026, 3, 10)).stored);
  EXPECT_FALSE(fs::exists(again.path + ".p7m"));
  EXPECT_TRUE(sawText("PIN del dispositivo di firma"));
}

TEST_F(DataForm, ThePinLeftWithEscLeavesTheInvoiceStoredUnsigned) {
  const Generated first = firstSale();
  // A signing command that is never run, because the PIN is refused with Esc.
  rt.settings().others[FpaSigner::kSetting] = Value::text("false {file}");
  test::logInUser(rt, "007");
  put("tabe", {{"TIPO", "F"}, {"CODICE", "007"}, {"DESCR", std::string(8, ' ') + "T"}});
  backend->key(key::kEnter);  // " Rigenera "
  backend->key(key::kF10);
  backend->key(key::kEsc);    // no PIN
  backend->key(key::kEnter);  // "Firma annullata"
  ASSERT_TRUE(ask(lastNumber, Date::fromYmd(2026, 3, 10)).stored);
  EXPECT_TRUE(sawText("Firma annullata"));
  EXPECT_FALSE(fs::exists(first.path + ".p7m"));
  // The register keeps the unsigned name.
  EXPECT_EQ(trimmed(felText(1, "NOMEFILE")), "IT01234567890_00001.XML");
}

}  // namespace
}  // namespace kob::fatturapa

namespace kob::fatturapa {
namespace {

namespace fs = std::filesystem;

// An empty subclass whose only purpose is to group the sending-check tests under their own suite
// name.
class SendingChecks : public DataFormBase {};

// With the intermediary's account, the file that will be sent (the signed
// one) goes to the service's check, once.
TEST_F(SendingChecks, TheIntermediaryChecksTheSignedFileOnce) {
  constexpr const char* kPin = "24681357";
  const Generated first = firstSale();
  const std::string dir = fs::path(first.path).parent_path().string();
  signingKey(dir, kPin);
  test::logInUser(rt, "007");
  put("tabe", {{"TIPO", "F"}, {"CODICE", "007"}, {"DESCR", std::string(8, ' ') + "T"}});
  // These two settings give the intermediary's account.
  setting("058", "000123UTENTE1 ", "");
  setting("060", "07654321098SERVIZI TELEMATICI", "S.R.L.");
  // The service check is replaced by a callback that appends each path it gets, plus "|", to
  // CHECKEDFEL. A second call would therefore show up as a second entry.
  rt.service<einvoice::EinvoiceLent>().serviceValidation = {
      "SF_VALIDATE", [](Runtime& r, Args& a) {
        Variables& vars = r.service<Variables>();
        const Value* before = vars.find("CHECKEDFEL");
        vars.setPublic("CHECKEDFEL",
                       Value::text((before ? before->textCopy() : std::string()) + a[0].textCopy() + "|"));
        return Value::logical(true);
      }};
  backend->key(key::kEnter);  // " Rigenera "
  backend->key(key::kF10);
  backend->text(kPin);
  backend->key(key::kF10);
  const Generated again = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  ASSERT_TRUE(again.stored);
  // Exactly one entry, and it is the signed file's path.
  EXPECT_EQ(var("CHECKEDFEL"), again.path + ".p7m|");
}

// An invoice to a public administration left unsigned is warned of.
TEST_F(SendingChecks, AnUnsignedInvoiceToAnAdministrationIsWarned) {
  customer("C", "000003", "COMUNE DI TORINO", "", "A", "IT", "00514490010", "001272", "UFABCD");
  invoices::InvoiceHeader h = header('V', "V", "", Date::fromYmd(2026, 3, 10));
  // The invoice is made out to the administration customer created above.
  h.partyCode = "000003";
  ASSERT_TRUE(saveNew(h, {line("800101", 100.00, " 22", 22.00)}).ok());
  // F10 accepts the form as shown; no PIN is asked, so the invoice stays unsigned.
  backend->key(key::kF10);    // the data form
  backend->key(key::kEnter);  // the warning
  const Generated g = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  ASSERT_TRUE(g.stored);
  EXPECT_TRUE(sawText("pubblica amministrazione (FPA12)"));
  EXPECT_TRUE(SdiChecks::unsignedPublicAdmin(file(g.path)));
}

// The withholding's payment reasons (two characters) and the regimes offered
// are the schema's.
TEST_F(SendingChecks, CompanyCodesAreTheSchemas) {
  // The company form offers the same reasons.
  const std::string form = kob::testing::sourceText(KOB_SOURCE_DIR "/resources/forms/vidazie.frm");
  // The form holds the codes inside quotes, with a leading blank and a blank after each code, so
  // the string is built the same way.
  std::string reasons = " ";
  for (const std::string& c : FpaCodes::of("CausalePagamentoType")) reasons += c + " ";
  EXPECT_NE(form.find("\"" + reasons + "\""), std::string::npos) << reasons;
  const std::vector<std::string> regimes =
      rt.service<forms::LookupTables>().items("TAB_RF").value_or(std::vector<std::string>{});
  ASSERT_FALSE(regimes.empty());
  // The first four characters of each row are the regime code checked against the schema's list.
  for (const std::string& row : regimes) EXPECT_TRUE(FpaCodes::listed("RegimeFiscaleType", row.substr(0, 4))) << row;
}


// An NSO order loaded for the invoice (ONSO) starts the form: its note as
// the reason, kind "5", its date, CIG, the buyer's office as the job code
// and its number; the e-invoice carries DatiOrdineAcquisto and passes the
// official schema (xmllint, offline catalog).
TEST_F(DataForm, AnOrderLoadedForTheInvoiceStartsTheForm) {
  KOB_NEEDS_SCHEMA();
  KOB_NEEDS_XMLLINT("fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd");
  ASSERT_TRUE(saveNew(header('V', "V", "", Date::fromYmd(2026, 3, 10)), {line("800101", 100.00, " 22", 22.00)}).ok());
  const std::string order =
      "<StandardBusinessDocument xmlns=\"http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader\">"
      "<Order xmlns=\"" + einvoice::kUblOrderNs + "\">"
      "<ID xmlns=\"" + einvoice::kUblCbcNs + "\">ORD-77</ID>"
      "<IssueDate xmlns=\"" + einvoice::kUblCbcNs + "\">2026-03-02</IssueDate>"
      "<Note xmlns=\"" + einvoice::kUblCbcNs + "\">FORNITURA CARTA</Note>"
      "<q:OriginatorDocumentReference xmlns:q=\"" + einvoice::kUblCacNs + "\""
      " xmlns:r=\"" + einvoice::kUblCbcNs + "\"><r:ID>Z1234567890</r:ID>"
      "</q:OriginatorDocumentReference><q:BuyerCustomerParty xmlns:q=\"" + einvoice::kUblCacNs + "\""
      " xmlns:r=\"" + einvoice::kUblCbcNs + "\">"
      "<q:Party><r:EndpointID>UFABCD</r:EndpointID></q:Party></q:BuyerCustomerParty></Order></StandardBusinessDocument>";
  // The order is parsed and set as the public ONSO before generation, so the form starts with its
  // values.
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  ASSERT_TRUE(doc->parse(order, problem)) << problem;
  rt.service<Variables>().setPublic("ONSO", Value::object(doc));
  // F10 accepts the prefilled form untouched.
  backend->key(key::kF10);  // the form as it starts
  const Generated g = ask(lastNumber, Date::fromYmd(2026, 3, 10));
  ASSERT_TRUE(g.ok);
  ASSERT_TRUE(g.stored);
  const std::string xml = file(g.path);
  EXPECT_EQ(kob::test::xmllint(xml, "fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"), 0) << xml;
  const xml::Document x = parsed(g.path);
  EXPECT_EQ(at(x, "//DatiGeneraliDocumento/Causale"), "FORNITURA CARTA");
  EXPECT_EQ(at(x, "//DatiOrdineAcquisto/IdDocumento"), "ORD-77");
  EXPECT_EQ(at(x, "//DatiOrdineAcquisto/Data"), "2026-03-02");
  EXPECT_EQ(at(x, "//DatiOrdineAcquisto/CodiceCIG"), "Z1234567890");
  // The buyer's EndpointID from the order ends up inside the job code.
  EXPECT_EQ(at(x, "//DatiOrdineAcquisto/CodiceCommessaConvenzione"), "#0201:UFABCD#");
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::fatturapa
