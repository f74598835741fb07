// The communications kept by hand: the intermediary's data (PRG572 and its
// F10 DATI over the forms "interm", "intermf", "intermg"), the situation of
// the companies (PRG573, PRG592), the status set on the current company
// (PRG5741, PRG5931) and the printed annual VAT communication (PRG575),
// checked by qpdf and read back by pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "books/company/company_module.h"
#include "books/taxfiles/situation.h"
#include "books/taxfiles/status_box.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "tests/support/run_program.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/util/register.h"
#include "taxfiles_fixture.h"

namespace kob::taxfiles::test {
namespace {

// Fixture for the communications tests. Four companies share a temporary data directory: three
// belong to ROSSI and one to BIANCHI, so the situation lists can be checked for whom they leave
// out.
class CommunicationsTest : public TaxFilesTest {
 protected:
  CommunicationsTest() {
    company::registerCompany(rt);
    util::registerUtilFunctions(rt);
    forms::registerFormEngine(rt);
    report::registerReportFunctions(rt);
    for (const char* f : {"ivatel", "interm", "intermf", "intermg"})
      rt.service<forms::FormCatalog>().add(kob::testing::resourceForm(f));
    // The container is static, so it is built once and reused by every test in the process. It
    // holds the tables SitIvaT, SitIvaC and ivc2010, which the resource file is started over.
    static const std::string container = data::test::tablesContainer({"SitIvaT", "SitIvaC", "ivc2010"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  void SetUp() override {
    // The spool folder under dati is created before any program runs.
    std::filesystem::create_directories(dir + "/dati/spool");
    company("alfa.001", "001", "ROSSI", "01234567897", "RSSMRA70A01H501S");
    company("beta.002", "002", "ROSSI", "11111111115", "");
    company("gamma.003", "003", "ROSSI", "22222222220", "");
    company("delta.004", "004", "BIANCHI", "33333333335", "");
    // Delta has an A102 record, and gamma has none. Alfa's " S " keeps the annual communication
    // and leaves the multi-purpose flag blank. Beta's " SN" keeps the annual one but has N in the
    // third place, which leaves it out of the multi-purpose one.
    keeps("alfa.001", "001", " S ");
    keeps("beta.002", "002", " SN");
    keeps("delta.004", "004", " S ");
    // Alfa is ready (P) in both communications with 125000 due. Beta is transmitted (T) with a 300
    // credit. Gamma is ready for the annual communication but blank for the multi-purpose one.
    // Delta gets no iva record.
    communication("alfa.001", "001", "P", "P", 125000, 0);
    communication("beta.002", "002", "T", "T", 0, 300);
    communication("gamma.003", "003", "P", "", 0, 0);
    // Leaves alfa as the current company, which the screen tests work on.
    back("alfa.001", "001");
  }
  // A102 FILLER: 2 the annual VAT communication, 3 the multi-purpose one.
  void keeps(const std::string& folder, const char* code, const char* filler) {
    enter(folder, code);
    append("tabe", {{"TIPO", txt("A")}, {"CODICE", txt("102")}, {"FILLER", txt(filler)}});
    // Closes every area, so nothing of this company stays open when the next one is entered.
    areas().closeAll();
  }
  // Writes one 2026 record into the company's iva table. vat goes to PRONTA, mp to PRONTA_COR, due
  // to CD0601 and credit to CD0602. Every company gets the same CFISC and PIVA here, so codes
  // shown per company in the lists cannot come from this record.
  void communication(const std::string& folder, const char* code, const char* vat, const char* mp, double due,
                     double credit) {
    enter(folder, code, "iva");
    append("iva", {{"ANNO", txt("2026")}, {"RAGSOC", txt("DITTA " + folder)}, {"CFISC", txt("RSSMRA70A01H501S")},
                   {"PIVA", txt("01234567897")}, {"CODATT", txt("471100")}, {"PRONTA", txt(vat)},
                   {"PRONTA_COR", txt(mp)}, {"CD0101", num(98765)}, {"CD0601", num(due)}, {"CD0602", num(credit)},
                   {"IVACONTR", txt("S")}, {"DATATRA", Value::date(Date::fromYmd(2027, 2, 10))}});
    areas().closeAll();
  }
  // Reads a field of the first studio record under alfa. It returns "?" when the table is empty,
  // so a missing record can be told apart from a blank field, which comes back as "". It ends with
  // back() so alfa stays current.
  std::string studio(const char* field) {
    enter("alfa.001", "001", "studio");
    dbf::WorkArea* s = areas().find("studio");
    s->goTop();
    const std::string v = s->eof() ? "?" : trimmed(s->text(field));
    back("alfa.001", "001");
    return v;
  }
  std::string status(const std::string& folder, const char* code, const char* field) {
    return firstRecordField(folder, code, "iva", field);
  }
};

// The keys are queued before PRG572 runs. They are the code, then S for a natural person, then F10
// to open the person's form, then surname, name and sex, then F10 to save. A person is stored with
// TIPO "10".
TEST_F(CommunicationsTest, TheIntermediaryAsANaturalPerson) {
  backend->text("01234567897");
  backend->key(key::kDown);
  backend->text("S");
  backend->key(key::kF10);  // DATI: the person's form
  backend->text("ROSSI");
  backend->key(key::kDown);
  backend->text("MARIO");
  backend->key(key::kDown);
  backend->text("M");
  backend->key(key::kF10);
  call("PRG572");
  EXPECT_TRUE(sawText("DATI INTERMEDIARIO CHE EFFETTUA LA TRASMISSIONE TELEMATICA"));
  EXPECT_EQ(studio("CODFIS"), "01234567897");
  EXPECT_EQ(studio("PFISICA"), "S");
  EXPECT_EQ(studio("TIPO"), "10");
  EXPECT_EQ(studio("COGNOME"), "ROSSI");
  EXPECT_EQ(studio("NOME"), "MARIO");
  EXPECT_EQ(studio("SESSO"), "M");
  EXPECT_EQ(studio("RAGSOC"), "");
}

// The malformed code keeps the cursor in its field, and the three Esc leave the program. The "?"
// proves that no studio record was written at all.
TEST_F(CommunicationsTest, TheIntermediarysCodeIsCheckedWhereItIsTyped) {
  backend->text("ABC123");
  backend->key(key::kDown);  // refused: the field is not left
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  backend->key(key::kEsc);
  call("PRG572");
  EXPECT_TRUE(sawText("Valore errato o non ammesso"));
  EXPECT_EQ(studio("CODFIS"), "?");
}

// A person record with VERDI is stored first. Saving as a company (N) sets TIPO "11", fills RAGSOC
// and blanks COGNOME.
TEST_F(CommunicationsTest, TheIntermediaryAsACompanyClearsThePersonsFields) {
  enter("alfa.001", "001", "studio");
  append("studio", {{"CODFIS", txt("X")}, {"PFISICA", txt("S")}, {"TIPO", txt("11")}, {"COGNOME", txt("VERDI")}});
  back("alfa.001", "001");
  backend->text("01234567897");
  backend->key(key::kDown);
  backend->text("N");
  backend->key(key::kF10);  // DATI: the company's form
  backend->text("STUDIO ROSSI SRL");
  backend->key(key::kF10);
  call("PRG572");
  EXPECT_EQ(studio("CODFIS"), "01234567897");
  EXPECT_EQ(studio("TIPO"), "11");
  EXPECT_EQ(studio("RAGSOC"), "STUDIO ROSSI SRL");
  EXPECT_EQ(studio("COGNOME"), "");
}

// Gamma is missing because it has no A102 record, and delta belongs to BIANCHI. Alfa shows its
// 125.000,00 in the due column. Beta shows its 300,00 in the credit column, with a blank code
// column even though its iva record has a CFISC.
TEST_F(CommunicationsTest, TheAnnualVatSituationListsTheCompaniesThatKeepIt) {
  const std::vector<std::string> lines = situationLines(rt, Communication::AnnualVat, "ROSSI");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "alfa.001       RSSMRA70A01H501S Pronta     125.000,00          ");
  EXPECT_EQ(lines[1], "beta.002                        Trasmessa                300,00");
  // Building the list leaves the current company path on alfa.
  EXPECT_EQ(rt.settings().defaultPath, companyPath("alfa.001"));
}

// Beta drops out for the N in the third place of its filler. Gamma is listed with no A102 record
// at all, and reads NON PRONTA because its PRONTA_COR is empty. Gamma's column shows its company's
// 22222222220, not the iva record's PIVA.
TEST_F(CommunicationsTest, TheMultiPurposeSituationTakesBlankAndS) {
  const std::vector<std::string> lines = situationLines(rt, Communication::MultiPurpose, "ROSSI");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "alfa.001       RSSMRA70A01H501S PRONTA");
  EXPECT_EQ(lines[1], "gamma.003      22222222220      NON PRONTA");
}

// An unknown person gives an empty list, and the screen reports it.
TEST_F(CommunicationsTest, NoCompanyOfThePersonSaysSo) {
  EXPECT_TRUE(situationLines(rt, Communication::AnnualVat, "NESSUNO").empty());
  backend->text("NESSUNO");
  backend->key(key::kF10);
  backend->key(key::kEnter);
  call("PRG573");
  EXPECT_TRUE(sawText("Nessuna azienda con Comunicazione Annuale IVA"));
}

// The test is skipped where pdftotext is not on the path. The long pause gives the print time to
// produce the PDF before the last Enter. The PDF is looked for only in the top of dir.
TEST_F(CommunicationsTest, TheSituationScreenShowsTheListAndPrintsIt) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("pdftotext").empty(), "pdftotext mancante");
  backend->key(key::kF10);
  backend->key(key::kEsc);    // the list
  backend->key(key::kEnter);  // printed
  backend->key(key::kDown);
  backend->key(key::kEnter);  // as a PDF
  backend->pause(60000);
  backend->key(key::kEnter);  // the file made
  call("PRG592");
  EXPECT_TRUE(sawText("Situazione comunicazioni ai fini IVA"));
  EXPECT_TRUE(sawText("gamma.003      22222222220      NON PRONTA"));
  EXPECT_TRUE(sawText("Stampo la situazione?"));
  std::string pdf;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".pdf") pdf = e.path().string();
  ASSERT_FALSE(pdf.empty());
  int status = 0;
  const std::string text = kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdf, "-"}, status);
  EXPECT_NE(text.find("SITUAZIONE DITTE - COMUNICAZIONE DATI SENSIBILI AI FINI IVA ANNO : 2026"), std::string::npos) << text;
  EXPECT_NE(text.find("alfa.001       RSSMRA70A01H501S PRONTA"), std::string::npos) << text;
  EXPECT_NE(text.find("gamma.003"), std::string::npos) << text;
}

// The status buttons are numbered N=1, P=2, T=3, and a blank status also selects 1. Alfa starts at
// P, so Enter keeps button 2, while Right then Enter moves to button 3 and stores T.
TEST_F(CommunicationsTest, TheStatusBoxPreselectsTheCurrentStatus) {
  EXPECT_EQ(statusButton("N"), 1);
  EXPECT_EQ(statusButton("P"), 2);
  EXPECT_EQ(statusButton("T"), 3);
  EXPECT_EQ(statusButton(""), 1);
  EXPECT_EQ(statusOfButton(4), "");
  backend->key(key::kEnter);  // PRONTA stays
  call("PRG5741");
  EXPECT_TRUE(sawText("Attualmente la comunicazione risulta essere PRONTA"));
  EXPECT_EQ(status("alfa.001", "001", "PRONTA"), "P");
  backend->key(key::kRight);
  backend->key(key::kEnter);  // TRASMESSA
  call("PRG5741");
  EXPECT_EQ(status("alfa.001", "001", "PRONTA"), "T");
}

// With gamma's iva2026.dbf removed, PRG5931 still ends with a first record. Enter on the
// preselected first button stores N in PRONTA_COR.
TEST_F(CommunicationsTest, ABlankStatusPreselectsTheFirstAndAnEmptyTableGetsItsRecord) {
  std::filesystem::remove(companyPath("gamma.003") + "/iva2026.dbf");
  back("gamma.003", "003");
  backend->key(key::kEnter);
  call("PRG5931");
  EXPECT_TRUE(sawText("NON PRONTA"));
  EXPECT_EQ(status("gamma.003", "003", "PRONTA_COR"), "N");
}

// Beta's N in its A102 filler stops the change: the message is shown and PRONTA_COR stays T.
TEST_F(CommunicationsTest, ACompanyLeftOutOfTheMultiPurposeCommunicationIsToldSo) {
  back("beta.002", "002");
  backend->key(key::kEnter);
  call("PRG5931");
  EXPECT_TRUE(sawText("Azienda esclusa dalla Comunicazione dati rilevanti ai fini IVA"));
  EXPECT_EQ(status("beta.002", "002", "PRONTA_COR"), "T");
}

TEST_F(CommunicationsTest, TheAnnualVatFormPrintsWithoutItsImageAndSaysSo) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  backend->pause(60000);
  backend->key(key::kEnter);
  backend->key(key::kEnter);
  call("PRG575");
  EXPECT_TRUE(sawText("Immagini di sfondo non trovate"));
  const std::string pdf = companyPath("alfa.001") + "/ivc_001_2026.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = checkedPdfText(pdf);
  EXPECT_NE(text.find("COMUNICAZIONE ANNUALE DATI IVA - ANNO 2026"), std::string::npos) << text;
  EXPECT_NE(text.find("R S S M R A 7 0 A 0 1 H 5 0 1 S"), std::string::npos) << text;
  EXPECT_NE(text.find("98.765"), std::string::npos) << text;
  EXPECT_NE(text.find("125.000"), std::string::npos) << text;
  EXPECT_NE(text.find("10/02/2027"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::taxfiles::test
