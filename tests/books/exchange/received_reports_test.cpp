// The reports on the received invoices: the payment-timeliness rows of each
// instalment (paired with the payments in order, an unpaid one counted to
// today, an early one negative), the invoices without payments left out,
// the index blank at a total of 0; the fuel invoices and their plates.
// INDTEMPPAG run as a person does (period form, device list, Esc) and its
// workbook read back with openpyxl: formulas in the days, base, totals and
// index cells, their stored results those of the printed text, a supplier
// name that looks like a formula kept as a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "books/exchange/fuel_invoices.h"
#include "books/exchange/payment_timeliness.h"
#include "platform/core/number.h"
#include "platform/lang/compiler.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/resource_file.h"
#include "tests/books/exchange/exchange_fixture.h"
#include "tests/support/fake_app.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "tests/support/run_program.h"

namespace kob::exchange::test {
namespace {

// A received invoice dated 10/01/2026 from FORNITORE SRL with the
// instalments given (due date, amount) and `extra` XML in its body.
std::string received(const std::vector<std::pair<std::string, std::string>>& instalments,
                     const std::string& extra = "", const std::string& supplier = "FORNITORE SRL") {
  // The payment block is added only when instalments are given; an empty due date leaves out
  // DataScadenzaPagamento, so the invoice date is used instead, and `received({})` has no
  // DatiPagamento at all.
  std::string pay;
  if (!instalments.empty()) {
    pay = "<DatiPagamento><CondizioniPagamento>TP01</CondizioniPagamento>";
    for (const auto& [due, amount] : instalments)
      pay += "<DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>" +
             (due.empty() ? std::string() : "<DataScadenzaPagamento>" + due + "</DataScadenzaPagamento>") +
             "<ImportoPagamento>" + amount + "</ImportoPagamento></DettaglioPagamento>";
    pay += "</DatiPagamento>";
  }
  // The supplier goes into the Denominazione, `extra` inside DatiBeniServizi, and the payment
  // block after it; invoice date 2026-01-10, number 7.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
         "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
         "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01879020517</IdCodice>"
         "</IdFiscaleIVA><Anagrafica><Denominazione>" + supplier + "</Denominazione></Anagrafica></DatiAnagrafici>"
         "</CedentePrestatore></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
         "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Data>2026-01-10</Data><Numero>7</Numero>"
         "</DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>" + extra + "</DatiBeniServizi>" + pay +
         "</FatturaElettronicaBody></p:FatturaElettronica>";
}

Ref<einvoice::XmlDocument> parsedRef(const std::string& xml) {
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  // A parse failure is reported with its problem text, but the document is still returned so the
  // caller goes on.
  EXPECT_TRUE(doc->parse(xml, problem)) << problem;
  return doc;
}

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

// Payments pair with instalments in order: due 10/02 paid 15/02 gives 5 days and base 5×100=500;
// due 10/03 paid 28/02 gives -10 and base -1000; due 10/04 unpaid is counted to today 20/04, 10
// days, base 10×50=500.
TEST(PaymentTimeliness, ThreeInstalmentsTwoPaymentsTheThirdCountedToToday) {
  const Ref<einvoice::XmlDocument> doc =
      parsedRef(received({{"2026-02-10", "100.00"}, {"2026-03-10", "100.00"}, {"2026-04-10", "50.00"}}));
  const std::vector<TimelinessRow> rows =
      PaymentTimeliness::rowsOf(*doc, "A 000003", {ymd(2026, 2, 15), ymd(2026, 2, 28)}, ymd(2026, 4, 20));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].supplier, "FORNITORE SRL");
  EXPECT_EQ(rows[0].invoiceDate, ymd(2026, 1, 10));
  EXPECT_EQ(rows[0].days, 5);
  EXPECT_EQ(rows[0].base, Cents::of(500.00));
  EXPECT_EQ(rows[1].days, -10) << "paid 10 days early";
  EXPECT_EQ(rows[1].base, Cents::of(-1000.00));
  EXPECT_TRUE(rows[2].paid.empty());
  EXPECT_EQ(rows[2].days, 10) << "unpaid: counted up to today";
  EXPECT_EQ(rows[2].base, Cents::of(500.00));
}

TEST(PaymentTimeliness, WithoutDueDateTheInvoiceDateWithoutPaymentDataNothing) {
  const std::vector<TimelinessRow> rows =
      PaymentTimeliness::rowsOf(*parsedRef(received({{"", "80.00"}})), "A 000001", {ymd(2026, 1, 20)}, ymd(2026, 5, 1));
  ASSERT_EQ(rows.size(), 1u);
  // Without a due date the due is the invoice date 10/01, so the payment of 20/01 gives 10 days.
  EXPECT_EQ(rows[0].due, ymd(2026, 1, 10));
  EXPECT_EQ(rows[0].days, 10);
  EXPECT_TRUE(PaymentTimeliness::rowsOf(*parsedRef(received({})), "A 000001", {ymd(2026, 1, 20)}, ymd(2026, 5, 1)).empty());
}

TEST(PaymentTimeliness, TheIndexIsBlankWhenTheTotalIsZero) {
  // The index is the base total over the amount total: 500/250=2, -1000/250=-4; a zero total gives
  // no value instead of a division.
  EXPECT_FALSE(PaymentTimeliness::index(Cents::of(500), Cents()).has_value());
  EXPECT_DOUBLE_EQ(PaymentTimeliness::index(Cents::of(500), Cents::of(250)).value_or(0), 2.0);
  EXPECT_DOUBLE_EQ(PaymentTimeliness::index(Cents::of(-1000), Cents::of(250)).value_or(0), -4.0);
}

class ReceivedReports : public ExchangeTest {
 protected:
  ReceivedReports() {
    areas().closeAll();
    EXPECT_TRUE(ok("NETAPRFILE", {txt("fel\xA7tabe\xA7semnet\xA7mov")}));
  }
  // A payment row of the journal referring to purchase A + number of 10/01/2026.
  void payment(const std::string& number, Date paid) {
    dbf::WorkArea& m = *areas().find("mov");
    m.append(false);
    m.put(m.fieldPos("DATA") - 1, Value::date(paid));
    m.put(m.fieldPos("CAUS") - 1, txt("P "));
    m.put(m.fieldPos("CDOC") - 1, txt("P"));
    m.put(m.fieldPos("NDOC") - 1, txt("000001"));
    m.put(m.fieldPos("RIGA") - 1, txt("R"));
    // CDOCUM, NDOCUM and DDOCUM tie the payment to the received invoice "A " + number of
    // 10/01/2026; DATA is the payment date paired with the instalments.
    m.put(m.fieldPos("CDOCUM") - 1, txt("A "));
    m.put(m.fieldPos("NDOCUM") - 1, txt(number));
    m.put(m.fieldPos("DDOCUM") - 1, Value::date(ymd(2026, 1, 10)));
    m.commit();
  }
  void receivedRecord(const std::string& number, const std::string& xml) {
    // `number.substr(1)` drops the first character, so "000001" gives "00001".
    add({"A", number.substr(1), "A ", number, "IT01879020517_" + number + ".xml", xml});
  }
};

TEST_F(ReceivedReports, OnlyInvoicesWithPaymentsInThePeriodAppear) {
  // Invoice 000002 has no journal payment, so only 000001 yields a row: due 10/02, paid 12/02, 2
  // days.
  receivedRecord("000001", received({{"2026-02-10", "100.00"}}));
  receivedRecord("000002", received({{"2026-02-10", "200.00"}}));  // no payment in the journal
  payment("000001", ymd(2026, 2, 12));
  const std::vector<TimelinessRow> rows =
      PaymentTimeliness::collect(rt, ymd(2026, 1, 1), ymd(2026, 12, 31), ymd(2026, 6, 1));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].invoice, "A 000001");
  EXPECT_EQ(rows[0].days, 2);
  // From 01/02 the period no longer holds the referenced invoice date 10/01, so nothing is
  // collected.
  EXPECT_TRUE(PaymentTimeliness::collect(rt, ymd(2026, 2, 1), ymd(2026, 12, 31), ymd(2026, 6, 1)).empty())
      << "the referenced date lies outside the period";
}

// Every cell of the first worksheet, "A1" -> "type|value" (openpyxl's data
// type; with `cached` the results stored with the formulas).
std::map<std::string, std::string> workbookCells(const std::string& python, const std::string& path, bool cached) {
  // Prints "coordinate TAB type|value" for each non-empty cell; with argument '1', `data_only`
  // makes openpyxl give the cached results instead of the formulas.
  static const char* const kScript = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=sys.argv[2] == '1').worksheets[0]
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            print('%s\t%s|%s' % (c.coordinate, c.data_type, c.value))
)";
  int status = 0;
  std::istringstream out(kob::testing::runProgram({python, "-c", kScript, path, cached ? "1" : "0"}, status));
  EXPECT_EQ(status, 0) << out.str();
  std::map<std::string, std::string> cells;
  for (std::string line; std::getline(out, line);) {
    const size_t tab = line.find('\t');
    // Output lines without a tab are ignored.
    if (tab != std::string::npos) cells[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return cells;
}

// Cents of a printed amount ("1.234,56", "-1.000,00", "12.50", "5").
long long printedCents(const std::string& text) {
  // A comma means the Italian form: dots are removed as thousands separators and the comma becomes
  // the point, so "1.234,56" gives 1234.56, which is 123456 cents; "12.50" is parsed as it is.
  std::string t = trimmed(text);
  if (t.find(',') != std::string::npos) {
    std::erase(t, '.');
    std::replace(t.begin(), t.end(), ',', '.');
  }
  return Cents::of(parseNumber(t)).count();
}

// Cents of a cached number cell ("n|1234.5").
long long cellCents(const std::map<std::string, std::string>& cells, const std::string& at) {
  const auto it = cells.find(at);
  // A missing or non-numeric cell gives the sentinel -999999999, so the comparison with a printed
  // amount fails.
  if (it == cells.end() || it->second.substr(0, 2) != "n|") return -999999999;
  return Cents::of(parseNumber(it->second.substr(2))).count();
}

// The folders of the prints and of the work tables: the test's folder.
class PrintingApp : public Object {
 public:
  std::string_view className() const override { return "PRINTINGAPP"; }
  // These members are bound by name in `installFakeApp`.
  std::string cDatPath, cOutPath, cTmpPath, cUser;
};

std::string cellAt(const std::map<std::string, std::string>& cells, const std::string& at) {
  const auto it = cells.find(at);
  // "<vuota>" stands for an absent cell; in the cached results an empty-text result reads the same
  // way.
  return it == cells.end() ? "<vuota>" : it->second;
}

class TimelinessScreen : public ReceivedReports {
 protected:
  TimelinessScreen() {
    kob::testing::installFakeApp<PrintingApp>(rt, {{"cDatPath", &PrintingApp::cDatPath},
                                                   {"cOutPath", &PrintingApp::cOutPath},
                                                   {"cTmpPath", &PrintingApp::cTmpPath},
                                                   {"cUser", &PrintingApp::cUser}});
    // Prints and work tables go into the test's folder, so the files opened can be read back.
    kob::testing::fakeApp<PrintingApp>(rt).cOutPath = kob::testing::fakeApp<PrintingApp>(rt).cTmpPath = dir + "/";
    registerLanguageFunctions(rt);
    forms::registerFormEngine(rt);
    report::registerReportFunctions(rt);
    container = data::test::tablesContainer({"itmppag"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("dadtadt"));
    // One invoice with the three instalments of the unit test above, paid on 15/02 and 28/02, and
    // a supplier name that begins with "=". The areas are then closed so INDTEMPPAG opens its
    // tables itself.
    receivedRecord("000001", received({{"2026-02-10", "100.00"}, {"2026-03-10", "100.00"}, {"2026-04-10", "50.00"}},
                                      "", "=1+2 FORNITURE"));
    payment("000001", ymd(2026, 2, 15));
    payment("000001", ymd(2026, 2, 28));
    areas().closeAll();
  }
  // INDTEMPPAG with the period as proposed and the device at `downs` rows
  // below the first of the list; the file printed ("" none).
  std::string printed(int downs) {
    // The keys are queued before the call: F10 accepts the period form as proposed, `downs` Down
    // presses and Enter pick the device. The last file opened is returned.
    opened.clear();
    backend->key(key::kF10);
    for (int i = 0; i < downs; ++i) backend->key(key::kDown);
    backend->key(key::kEnter);
    call("INDTEMPPAG");
    return opened.empty() ? "" : opened.back();
  }
  std::string container;
};

TEST_F(TimelinessScreen, TheWorkbookHoldsFormulasWhoseResultsArePrinted) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  const std::string text = slurp(printed(6));  // "Crea file di testo"
  ASSERT_NE(text.find("INDICE TEMPESTIVITA' NEI PAGAMENTI"), std::string::npos) << text;
  const std::string book = printed(4);  // "Crea foglio di lavoro"
  ASSERT_FALSE(book.empty());
  const std::map<std::string, std::string> formulas = workbookCells(python, book, false);
  const std::map<std::string, std::string> results = workbookCells(python, book, true);
  // The three instalments on consecutive rows under the titles, then the totals.
  auto row = [](char col, int r) { return std::string(1, col) + std::to_string(r); };
  // The smallest row holding "A 000001" is the first instalment, and the row holding "Totali" is
  // the totals row.
  int first = 0, totals = 0;
  for (const auto& [at, cell] : formulas) {
    // The row number is read after a single column letter, which holds for the columns used here.
    const int r = std::atoi(at.c_str() + 1);
    if (cell == "s|A 000001" && (first == 0 || r < first)) first = r;
    if (cell == "s|Totali") totals = r;
  }
  ASSERT_GT(first, 0) << "no instalment row";
  // The totals row must come after all three instalment rows.
  ASSERT_GT(totals, first + 2) << "no totals";
  EXPECT_EQ(cellAt(formulas, row('B', first - 2)), "s|Cedente/Prestatore") << "the titles over their columns";
  EXPECT_EQ(cellAt(formulas, row('H', first - 2)), "s|Base calcolo");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (l.starts_with("A 000001")) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u) << text;
  for (int i = 0; i < 3; ++i) {
    const int r = first + i;
    const std::string n = std::to_string(r);
    SCOPED_TRACE(lines[static_cast<size_t>(i)]);
    EXPECT_EQ(cellAt(formulas, row('B', r)), "s|=1+2 FORNITURE") << "a name from the file is never a formula";
    // Days are the payment date in F, or TODAY() when it is blank, minus the due date in E; the
    // base is ROUND(days × amount in D, 2).
    EXPECT_EQ(cellAt(formulas, row('G', r)), "f|=IF(F" + n + "=\"\",TODAY(),F" + n + ")-E" + n);
    EXPECT_EQ(cellAt(formulas, row('H', r)), "f|=ROUND(G" + n + "*D" + n + ",2)");
    EXPECT_EQ(cellAt(formulas, row('D', r)).substr(0, 2), "n|") << "amounts are values";
    // The cached results are compared with fixed columns of the printed line: days at 112 width 5,
    // base at 125 width 23, amount at 71 width 18.
    EXPECT_EQ(cellCents(results, row('G', r)), printedCents(lines[static_cast<size_t>(i)].substr(112, 5)));
    EXPECT_EQ(cellCents(results, row('H', r)), printedCents(lines[static_cast<size_t>(i)].substr(125, 23)));
    EXPECT_EQ(cellCents(results, row('D', r)), printedCents(lines[static_cast<size_t>(i)].substr(71, 18)));
  }
  // `cellCents` turns -10 days into -1000 cents.
  EXPECT_EQ(cellCents(results, row('G', first + 1)), -1000) << "paid 10 days early";
  const std::string t = std::to_string(totals);
  // B sums the amounts in D and C the bases in H over all rows above the totals; E is ROUND(C/B,
  // 2), or "" when B is 0.
  EXPECT_EQ(cellAt(formulas, row('B', totals)), "f|=SUM(D$1:D" + std::to_string(totals - 1) + ")");
  EXPECT_EQ(cellAt(formulas, row('C', totals)), "f|=SUM(H$1:H" + std::to_string(totals - 1) + ")");
  EXPECT_EQ(cellAt(formulas, row('E', totals)), "f|=IF(B" + t + "=0,\"\",ROUND(C" + t + "/B" + t + ",2))");
  const size_t totalsAt = text.find("Totali");
  ASSERT_NE(totalsAt, std::string::npos);
  // Takes the whole text line that holds "Totali".
  const size_t lineStart = text.rfind('\n', totalsAt) + 1;
  const std::string totalsLine = text.substr(lineStart, text.find('\n', totalsAt) - lineStart);
  // The amounts are 100+100+50=250, which is 25000 cents.
  EXPECT_EQ(cellCents(results, row('B', totals)), 25000);
  EXPECT_EQ(cellCents(results, row('B', totals)), printedCents(totalsLine.substr(71, 18)));
  EXPECT_EQ(cellCents(results, row('C', totals)), printedCents(totalsLine.substr(125, 23)));
  // The printed index runs from column 158 to the end of the line.
  EXPECT_EQ(cellCents(results, row('E', totals)), printedCents(totalsLine.substr(158)));
}

TEST_F(TimelinessScreen, AtATotalOfZeroTheIndexCellIsBlank) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  // Only fel and mov are opened, to rewrite the first record's stored XML, compressed as the memo
  // holds it, with a single instalment of 0.00. The record is locked before `put`.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel\xA7mov")}));
  fel().goTop();
  ASSERT_TRUE(fel().lockRecord(fel().recno(), true));
  fel().put(fel().fieldPos("FILEXML") - 1, txt(einvoice::StoredMemo::compress(received({{"2026-02-10", "0.00"}}))));
  fel().commit();
  areas().closeAll();
  const std::string text = slurp(printed(6));
  const size_t at = text.find("INDICE  ");
  ASSERT_NE(at, std::string::npos) << text;
  // The 6 characters of "INDICE" are skipped, and what is left up to the carriage return must be
  // blank.
  EXPECT_EQ(trimmed(text.substr(at + 6, text.find('\r', at) - at - 6)), "") << text;
  const std::string book = printed(4);
  const std::map<std::string, std::string> formulas = workbookCells(python, book, false);
  const std::map<std::string, std::string> results = workbookCells(python, book, true);
  std::string index;
  // The index cell is the one whose formula starts with "=IF(B".
  for (const auto& [at, cell] : formulas)
    if (cell.starts_with("f|=IF(B")) index = at;
  ASSERT_FALSE(index.empty()) << "no index formula";
  EXPECT_EQ(cellAt(results, index), "<vuota>") << "the result is an empty text";
}

TEST_F(TimelinessScreen, EscOnThePeriodOrTheDeviceListPrintsNothing) {
  // The first run is left with Esc on the period form. The second accepts the period with F10 and
  // is left with Esc on the device list.
  backend->key(key::kEsc);  // the period form
  call("INDTEMPPAG");
  backend->key(key::kF10);
  backend->key(key::kEsc);  // the device list
  call("INDTEMPPAG");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sawText("Selezionare il tipo di report"));
  // The work table opened for the report must not stay open after an Esc.
  EXPECT_EQ(areas().find("itp"), nullptr) << "the work table is closed";
}

TEST_F(TimelinessScreen, APeriodWithoutPaymentsSaysSo) {
  // A period starting 01/06/2026 comes after both payments, so nothing qualifies; Enter dismisses
  // the message.
  backend->text("01062026");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the message
  call("INDTEMPPAG");
  EXPECT_TRUE(sawText("Non trovati documenti idonei"));
  EXPECT_TRUE(opened.empty());
}

TEST(FuelInvoices, ThePlateOnlyWhenTheFirstTipoDatoHoldsTarga) {
  const std::string fuel = "<DettaglioLinee><Descrizione>GASOLIO AUTO</Descrizione>";
  const std::string targa = fuel + "<AltriDatiGestionali><TipoDato>TARGA</TipoDato><RiferimentoTesto>AB123CD"
                                   "</RiferimentoTesto></AltriDatiGestionali></DettaglioLinee>";
  const std::string other = fuel + "<AltriDatiGestionali><TipoDato>KM</TipoDato><RiferimentoTesto>12000"
                                   "</RiferimentoTesto></AltriDatiGestionali><AltriDatiGestionali><TipoDato>TARGA"
                                   "</TipoDato><RiferimentoTesto>AB123CD</RiferimentoTesto></AltriDatiGestionali>"
                                   "</DettaglioLinee>";
  // The plate comes back padded to 20 characters, and only when the first AltriDatiGestionali has
  // TipoDato TARGA. With KM first it is all blanks, even though TARGA follows.
  EXPECT_EQ(FuelInvoices::plate(*parsedRef(received({}, targa))), "AB123CD             ");
  EXPECT_EQ(FuelInvoices::plate(*parsedRef(received({}, other))), std::string(20, ' '));
  EXPECT_EQ(FuelInvoices::plate(*parsedRef(received({}, ""))), std::string(20, ' '));
  EXPECT_TRUE(FuelInvoices::isFuel(received({}, targa)));
  // `isFuel` also matches the description in mixed case and on a bare fragment; an invoice with no
  // lines is not fuel.
  EXPECT_TRUE(FuelInvoices::isFuel("<Descrizione>Gasolio Auto</Descrizione>"));
  EXPECT_FALSE(FuelInvoices::isFuel(received({}, "")));
}

}  // namespace
}  // namespace kob::exchange::test
