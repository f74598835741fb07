// A generation of the invoice-data communication over a company folder:
// the VAT rows of the journal read and totalled, the files stored in the
// register (purchases with their numbers) and written to "ivatel" as sent
// (purchases with "Numero" 0), passing the official schema; a second run
// asks before overwriting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/vatcomm/df_amend.h"
#include "books/vatcomm/df_run.h"
#include "books/vatcomm/ivp_register.h"
#include "books/vatcomm/tax_folders.h"
#include "books/vatcomm/vatcomm_module.h"
#include "platform/console/keys.h"
#include "platform/files/filesystem.h"
#include "platform/os/desktop.h"
#include "tests/books/vat/ivp_fixture.h"
#include "tests/books/vat/xmllint_check.h"
#include "tests/books/vatcomm/df_receipt.h"
#include "tests/books/vatcomm/pdf_text.h"
#include "tests/vorlan/data/data_fixture.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/data/table_open.h"

namespace kob::vatcomm {
namespace {

class DfRunTest : public vat::test::IvpTest {
 protected:
  void SetUp() override {
    registerVatComm(rt);
    setCode("A001", "VIA ROMA 1", "F205  20100");
    rt.service<os::Desktop>().setOpener([this](const std::string& p, std::string&) {
      opened.push_back(p);
      return true;
    });
    ASSERT_TRUE(ok("NETAPRFILE", {txt("com\xA7" "ana\xA7mov")}));
    ASSERT_NE(appendAsIs("com", {{"CODICE", txt("F205")}, {"COMUNE", txt("MILANO")}, {"PROVINCIA", txt("MI")}}), 0u);
    ASSERT_NE(appendAsIs("com", {{"CODICE", txt("Z110")}, {"COMUNE", txt("FRANCIA")}, {"CODNAZ", txt("FR")}}), 0u);
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000010")}, {"RAGSOC", txt("FOURNITURES DE PARIS")},
                                 {"INDIRI", txt("RUE DE RIVOLI 10")}, {"LOCALITA", txt("PARIS")}, {"CODCOM", txt("Z110")},
                                 {"NAZION", txt("FR")}, {"PARIVA", txt("12345678901")}}),
              0u);
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000020")}, {"RAGSOC", txt("CLIENT DE LYON")},
                                 {"INDIRI", txt("PLACE BELLECOUR 1")}, {"LOCALITA", txt("LYON")}, {"CODCOM", txt("Z110")},
                                 {"NAZION", txt("FR")}, {"PARIVA", txt("98765432109")}}),
              0u);
    vatRow("I", "A", "A ", "000010", day(3, 4), "F000010", " 22  ", 1000, 220);
    vatRow("I", "A", "A ", "000010", day(3, 4), "F000010", " 22  ", 500, 110);
    vatRow("J", "V", "V ", "000001", day(3, 9), "C000020", " 10  ", 200, 20);
    areas().closeAll();
  }
  void vatRow(const char* letter, const char* cls, const char* type, const char* number, Date d, const char* party,
              const char* code, double taxable, double tax) {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)}, {"CAUS", txt(type)}, {"CDOC", txt(cls)}, {"NDOC", txt(number)},
                                 {"RIGA", txt(letter)}, {"CONTIP", txt("G")}, {"CODICE", txt("600101")},
                                 {*cls == 'A' ? "DARE" : "AVERE", num(taxable)}, {"IVA", num(tax)}, {"ALIQUO", txt(code)},
                                 {"DESCR", txt(party)}}),
              0u);
  }
  common::Outcome run(int answer = 1) {
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7liq\xA7mov")}));
    DfRequest r;
    r.year = kYear;
    r.kind = 'T';
    r.number = 1;
    const common::Outcome o = DfRun(rt).generate(r, [&](const std::string& q) {
      questions.push_back(q);
      return answer;
    });
    areas().closeAll();
    return o;
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The receipt `text` stored in the record of `key`.
  void setReceipt(const std::string& key, const std::string& text) {
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("liq")}));
    dbf::WorkArea& liq = area("liq");
    liq.setOrder(1);
    ASSERT_TRUE(liq.seek(txt(key), false, false) && liq.found() && liq.lockRecord(liq.recno(), true));
    liq.put(liq.fieldPos("RICINV") - 1, txt(text));
    ASSERT_TRUE(liq.commit());
    areas().closeAll();
  }
  // The files of the folder "ivatel" and of its receipts.
  std::vector<std::string> taxFiles() {
    std::vector<std::string> out;
    const std::string folder = rt.service<files::FileSystem>().onDisk(TaxFolders(rt).base());
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
      if (e.is_regular_file()) out.push_back(e.path().string());
    return out;
  }
  std::vector<std::string> opened, questions;
};

TEST_F(DfRunTest, AQuarterGivesOneFilePerSideStoredAndWritten) {
  const common::Outcome o = run();
  ASSERT_TRUE(o.ok()) << o.message;
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].key, "263C1");
  EXPECT_EQ(s[1].key, "263F1");
  EXPECT_EQ(s[1].name, std::string("IT") + vat::test::kVat + "_DF_263F1");
  // Two rows of one code are one summary of 1,500.00.
  EXPECT_NE(s[1].xml.find("<ImponibileImporto>1500.00</ImponibileImporto><DatiIVA><Imposta>330.00</Imposta>"),
            std::string::npos)
      << s[1].xml;
  EXPECT_NE(s[1].xml.find("<Numero>A 000010</Numero>"), std::string::npos);
  ASSERT_EQ(opened.size(), 2u);
  const std::string disk = slurp(opened[1]);
  EXPECT_NE(disk.find("<Numero>0</Numero>"), std::string::npos);
  EXPECT_EQ(disk.find("A 000010"), std::string::npos);
  EXPECT_NE(disk.find("<IdPaese>FR</IdPaese>"), std::string::npos);
  if (::kob::test::schemaAvailable(::kob::test::kDatiFatturaSchema)) {
    EXPECT_EQ(::kob::test::xmllint(disk, ::kob::test::kDatiFatturaSchema), 0) << disk;
    EXPECT_EQ(::kob::test::xmllint(slurp(opened[0]), ::kob::test::kDatiFatturaSchema), 0);
  }
}

TEST_F(DfRunTest, ASecondRunAsksAndNoTakesTheNextProgressive) {
  ASSERT_TRUE(run().ok());
  ASSERT_TRUE(run(2).ok());
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_NE(questions[0].find("_DF_263C1"), std::string::npos) << questions[0];
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[1].key, "263C2");
  EXPECT_EQ(s[3].key, "263F2");
  ASSERT_TRUE(run(1).ok());
  EXPECT_EQ(stored().size(), 4u) << "Yes replaces the last file";
}

// Past the fifteenth file of a period and side the register refuses an
// annulment as the generation does, and stores nothing.
TEST_F(DfRunTest, AnAnnulmentPastTheFifteenthFileIsRefused) {
  ASSERT_TRUE(run().ok());
  ASSERT_TRUE(ok("NETAPRFILE", {txt("liq")}));
  for (int i = 2; i <= 15; ++i)
    ASSERT_NE(appendAsIs("liq", {{"PROTINV", txt(std::string("263C") + DatiFattura::hexDigit(i))},
                                 {"NOMEFILE", txt("IT01234567897_DF_263C" + std::string(1, DatiFattura::hexDigit(i)))},
                                 {"FILEXML", txt("<DTE/>")},
                                 {"RICINV", txt("<EsitoFile><IDFile>12345678901234" + std::to_string(i % 10) +
                                                "</IDFile></EsitoFile>")}}),
              0u);
  dbf::WorkArea& liq = area("liq");  // the receipt of the first file, 263C1, the list's first line
  liq.setOrder(1);
  ASSERT_TRUE(liq.seek(txt("263C1"), false, false) && liq.found() && liq.lockRecord(liq.recno(), true));
  liq.put(liq.fieldPos("RICINV") - 1, txt("<EsitoFile><IDFile>123456789012345</IDFile></EsitoFile>"));
  ASSERT_TRUE(liq.commit());
  areas().closeAll();
  ASSERT_EQ(stored().size(), 16u);
  backend->key(key::functionKey(4, key::kShift));
  backend->key(key::kEnter);
  backend->key(key::kEsc);
  EXPECT_TRUE(ok("REGDATIFT"));
  EXPECT_TRUE(sawText("Superato il numero massimo"));
  EXPECT_EQ(stored().size(), 16u);
}

// The agency's receipt of a file, made from its message schema (its
// identifier in CDATA), is acquired into the file's record as it is, and
// gives the identifier the annulments and rectifications name.
TEST_F(DfRunTest, AReceiptOfTheMessageSchemaIsAcquired) {
  const std::string& receipt = kDfReceipt;
  if (::kob::test::schemaAvailable("datifattura/DatiFatturaMessaggiv2.0.xsd")) {
    EXPECT_EQ(::kob::test::xmllint(receipt, "datifattura/DatiFatturaMessaggiv2.0.xsd"), 0);
  }
  ASSERT_TRUE(run().ok());
  const std::string path = dir + "/IT" + vat::test::kVat + "_DF_263C1_ES_001.xml";
  std::ofstream(path, std::ios::binary) << receipt;
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7studio")}));
  ASSERT_TRUE(data::getArea(rt, "liq", false, true));
  const common::Outcome o =
      IvpRegister(rt).acquire(IvpRegister::Kind::Receipt, path, [](const std::string&) { return true; });
  areas().closeAll();
  ASSERT_TRUE(o.ok()) << o.message;
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].receipt, receipt);
  EXPECT_TRUE(s[1].receipt.empty());
  EXPECT_EQ(DfAmendments::fileId(s[0].receipt), std::optional<std::string>("123456789012345"));
}

TEST_F(DfRunTest, AnIncompleteCompanyIsNamedAndNothingIsStored) {
  setCode("A001", "", "");
  const common::Outcome o = run();
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.message.find("Dati dell'azienda incompleti (indirizzo comune CAP)"), std::string::npos) << o.message;
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(DfRunTest, APurchaseIsDatedByTheFirstHeadRowOfItsOwnDocument) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  const auto head = [&](const char* number, Date issued) {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(day(3, 4))}, {"CAUS", txt("A ")}, {"CDOC", txt("A")},
                                 {"NDOC", txt(number)}, {"RIGA", txt("A")}, {"DDOCUM", Value::date(issued)}}),
              0u);
  };
  head("000009", day(1, 5));  // another document of the same day
  head("000010", day(2, 20));
  head("000010", day(2, 25));  // a second head row of the document: the first counts
  areas().closeAll();
  ASSERT_TRUE(run().ok());
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NE(s[1].xml.find("<Data>" + day(2, 20).format("yyyy-mm-dd") + "</Data>"), std::string::npos) << s[1].xml;
  EXPECT_NE(s[1].xml.find("<DataRegistrazione>" + day(3, 4).format("yyyy-mm-dd") + "</DataRegistrazione>"),
            std::string::npos);
  EXPECT_NE(s[0].xml.find("<Data>" + day(3, 9).format("yyyy-mm-dd") + "</Data>"), std::string::npos) << s[0].xml;
}

TEST_F(DfRunTest, AnEmptyPeriodSaysSo) {
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7liq\xA7mov")}));
  DfRequest r;
  r.year = kYear;
  r.kind = 'T';
  r.number = 3;
  const common::Outcome o = DfRun(rt).generate(r, [](const std::string&) { return 1; });
  EXPECT_FALSE(o.ok());
  EXPECT_EQ(o.message, "Non trovate fatture nel periodo richiesto");
}

// On a console without a desktop no file can be opened: both files of the
// run are written all the same, and the note names each one not opened.
TEST_F(DfRunTest, WithoutADesktopEveryFileIsWrittenAndTheOpeningSaid) {
  std::vector<std::string> tried;
  rt.service<os::Desktop>().setOpener([&tried](const std::string& p, std::string& error) {
    tried.push_back(p);
    error = "nessun programma associato";
    return false;
  });
  const common::Outcome o = run();
  ASSERT_TRUE(o.ok()) << o.message;
  ASSERT_EQ(stored().size(), 2u);
  ASSERT_FALSE(tried.empty());
  const std::string base =
      std::filesystem::path(tried[0]).parent_path().string() + "/IT" + vat::test::kVat + "_DF_263";
  for (const char* side : {"C1.xml", "F1.xml"}) {
    EXPECT_TRUE(std::filesystem::exists(base + side)) << side;
    EXPECT_NE(o.message.find(std::string("_DF_263") + side), std::string::npos) << o.message;
  }
  EXPECT_EQ(tried.size(), 2u);
  EXPECT_NE(o.message.find("Impossibile aprire il file"), std::string::npos);
}

// Rows in the period, every one left out: the refusal says so, with the
// documents left out counted by reason; nothing is stored.
TEST_F(DfRunTest, APeriodWhoseInvoicesAreAllLeftOutSaysWhy) {
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
  dbf::WorkArea& ana = area("ana");
  for (ana.goTop(); !ana.eof(); ana.skip(1)) {
    ASSERT_TRUE(ana.lockRecord(ana.recno(), true));
    ana.put(ana.fieldPos("COMIVA") - 1, txt("7"));
    ASSERT_TRUE(ana.commit());
  }
  const common::Outcome o = run();
  EXPECT_FALSE(o.ok());
  EXPECT_EQ(o.message.rfind("Nessuna fattura da comunicare nel periodo: trimestre 1/" + std::to_string(kYear), 0), 0u)
      << o.message;
  EXPECT_NE(o.message.find("2 documenti esclusi"), std::string::npos) << o.message;
  EXPECT_NE(o.message.find("controparte esclusa dalla comunicazione: 2"), std::string::npos) << o.message;
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(opened.empty());
}

// The supplementary run as a person does it: the period on form "datift",
// then several documents not yet sent ticked in the list; one new file
// holds them all.
TEST_F(DfRunTest, TheSupplementaryRunSendsEveryDocumentTicked) {
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("datift"));
  rt.settings().confirm = true;  // a full field waits for Enter
  ASSERT_TRUE(run().ok());
  areas().closeAll();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  for (const char* number : {"000002", "000003"}) {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(day(3, 20))}, {"CAUS", txt("V ")}, {"CDOC", txt("V")},
                                 {"NDOC", txt(number)}, {"RIGA", txt("A")}, {"CONTIP", txt("C")},
                                 {"CODICE", txt("000020")}, {"DARE", num(110)}}),
              0u);
    vatRow("J", "V", "V ", number, day(3, 20), "C000020", " 10  ", 100, 10);
  }
  areas().closeAll();
  backend->text("T");
  backend->key(key::kEnter);
  backend->text("1");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the first document ticked
  backend->key(key::kDown);
  backend->key(key::kEnter);  // the second
  backend->key(key::kF10);
  backend->pause(1000);
  backend->key('N');  // not opened now
  backend->key(key::kEsc);
  EXPECT_TRUE(ok("INTEGRADATIFT", {txt("C")}));
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].key, "263C2");
  EXPECT_NE(s[1].xml.find("<Numero>V 000002</Numero>"), std::string::npos) << s[1].xml;
  EXPECT_NE(s[1].xml.find("<Numero>V 000003</Numero>"), std::string::npos) << s[1].xml;
}

// F7 in the register shows the stored receipt of the first file: the copy
// names the agency's sheet, without the CDATA marks; the page our own sheet
// makes of it, opened, passes tidy and shows the identifier and outcome.
TEST_F(DfRunTest, F7ShowsTheReceiptThroughOurOwnStyleSheet) {
  ASSERT_TRUE(run().ok());
  setReceipt("263C1", kDfReceipt);
  opened.clear();
  backend->key(key::kF7);
  backend->key(key::kEsc);
  EXPECT_TRUE(ok("REGDATIFT"));
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_TRUE(opened[0].ends_with("/ivatel/ricevute/ricevuta.xml.html")) << opened[0];
  const std::string page = test::fileText(opened[0]);
  for (const char* shown : {"123456789012345", "ES01", "IT01234567897_DF_213F1.xml"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  EXPECT_EQ(page.find("AAAA"), std::string::npos) << "the signature is left out";
  const std::string copy = test::fileText(opened[0].substr(0, opened[0].size() - 5));
  EXPECT_NE(copy.find("<?xml-stylesheet type=\"text/xsl\" href=\"" + opened[0].substr(0, opened[0].size() - 17) +
                      "DF_v2.0.xsl\"?><ns3:EsitoFile"),
            std::string::npos)
      << copy;
  EXPECT_EQ(copy.find("CDATA"), std::string::npos) << copy;
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("tidy").empty(), "tidy mancante");
  test::expectTidy(opened[0]);
}

// F8 in the register on the purchases' file: the list for the sheet of its
// side, each fiscal identifier and each invoice numbered, and the print of
// its invoices with their figures, which the independent checker passes.
TEST_F(DfRunTest, F8ListsTheInvoicesOfTheFile) {
  KOB_REQUIRE_OUTSIDE(test::pdfToolsThere(), "qpdf e pdftotext mancanti");
  report::registerReportFunctions(rt);
  static const std::string container = data::test::tablesContainer({"elencdf"});
  ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  ASSERT_TRUE(run().ok());
  backend->key(key::kDown);  // 263F1
  backend->key(key::kF8);
  // The print reads the keyboard for Esc as it goes: the keys after it
  // come later, enough of them to close the message and the list.
  for (int after : {key::kEnter, key::kEsc, key::kEsc}) {
    backend->pause(60000);
    backend->key(after);
  }
  EXPECT_TRUE(ok("REGDATIFT"));
  const std::string folder = rt.service<files::FileSystem>().onDisk(TaxFolders(rt).base());
  const std::string list = test::fileText(folder + "ricevute/elenco.xml");
  for (const std::string& part : {"<?xml-stylesheet type=\"text/xsl\" href=\"" + folder + "ricevute/ElencoDTR.xsl\"?>",
                                  std::string("<IdCodice>") + vat::test::kVat + "</IdCodice><Id>0</Id></IdFiscaleIVA>",
                                  std::string("<IdCodice>12345678901</IdCodice><Id>1</Id></IdFiscaleIVA>"),
                                  std::string("<Numero>A 000010</Numero><DataRegistrazione>")})
    EXPECT_NE(list.find(part), std::string::npos) << part << "\n" << list;
  EXPECT_NE(list.find("<Id>1</Id></DatiGenerali>"), std::string::npos) << list;
  const std::string text = test::checkedPdfText(folder + "IT" + vat::test::kVat + "_DF_263F1_elenco.pdf");
  for (const char* shown : {"Elenco fatture della comunicazione dati fatture", "Fatture ricevute (DTR)",
                            "FOURNITURES DE PARIS", "TD01", "A 000010", "1.500,00", "330,00", "Totale 1 fattura"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

// Through the screen as a person does it: the period typed on "datift",
// the company's invalid fiscal code refused with the field named; nothing
// stored and no file written.
TEST_F(DfRunTest, TheScreenRefusesAnInvalidCompanyIdentityNamingIt) {
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("datift"));
  rt.settings().confirm = true;
  setCode("A002", vat::test::kVat, "ABCDEFGHIJK");
  backend->text("T");
  backend->key(key::kEnter);
  backend->text("1");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the refusal read
  backend->key(key::kEsc);    // the form left
  EXPECT_TRUE(ok("FILEDATIFT"));
  EXPECT_TRUE(sawText("Codice fiscale dell'azienda non valido: \"ABCDEFGHIJK\" (Anagrafica azienda)"));
  EXPECT_TRUE(stored().empty());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(taxFiles(), std::vector<std::string>{});
  EXPECT_EQ(backend->scriptLeft(), 0u);
}

}  // namespace
}  // namespace kob::vatcomm
