// The registers of issued and received e-invoices: the views through our
// own style sheets (checked by tidy), the sheet chosen by the version, the
// list and its keys, the files the save keys write.
#include "books/exchange/register_browse.h"

#include <gtest/gtest.h>

#include "books/exchange/document_view.h"
#include "books/exchange/record_files.h"
#include "books/exchange/style_sheets.h"
#include "platform/os/process.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/xlsx_sheet.h"
#include "vorlan/report/report_functions.h"

namespace kob::exchange::test {
namespace {

// A simplified invoice on a single line. Its versione attribute selects the simplified sheet. The
// description holds a UTF-8 multibyte sequence and an escaped ampersand, so the rendered page also
// tests how text is carried through. Having no newline lets the test check that the written file
// stays on one line.
const std::string kSimplified =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronicaSemplificata versione=\"FSM10\" "
    "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0\"><FatturaElettronicaHeader>"
    "<DatiTrasmissione><ProgressivoInvio>00007</ProgressivoInvio></DatiTrasmissione></FatturaElettronicaHeader>"
    "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD07</TipoDocumento>"
    "<Data>2026-01-10</Data><Numero>7</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>"
    "<Descrizione>Caff\xC3\xA8 &amp; brioche</Descrizione><Importo>12.20</Importo><DatiIVA><Aliquota>22.00"
    "</Aliquota></DatiIVA></DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronicaSemplificata>";

// Runs tidy quietly, reporting errors only, on a generated page. When tidy is not on PATH, the
// guard hands the test over instead of failing it. On failure, tidy's error text is printed and
// then the whole page.
void expectTidy(const std::string& path) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("tidy").empty(), "tidy missing");
  std::string error;
  EXPECT_TRUE(os::runProgram({"tidy", "-q", "-errors", "--show-warnings", "no", path}, error)) << error << slurp(path);
}

TEST(Sheets, TheSheetOfAVersionAndOfAReceiptKind) {
  struct Case {
    const char* version;
    const char* sheet;
  } cases[] = {{"FPA12", "fatturapa_v1.2.2.xsl"},      {"FPR12", "fatturaordinaria_v1.2.2.xsl"},
               {"FSM10", "fatturasemplificata_v1.0.xsl"}, {"FPA11", "fatturapa_v1.1.xsl"},
               {"fpr12", "fatturaordinaria_v1.2.2.xsl"}, {"XYZ12", ""}, {"FP", ""}};
  // Version lookup ignores case, as the lower-case "fpr12" row shows. An unknown version and a
  // too-short string both give an empty name, never a fallback sheet.
  for (const Case& c : cases) EXPECT_EQ(StyleSheets::invoiceSheetName(c.version), c.sheet) << c.version;
  // The first name in name order, whatever order the names come in.
  EXPECT_EQ(StyleSheets::firstSheetOf("NS", {"NS_z.xsl", "ns_b.XSL", "NS_a.txt", "RC_a.xsl"}), "ns_b.XSL");
  // A prefix that matches no file gives an empty name. An empty prefix gives an empty name as
  // well, even though every candidate starts with the empty string.
  EXPECT_EQ(StyleSheets::firstSheetOf("RC", {"NS_z.xsl"}), "");
  EXPECT_EQ(StyleSheets::firstSheetOf("", {"NS_z.xsl"}), "");
  // Each listed receipt kind must map to a sheet named with the kind plus an underscore, and that
  // sheet's text must be found among the built-in sheets. The "XX" check below shows that an
  // unknown kind gives an empty name.
  for (const char* kind : {"RC", "NS", "MC", "NE", "DT", "AT", "MT"}) {
    const std::string name = StyleSheets::receiptSheetName(kind);
    EXPECT_TRUE(name.starts_with(std::string(kind) + "_")) << kind;
    EXPECT_TRUE(StyleSheets::text(name).has_value()) << kind;
  }
  EXPECT_EQ(StyleSheets::receiptSheetName("XX"), "");
}

class Views : public ExchangeTest {};

TEST_F(Views, InvoicesAreShownThroughTheSheetOfTheirVersion) {
  einvoice::XmlDocument doc;
  std::string problem;
  ASSERT_TRUE(doc.parse(kSimplified, problem)) << problem;
  // True selects the sheet of the document's own version. The page is written beside the XML with
  // ".html" appended, and exactly one page is opened.
  ASSERT_TRUE(DocumentView(rt).invoice(doc, true));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], folder() + "fattura.xml.html");
  const std::string written = slurp(folder() + "fattura.xml");
  EXPECT_TRUE(written.starts_with("<?xml version=\"1.0\"")) << written;
  EXPECT_NE(written.find("<?xml-stylesheet type=\"text/xsl\" href=\"fatturasemplificata_v1.0.xsl\"?>"),
            std::string::npos);
  // Inserting the stylesheet instruction must not add a newline to the one-line input.
  EXPECT_EQ(written.find('\n'), std::string::npos);
  const std::string page = slurp(opened[0]);
  EXPECT_NE(page.find("Fattura semplificata"), std::string::npos);
  EXPECT_NE(page.find("brioche"), std::string::npos);
  expectTidy(opened[0]);
  // Shown again with the other sheet: the instruction is replaced, not added.
  ASSERT_TRUE(DocumentView(rt).invoice(doc, false));
  const std::string again = slurp(folder() + "fattura.xml");
  // With false, the same general sheet is used whatever the version. The rewritten file must no
  // longer mention the simplified sheet.
  EXPECT_NE(again.find("href=\"FoglioStileAssoSoftware.xsl\""), std::string::npos);
  EXPECT_EQ(again.find("fatturasemplificata"), std::string::npos);
  expectTidy(opened[1]);

  // A version with no sheet makes the view show a message that waits for a key, so Enter is queued
  // first. No page is opened, so the count stays at two.
  ASSERT_TRUE(doc.parse("<a versione=\"XYZ12\"/>", problem));
  backend->key(kob::key::kEnter);
  EXPECT_FALSE(DocumentView(rt).invoice(doc, true));
  EXPECT_TRUE(sawText("La versione del file non ha corrispondenze"));
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Views, AReceivedInvoiceThroughTheSheetOfItsFormat) {
  // The received sample's version selects the v1.2.2 sheet, whose page carries the VAT summary
  // heading. The general sheet, used next with false, shows the sending-sequence heading instead.
  KOB_NEEDS_SHARED_DATA();
  einvoice::XmlDocument doc;
  std::string problem;
  ASSERT_TRUE(doc.parse(einvoice::test::received("IT05979361218_001.xml"), problem)) << problem;
  ASSERT_TRUE(DocumentView(rt).invoice(doc, true));
  EXPECT_NE(slurp(folder() + "fattura.xml").find("href=\"fatturapa_v1.2.2.xsl\""), std::string::npos);
  EXPECT_NE(slurp(opened.back()).find("Riepilogo IVA"), std::string::npos);
  expectTidy(opened.back());
  ASSERT_TRUE(DocumentView(rt).invoice(doc, false));
  EXPECT_NE(slurp(opened.back()).find("Progressivo invio"), std::string::npos);
  expectTidy(opened.back());
}

TEST_F(Views, ReceiptsMetadataAndOrdersHaveTheirOwnSheets) {
  // The sheet for a receipt is picked by the kind argument, not by reading the XML. The RC page
  // must show the number that was passed to receiptXml.
  ASSERT_TRUE(DocumentView(rt).receipt(receiptXml("RicevutaConsegna", "4711", "2026-01-01T10:00:00"), "RC"));
  EXPECT_NE(slurp(opened.back()).find("4711"), std::string::npos);
  expectTidy(opened.back());
  const std::string meta = "<?xml version=\"1.0\"?><ns:FileMetadati xmlns:ns=\"x\"><metadato>1</metadato>"
                           "<IdentificativoSdI>88</IdentificativoSdI></ns:FileMetadati>";
  // Metadata are written under the ricevute subfolder as ricevuta.xml and point to the metadata
  // sheet.
  ASSERT_TRUE(DocumentView(rt).receipt(meta, "MT"));
  EXPECT_NE(slurp(folder("ricevute/") + "ricevuta.xml").find("href=\"metadati.xsl\""), std::string::npos);
  EXPECT_NE(slurp(opened.back()).find("File metadati della fattura ricevuta"), std::string::npos);
  expectTidy(opened.back());
  // An unknown kind shows a "sheet not found" message that waits for a key, so Enter is queued
  // before the call.
  backend->key(kob::key::kEnter);
  EXPECT_FALSE(DocumentView(rt).receipt(meta, "XX"));
  EXPECT_TRUE(sawText("Non trovato foglio di stile"));
  // NSODISPLAY is reached through the runtime with an order document and a true flag. It writes
  // nso.xml in the main folder and opens the page beside it, and that page must show the order's
  // ID.
  ASSERT_TRUE(call("NSODISPLAY", {txt("<Order><ID>ORD-9</ID></Order>"), yes(true)}).asLogical());
  EXPECT_EQ(opened.back(), folder() + "nso.xml.html");
  EXPECT_NE(slurp(opened.back()).find("ORD-9"), std::string::npos);
  expectTidy(opened.back());
}

// SetUp adds three sales records and one purchase record: a plain XML, a signed file, and a third
// one later marked as rejected. It keeps their record numbers for the tests.
class Registers : public ExchangeTest {
 protected:
  void SetUp() override {
    // The whole fixture is skipped without the shared data, because every record body comes from
    // the shared sample files.
    KOB_NEEDS_SHARED_DATA();
    plain = add({"V", "00001", "FT", "000001", "IT01234567890_00001.XML", einvoice::test::received("IT01234567890_FPR03.xml")});
    signedRec = add({"V", "00002", "FT", "000002", "IT01234567890_00002.xml.p7m",
                     einvoice::test::received("IT01234567890_FPR03.xml.p7m")});
    rejected = add({"V", "00003", "FT", "000003", "IT01234567890_00003.XML", einvoice::test::received("IT01234567890_FPR04.xml")});
    // The third record gets receipt kind NS and a compressed rejection notice in RICINV. As
    // everywhere in these tests, put takes fieldPos less one.
    fel().goTo(rejected);
    fel().put(fel().fieldPos("TIPINV") - 1, txt("NS"));
    fel().put(fel().fieldPos("RICINV") - 1,
              txt(einvoice::StoredMemo::compress(receiptXml("NotificaScarto", "5150", "2026-01-02T00:00:00"))));
    // The edits are committed before the purchase record is appended.
    fel().commit();
    add({"A", "00001", "FA", "000009", "IT05979361218_001.xml", einvoice::test::received("IT05979361218_001.xml")});
  }
  // Record numbers returned by add, used by the tests with goTo.
  uint32_t plain = 0, signedRec = 0, rejected = 0;
};

TEST_F(Registers, TheSalesListAndItsKeys) {
  const int shiftF5 = kob::key::functionKey(5, kob::key::kShift), shiftF6 = kob::key::functionKey(6, kob::key::kShift);
  // All keys are queued before the browse starts and are consumed in order by the list and by its
  // messages. Each Enter closes one message, so dropping or adding a message shifts every later
  // key.
  answer({kob::key::kF5, shiftF5,                // the first invoice, both sheets
          kob::key::kF6, kob::key::kEnter,       // not signed
          kob::key::kF7, kob::key::kEnter,       // no receipt
          kob::key::kDown, kob::key::kF6, kob::key::kEnter, shiftF6, kob::key::kEnter,  // the signed one
          kob::key::kDown, kob::key::kF7,        // the rejection
          kob::key::kEsc});
  ASSERT_TRUE(ok("REGFTELET"));
  EXPECT_TRUE(sawText("Registro fatture elettroniche di vendita"));
  EXPECT_TRUE(sawText("FT 000001"));
  // F6 on the plain record reports that there is no signed file, and F7 reports that there is no
  // sending receipt.
  EXPECT_TRUE(sawText("Fattura firmata non presente in archivio"));
  EXPECT_TRUE(sawText("Ricevuta d'invio non presente"));
  // On the signed record, F6 saves the file as stored, and Shift+F6 saves its XML under the same
  // name without .p7m.
  EXPECT_TRUE(sawText("La fattura firmata \xC3\xA8 disponibile nella cartella 'ftel'"));
  EXPECT_TRUE(sawText("col nome 'IT01234567890_00002.xml.p7m'"));
  EXPECT_TRUE(sawText("col nome 'IT01234567890_00002.xml'"));
  // The saved signed file must match the stored bytes exactly. The extracted XML must hold the
  // invoice element and no \x04 byte.
  EXPECT_EQ(slurp(folder() + "IT01234567890_00002.xml.p7m"), einvoice::test::received("IT01234567890_FPR03.xml.p7m"));
  const std::string xml = slurp(folder() + "IT01234567890_00002.xml");
  EXPECT_TRUE(xml.find("FatturaElettronica") != std::string::npos && xml.find('\x04') == std::string::npos);
  // Three pages were opened: F5 and Shift+F5 on the first record, then F7 on the rejected one,
  // which opens the receipt page.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], folder() + "fattura.xml.html");
  EXPECT_EQ(opened[2], folder("ricevute/") + "ricevuta.xml.html");
  // Esc erased the working files.
  EXPECT_FALSE(std::filesystem::exists(folder() + "fattura.xml"));
  EXPECT_FALSE(std::filesystem::exists(folder("ricevute/") + "ricevuta.xml"));
  // The rejected line was drawn in the warning colours.
  bool warned = false;
  // Every captured screen is searched for the row showing the rejected record. warned becomes true
  // if any cell on that row has either of the two attribute values.
  for (const Screen& s : backend->snapshots)
    for (int r = 0; r < s.rows(); ++r)
      if (s.rowText(r).find("FT 000003") != std::string::npos)
        for (int c = 0; c < s.cols(); ++c) warned |= s.attrAt(r, c) == 0x4E || s.attrAt(r, c) == 0xE4;
  EXPECT_TRUE(warned);
  // The register was open before: it is open again, shared.
  ASSERT_NE(areas().find("fel"), nullptr);
  EXPECT_TRUE(areas().find("fel")->table().shared());
}

TEST_F(Registers, ThePurchaseListShowsOnlyReceivedInvoices) {
  const int shiftF6 = kob::key::functionKey(6, kob::key::kShift);
  // Only F5 opens a page. The Enter keys answer the messages, and Shift+F6 writes the stored
  // purchase XML unchanged into the main folder.
  answer({kob::key::kF8, kob::key::kEnter, kob::key::kF5, shiftF6, kob::key::kEnter, kob::key::kEsc});
  ASSERT_TRUE(ok("REGFTELETA"));
  EXPECT_TRUE(sawText("Registro fatture elettroniche di acquisto"));
  EXPECT_TRUE(sawText("FA 000009"));
  EXPECT_FALSE(sawText("FT 000001"));
  EXPECT_TRUE(sawText("Ricevuta d'invio non presente"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(slurp(folder() + "IT05979361218_001.xml"), einvoice::test::received("IT05979361218_001.xml"));
}

TEST_F(Registers, SavingASignedRecordKeepsItsBytesAndTheXmlLosesTheEnding) {
  // In each case a stored name is set in NOMEFILE and then both files are saved. The signed name
  // keeps a stored .p7m ending as typed, or gets ".P7M" appended. The XML name drops only that
  // ending. Any folder part of the stored name is stripped, so "../../" stays inside the output
  // folder.
  struct Case {
    const char* stored;
    const char* signedName;
    const char* xmlName;
  } cases[] = {{"IT01234567890_00002.xml.p7m", "IT01234567890_00002.xml.p7m", "IT01234567890_00002.xml"},
               {"IT01234567890_00002.XML.P7M", "IT01234567890_00002.XML.P7M", "IT01234567890_00002.XML"},
               {"IT01234567890_00002.xml", "IT01234567890_00002.xml.P7M", "IT01234567890_00002.xml"},
               {"../../IT01234567890_00002.xml", "IT01234567890_00002.xml.P7M", "IT01234567890_00002.xml"}};
  const std::string out = folder("dainviare/");
  for (const Case& c : cases) {
    fel().goTo(signedRec);
    fel().put(fel().fieldPos("NOMEFILE") - 1, txt(c.stored));
    fel().commit();
    std::string problem;
    // value_or(problem) makes a failed save show its problem text in the mismatch message.
    EXPECT_EQ(RecordFiles(rt, fel()).signedFile(out, false, problem).value_or(problem), out + c.signedName);
    EXPECT_EQ(RecordFiles(rt, fel()).xmlFile(out, false, problem).value_or(problem), out + c.xmlName);
    EXPECT_EQ(slurp(out + c.signedName), einvoice::test::received("IT01234567890_FPR03.xml.p7m"));
    // The output folder is emptied and recreated so that each case's files are checked on their
    // own.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
  }
  // Upper case touches the name only, never the folder.
  const std::string lower = folder("dainviare/minuscole/");
  fel().goTo(plain);
  std::string problem;
  // With true, asStored upper-cases the stored name, ".xml.p7m" included, while the "minuscole"
  // folder keeps its lower case.
  EXPECT_EQ(RecordFiles(rt, fel()).asStored(lower, true, problem).value_or(problem),
            lower + "IT01234567890_00001.XML");
  fel().goTo(signedRec);
  EXPECT_EQ(RecordFiles(rt, fel()).asStored(lower, true, problem).value_or(problem),
            lower + "IT01234567890_00002.XML.P7M");
  EXPECT_EQ(slurp(lower + "IT01234567890_00002.XML.P7M"), einvoice::test::received("IT01234567890_FPR03.xml.p7m"));
}

TEST_F(Registers, AReSentInvoiceIsTold) {
  // The fourth sales record repeats the plain record's document number 000001 under a new
  // ProgressivoInvio.
  const uint32_t again = add({"V", "00004", "FT", "000001", "IT01234567890_00004.XML", "<a/>"});
  fel().setOrder(2);
  fel().goTo(again);
  // The re-sent record is reported because an earlier record holds the same document. The plain
  // and rejected records are not reported, and the check leaves the record pointer where it was.
  EXPECT_TRUE(ok("FTELPRESENTE"));
  fel().goTo(plain);
  EXPECT_FALSE(ok("FTELPRESENTE"));
  EXPECT_EQ(fel().recno(), plain);
  fel().goTo(rejected);
  EXPECT_FALSE(ok("FTELPRESENTE"));
}

}  // namespace
}  // namespace kob::exchange::test

namespace kob::exchange::test {
namespace {

// Registered below as AZNOME, so the printed headings carry a fixed company name.
Value fakeCompanyName(Runtime&, Args&) { return Value::text("DITTA DI PROVA SRL"); }

// The register layouts compiled from their sources, printed into text files.
class RegisterPrint : public ExchangeTest {
 protected:
  // The report functions and the resource file with the two register layouts must be ready before
  // printRegister is called.
  RegisterPrint() {
    report::registerReportFunctions(rt);
    rt.functions().add("AZNOME", fakeCompanyName);
    container = data::test::tablesContainer({"regftel", "regftac"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  // Prints the sales register (true) or the purchase register (false) as text into dir and returns
  // the file's contents. A nonzero return fails the test.
  std::string printed(bool sales) {
    const std::string out = dir + (sales ? "/regftel" : "/regftac");
    EXPECT_EQ(RegisterBrowse::printRegister(rt, sales, txt("txt"), out), 0);
    return slurp(out + ".txt");
  }
  // Sets the BOLLI amount of a record and commits it.
  void stamp(uint32_t rec, double amount) {
    fel().goTo(rec);
    fel().put(fel().fieldPos("BOLLI") - 1, num(amount));
    fel().commit();
  }
  std::string container;
};

TEST_F(RegisterPrint, StampDutyTotalsLeaveOutReSentInvoices) {
  stamp(add({"V", "00001", "FT", "000001", "IT01234567890_00001.xml", "<a/>"}), 2);
  stamp(add({"V", "00002", "FT", "000002", "IT01234567890_00002.xml", "<a/>"}), -2);
  stamp(add({"V", "00003", "FT", "000001", "IT01234567890_00003.xml", "<a/>"}), 2);  // sent again
  add({"A", "00001", "FA", "000005", "IT05979361218_001.xml", "<a/>"});
  const std::string sales = printed(true);
  EXPECT_NE(sales.find("Registro fatture elettroniche di vendita"), std::string::npos) << sales;
  EXPECT_NE(sales.find("00001 FT 000001"), std::string::npos) << sales;
  EXPECT_NE(sales.find("00003 FT 000001"), std::string::npos) << sales;
  // The first two stamps sum to 2 + (-2) = 0,00, with 2,00 borne by the customer and -2,00 by the
  // supplier. If the re-sent 000001 were counted, the total would read 2,00 and the customer's
  // share 4,00.
  EXPECT_NE(sales.find("Totale bolli: 0,00 a carico cliente: 2,00 a carico fornitore: -2,00"), std::string::npos)
      << sales;
  // Each print holds only its own side: the purchase record is missing from the sales register,
  // and the sales records are missing from the purchase register.
  EXPECT_EQ(sales.find("FA 000005"), std::string::npos);
  const std::string purchases = printed(false);
  EXPECT_NE(purchases.find("Registro fatture elettroniche di acquisto"), std::string::npos) << purchases;
  EXPECT_NE(purchases.find("FA 000005"), std::string::npos) << purchases;
  EXPECT_NE(purchases.find("IT05979361218_001.xml"), std::string::npos);
  EXPECT_EQ(purchases.find("FT 000001"), std::string::npos);
}

// The sales register as a spreadsheet: the document and sending dates are
// date cells, the stamp duty a number cell (0 for the invoice sent again).
TEST_F(RegisterPrint, SpreadsheetHasDatesAndNumbers) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  stamp(add({"V", "00001", "FT", "000001", "IT01234567890_00001.xml", "<a/>"}), 2);
  stamp(add({"V", "00002", "FT", "000001", "IT01234567890_00002.xml", "<a/>"}), 2);  // sent again
  // Both records get the same sending date in DTRASM, so column 7 can be checked against one
  // value.
  for (uint32_t rec : {1u, 2u}) {
    fel().goTo(rec);
    fel().put(fel().fieldPos("DTRASM") - 1, Value::date(Date::fromYmd(2026, 3, 2)));
    fel().commit();
  }
  const std::string out = dir + "/regftel";
  ASSERT_EQ(RegisterBrowse::printRegister(rt, true, txt("xlsx"), out), 0);
  std::string error;
  const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, out + ".xlsx", error);
  ASSERT_FALSE(rows.empty()) << error;
  std::vector<long long> stamps;
  for (const kob::testing::XlsxRow& r : rows) {
    // Only data rows are kept: at least eight cells and a first cell starting with "0000". This
    // skips headings and totals.
    if (r.size() < 8 || r[0].text.find("0000") != 0) continue;
    std::string cells;
    // Builds a type-and-text dump of the row for the failure message.
    for (const auto& c : r) cells += std::string(1, c.type) + c.text + "|";
    EXPECT_NE(r[2].type, 's') << cells;  // the document's date (none here: empty)
    EXPECT_EQ(r[4].type, 'n') << r[0].text;
    EXPECT_EQ(r[7].type, 'd') << r[0].text;
    EXPECT_EQ(r[7].text, "2026-03-02");
    // The re-sent invoice stores 2 but is written as 0, so the cents read 200 and then 0.
    stamps.push_back(kob::testing::xlsxCents(r[4]));
  }
  EXPECT_EQ(stamps, (std::vector<long long>{200, 0}));
}

}  // namespace
}  // namespace kob::exchange::test
