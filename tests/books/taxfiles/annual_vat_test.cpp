// The annual VAT communication file: the ready communications of the
// companies of a person in charge, one "B" each after the sender, "Z"
// counting them, "T" only after a final run whose file was written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "books/company/company_module.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/files/file_functions.h"
#include "platform/lang/variables.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/util/register.h"
#include "books/taxfiles/annual_vat.h"
#include "books/taxfiles/record_layout.h"
#include "books/taxfiles/status_box.h"
#include "books/taxfiles/status_reset.h"
#include "record_checker.h"
#include "taxfiles_fixture.h"

namespace kob::taxfiles::test {
namespace {

// A record of 1,897 blanks with the texts put at their 1-based positions,
// framed: the file as the agency's table describes it.
std::string golden(char type, std::initializer_list<std::pair<size_t, std::string>> at) {
  // Each record is 1,897 blanks with its type in position 1 and each text written over the blanks
  // from its 1-based position, followed by "A" and CR LF, so it is 1,900 characters long.
  std::string r(1897, ' ');
  r[0] = type;
  for (const auto& [pos, text] : at) r.replace(pos - 1, text.size(), text);
  return r + "A\r\n";
}

// The fixture registers the company, utility and form-engine functions and the "teliva" form. It
// also sets the producer code that the golden "B" records show at position 74.
class AnnualVatTest : public TaxFilesTest {
 protected:
  AnnualVatTest() {
    company::registerCompany(rt);
    util::registerUtilFunctions(rt);
    forms::registerFormEngine(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("teliva"));
    rt.settings().others["CFPRODUTTORE"] = txt("99999999999");
  }
  // Whether the program has its archive version test.
  virtual bool versionTest() const { return true; }
  // There are three companies of the same person in charge, ROSSI. alfa is ready with 125000 due,
  // beta is already transmitted ("T"), and gamma is ready with a credit of 300. The sender's
  // fiscal code is in alfa's "studio" record. The test ends back in alfa, so later tests can check
  // that a run leaves the default path there.
  void SetUp() override {
    if (versionTest()) passVersionTests();
    std::filesystem::create_directories(dir + "/dati/spool");
    enter("alfa.001", "001", "studio");
    append("studio", {{"CODFIS", txt("RSSMRA70A01H501S")}, {"TIPO", txt("10")}});
    areas().closeAll();
    company("alfa.001", "001", "ROSSI", "01234567897", "");
    company("beta.002", "002", "ROSSI", "11111111115", "");
    company("gamma.003", "003", "ROSSI", "22222222220", "");
    communication("alfa.001", "001", "P", "", 125000, 0);
    communication("beta.002", "002", "T", "BTABTA80A01H501X", 0, 5);
    communication("gamma.003", "003", "P", "GMMGMM80A01H501R", 0, 300);
    back("alfa.001", "001");
  }
  // A valid VAT number of its own per company: 11111111115, 22222222220, 33333333335.
  static std::string vatOf(const char* code) {
    // Ten copies of the code's third character, then the character of `checks` at that digit's
    // index: "002" gives 2222222222 and then checks[2] = '0'. Only codes ending in 1 to 3 reach a
    // digit.
    const char* checks = "?505";
    return std::string(10, code[2]) + checks[code[2] - '0'];
  }
  // Writes one 2026 "iva" record into the company's folder. The transmission date of 10 Feb 2027
  // comes out as "10022027" at position 470. Closing every area afterwards lets the next enter()
  // open another folder.
  void communication(const std::string& folder, const char* code, const char* status, const char* fiscal, double due,
                     double credit) {
    enter(folder, code, "iva");
    append("iva", {{"ANNO", txt("2026")}, {"RAGSOC", txt("DITTA " + folder)}, {"CFISC", txt(fiscal)},
                   {"PIVA", txt(vatOf(code))}, {"CODATT", txt("471100")}, {"CARICA", txt("1")},
                   {"PRONTA", txt(status)}, {"CD0101", num(1000)}, {"CD0601", num(due)}, {"CD0602", num(credit)},
                   {"CFINTER", txt("RSSMRA70A01H501S")}, {"IVACONTR", txt("S")},
                   {"DATATRA", Value::date(Date::fromYmd(2027, 2, 10))}});
    areas().closeAll();
  }
  std::string status(const std::string& folder, const char* code) {
    return firstRecordField(folder, code, "iva", "PRONTA");
  }
  // Writes "IVC27ROSSI" for the companies of ROSSI; `final` decides whether a run may move the
  // statuses to "T".
  TaxFileResult write(bool final) {
    AnnualVatRequest r;
    r.fileName = "IVC27ROSSI";
    r.responsible = "ROSSI";
    r.final = final;
    return writeAnnualVatFile(rt, r);
  }
  std::string file() { return readFile(dir + "/dati/ivatel/IVC27ROSSI"); }
};

// beta is already transmitted, so only alfa and gamma are processed, in that order, and the "Z"
// record counts them as 000000002.
TEST_F(AnnualVatTest, TwoReadyCompaniesMakeTheGoldenFile) {
  const TaxFileResult out = write(true);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "gamma.003"}));
  // Fifteen 11-character amount fields from position 248: CD0101's 1000 right-aligned in the first
  // field, and 7 + 4 + 14 × 11 = 165 characters in all.
  const std::string amounts = [] {
    std::string a = std::string(11 - 4, ' ') + "1000" + std::string(14 * 11, ' ');
    return a;
  }();
  const auto b = [&](const std::string& id, const std::string& name, const std::string& vat, const std::string& due,
                     const std::string& credit) {
    // The due and credit amounts are 11 characters, right-aligned, and blank when zero. alfa has
    // no fiscal code of its own, so its VAT number takes the identity field at position 2.
    return golden('B', {{2, id},          {74, "99999999999"},     {90, "0"},           {91, name},
                        {195, "2026"},   {199, vat},              {210, "471100"},     {235, "01"},
                        {248, amounts},  {424, due},              {435, credit},       {446, "1"},
                        {447, "RSSMRA70A01H501S"}, {463, "00000"}, {468, "1"}, {469, "0"}, {470, "10022027"}, {478, "1"}});
  };
  const std::string expected =
      golden('A', {{16, "IVC10"}, {21, "10"}, {23, "RSSMRA70A01H501S"}, {522, "00000000"}}) +
      b("11111111115", "DITTA alfa.001", "11111111115", "     125000", std::string(11, ' ')) +
      b("GMMGMM80A01H501R", "DITTA gamma.003", "33333333335", std::string(11, ' '), "        300") +
      golden('Z', {{16, "000000002"}});
  const std::string f = file();
  EXPECT_EQ(f, expected);
  EXPECT_EQ(checkTaxFile(f, "B"), std::vector<std::string>{});
  // The final run moved alfa and gamma from "P" to "T"; beta was "T" before and stays so.
  EXPECT_EQ(status("alfa.001", "001"), "T");
  EXPECT_EQ(status("beta.002", "002"), "T");
  EXPECT_EQ(status("gamma.003", "003"), "T");
}

// A run that is not final still writes a checkable file. The final run after it gives 4 records
// (A, two B, Z), so the second run replaces the file instead of adding to it.
TEST_F(AnnualVatTest, ARunThatIsNotFinalLeavesThemReady) {
  ASSERT_TRUE(write(false).ok());
  EXPECT_EQ(checkTaxFile(file(), "B"), std::vector<std::string>{});
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
  // The run can be repeated.
  ASSERT_TRUE(write(true).ok());
  EXPECT_EQ(file().size(), 4 * kRecordWidth);
}

// A directory standing where the file should go makes the write fail, and no status becomes "T".
TEST_F(AnnualVatTest, AFileThatCannotBeWrittenLeavesEveryStatus) {
  std::filesystem::create_directories(dir + "/dati/ivatel/IVC27ROSSI/taken");
  const TaxFileResult out = write(true);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

// With this table record in gamma's folder, gamma is skipped and keeps "P"; only alfa is
// processed.
TEST_F(AnnualVatTest, ACompanyThatDoesNotSendIsLeftOut) {
  enter("gamma.003", "003");
  append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("102")}, {"FILLER", txt("SN")}});
  back("alfa.001", "001");
  const TaxFileResult out = write(true);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001"}));
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

// These answers on the PRG571 form lead to a final run, since alfa ends at "T". The screen's call
// returns false, yet it shows the success message with the processed list, and the default path
// goes back to alfa.
TEST_F(AnnualVatTest, TheScreenWritesTheFileTheUserNames) {
  backend->key(key::kDown);
  backend->key(key::kDown);
  backend->text("S");
  backend->key(key::kF10);
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("PRG571"));
  EXPECT_TRUE(sawText("Operazione eseguita correttamente")) << "the processed list";
  EXPECT_TRUE(sawText("alfa.001"));
  EXPECT_EQ(checkTaxFile(file(), "B"), std::vector<std::string>{});
  EXPECT_EQ(status("alfa.001", "001"), "T");
  EXPECT_EQ(rt.settings().defaultPath, companyPath("alfa.001"));
}

// The reset turns every "T" of ROSSI's companies back to "P", beta included. The next final run
// therefore writes all three: A, three B and Z make 5 records.
TEST_F(AnnualVatTest, TransmittedCommunicationsGoBackToReady) {
  ASSERT_TRUE(write(true).ok());
  const ResetResult r = resetCommunications(rt, "ROSSI", "PRONTA");
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.changed, (std::vector<std::string>{"alfa.001", "beta.002", "gamma.003"}));
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("beta.002", "002"), "P");
  // Sent again, all three.
  ASSERT_TRUE(write(true).ok());
  EXPECT_EQ(checkTaxFile(file(), "B"), std::vector<std::string>{});
  EXPECT_EQ(file().size(), 5 * kRecordWidth);
  EXPECT_EQ(rt.settings().defaultPath, companyPath("alfa.001"));
}

// SCRIVIRECB writes the open record's "B" to the file of the private handle H.
TEST_F(AnnualVatTest, ScriviRecBWritesTheOpenRecordToTheFileOfH) {
  // FCREATE and FCLOSE are needed to give SCRIVIRECB a handle.
  files::registerFileFunctions(rt);
  enter("gamma.003", "003", "tabe\xA7iva");
  {
    // H is declared in a private scope, so it lasts only for this block; FCLOSE takes its value
    // before the scope ends.
    PrivateScope scope(rt);
    scope.declare("H", call("FCREATE", {txt(dir + "/b.ivc")}));
    EXPECT_TRUE(ok("SCRIVIRECB"));
    call("FCLOSE", {*rt.service<Variables>().find("H")});
  }
  back("alfa.001", "001");
  ASSERT_TRUE(write(false).ok());
  // The non-final file holds A, alfa's B, gamma's B and Z, so gamma's record is the third slice of
  // kRecordWidth.
  EXPECT_EQ(readFile(dir + "/b.ivc"), file().substr(2 * kRecordWidth, kRecordWidth));
}

// Skips passVersionTests, so the screen finds no archive version.
class AnnualVatWithoutVersionTest : public AnnualVatTest {
 protected:
  bool versionTest() const override { return false; }
};

TEST_F(AnnualVatWithoutVersionTest, TheScreenSaysTheFunctionIsNotAvailableYet) {
  backend->key(key::kF10);
  backend->key(key::kEnter);
  call("PRG571");
  EXPECT_TRUE(sawText("funzione non ancora disponibile"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVC27ROSSI"));
}

}  // namespace
}  // namespace kob::taxfiles::test

namespace kob::taxfiles::test {
namespace {

// One identity spoilt in both ready communications (alfa, gamma) or in the
// sender's record; `named` is what the refusal says ("" for the valid run).
struct AnnualCase {
  const char* label;
  const char* alias;  // "iva" or "studio"
  // Each pair is written into every record of `alias`.
  std::vector<std::pair<const char*, const char*>> fields;
  // An empty text marks the case that must succeed.
  const char* named;
};

class AnnualVatIdentityTest : public AnnualVatTest, public ::testing::WithParamInterface<AnnualCase> {};

// A "studio" change spoils only the sender's record in alfa. An "iva" change spoils both ready
// companies. Either way the whole run must be refused before a file exists, and both companies
// keep "P".
TEST_P(AnnualVatIdentityTest, AWrongIdentityIsRefusedBeforeAnythingIsWritten) {
  const AnnualCase& c = GetParam();
  const auto every = [](dbf::WorkArea&) { return true; };
  for (const auto& [field, value] : c.fields) {
    if (std::string(c.alias) == "studio") {
      change("alfa.001", "001", "studio", every, field, value);
      continue;
    }
    change("alfa.001", "001", "iva", every, field, value);
    change("gamma.003", "003", "iva", every, field, value);
  }
  const TaxFileResult out = write(true);
  if (!*c.named) {
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(checkTaxFile(file(), "B"), std::vector<std::string>{});
    return;
  }
  EXPECT_FALSE(out.ok()) << c.label;
  EXPECT_NE(out.message.find(c.named), std::string::npos) << c.label << ": " << out.message;
  EXPECT_EQ(out.message.find("Operazione eseguita correttamente"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/dati/ivatel/IVC27ROSSI")) << c.label;
  EXPECT_EQ(status("alfa.001", "001"), "P");
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

// Blanking name, fiscal code, VAT number and activity code together is refused on the missing
// name, which is the first message checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnualVatIdentityTest,
    ::testing::Values(
        AnnualCase{"valid", "iva", {}, ""},
        AnnualCase{"no intermediary", "studio", {{"CODFIS", ""}},
                   "Codice fiscale dell'intermediario (Dati intermediario) mancante"},
        AnnualCase{"company fiscal code", "iva", {{"CFISC", "ABCDEFGHIJK"}},
                   "Codice fiscale non valido: \"ABCDEFGHIJK\" (comunicazione IVA annuale)"},
        AnnualCase{"VAT number", "iva", {{"PIVA", "01234567890"}},
                   "Partita IVA non valida: \"01234567890\" (comunicazione IVA annuale)"},
        AnnualCase{"record without identity", "iva", {{"RAGSOC", ""}, {"CFISC", ""}, {"PIVA", ""}, {"CODATT", ""}},
                   "Ragione sociale mancante (comunicazione IVA annuale)"}));

// A company left out is named with why; the others are written and only
// they are said processed.
TEST_F(AnnualVatTest, ACompanyWithoutAValidIdentityIsLeftOutAndNamed) {
  // Only gamma is spoilt here, so the run goes on: gamma is left out with a note, and the file
  // holds A, alfa's B and Z.
  change("gamma.003", "003", "iva", [](dbf::WorkArea&) { return true; }, "PIVA", "");
  const TaxFileResult out = write(true);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001"}));
  ASSERT_EQ(out.notes.size(), 1u);
  EXPECT_NE(out.notes[0].find("Azienda gamma.003 esclusa: Partita IVA mancante"), std::string::npos) << out.notes[0];
  EXPECT_EQ(file().size(), 3 * kRecordWidth);
  EXPECT_EQ(status("gamma.003", "003"), "P");
}

// Made ready, a communication without an identity takes the company card's:
// name, VAT number, fiscal code and activity code; what it holds is kept.
TEST_F(AnnualVatTest, AReadyCommunicationTakesItsIdentityFromTheCompanyCard) {
  // Company-card records in alfa's table: name parts, an activity code after 18 blanks and a
  // further setting. Together with the fiscal code from setting A002, they are what the status
  // change copies into the emptied communication.
  enter("alfa.001", "001");
  append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("000")}, {"DESCR", txt("ALFA")}, {"FILLER", txt("SRL")}});
  append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("003")}, {"DESCR", txt(std::string(18, ' ') + "461900")}});
  append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("100")}, {"FILLER", txt("N")}});
  back("alfa.001", "001");
  setting("alfa.001", "001", "A002", "FILLER", "RSSMRA70A01H501S");
  for (const char* field : {"RAGSOC", "CFISC", "PIVA", "CODATT", "PRONTA"})
    change("alfa.001", "001", "iva", [](dbf::WorkArea&) { return true; }, field, "");
  enter("alfa.001", "001", "tabe\xA7iva");
  // Making the record ready fills only the empty identity fields. The VAT number 01234567897 comes
  // from the company created in SetUp.
  const common::Outcome ready = setCommunicationStatus(rt, "PRONTA", "P");
  ASSERT_TRUE(ready.ok()) << ready.message;
  back("alfa.001", "001");
  EXPECT_EQ(trimmed(firstRecordField("alfa.001", "001", "iva", "RAGSOC")), "ALFA SRL");
  EXPECT_EQ(trimmed(firstRecordField("alfa.001", "001", "iva", "PIVA")), "01234567897");
  EXPECT_EQ(trimmed(firstRecordField("alfa.001", "001", "iva", "CFISC")), "RSSMRA70A01H501S");
  EXPECT_EQ(trimmed(firstRecordField("alfa.001", "001", "iva", "CODATT")), "461900");
  const TaxFileResult out = write(false);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.processed, (std::vector<std::string>{"alfa.001", "gamma.003"}));
  // alfa's "B" is the second record. Its fiscal code now fills position 2, its name sits at 91,
  // and the VAT number (199–209) runs straight into the activity code at 210.
  const std::string b = file().substr(kRecordWidth, kRecordWidth);
  EXPECT_EQ(b.substr(1, 16), "RSSMRA70A01H501S");
  EXPECT_EQ(b.substr(90, 8), "ALFA SRL");
  EXPECT_EQ(b.substr(198, 17), "01234567897461900");
}

}  // namespace
}  // namespace kob::taxfiles::test
