// The reports on the received invoices: the payment-timeliness rows of each
// instalment (paired with the payments in order, an unpaid one counted to
// today, an early one negative), the invoices without payments left out,
// the index blank at a total of 0; the fuel invoices and their plates.
#include <gtest/gtest.h>

#include "books/exchange/fuel_invoices.h"
#include "books/exchange/payment_timeliness.h"
#include "tests/books/exchange/exchange_fixture.h"

namespace kob::exchange::test {
namespace {

// A received invoice dated 10/01/2026 from FORNITORE SRL with the
// instalments given (due date, amount) and `extra` XML in its body.
std::string received(const std::vector<std::pair<std::string, std::string>>& instalments,
                     const std::string& extra = "") {
  std::string pay;
  if (!instalments.empty()) {
    pay = "<DatiPagamento><CondizioniPagamento>TP01</CondizioniPagamento>";
    for (const auto& [due, amount] : instalments)
      pay += "<DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>" +
             (due.empty() ? std::string() : "<DataScadenzaPagamento>" + due + "</DataScadenzaPagamento>") +
             "<ImportoPagamento>" + amount + "</ImportoPagamento></DettaglioPagamento>";
    pay += "</DatiPagamento>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
         "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
         "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01879020517</IdCodice>"
         "</IdFiscaleIVA><Anagrafica><Denominazione>FORNITORE SRL</Denominazione></Anagrafica></DatiAnagrafici>"
         "</CedentePrestatore></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
         "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Data>2026-01-10</Data><Numero>7</Numero>"
         "</DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>" + extra + "</DatiBeniServizi>" + pay +
         "</FatturaElettronicaBody></p:FatturaElettronica>";
}

Ref<einvoice::XmlDocument> parsedRef(const std::string& xml) {
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  EXPECT_TRUE(doc->parse(xml, problem)) << problem;
  return doc;
}

Date ymd(int y, int m, int d) { return Date::fromYmd(y, m, d); }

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
  EXPECT_EQ(rows[0].due, ymd(2026, 1, 10));
  EXPECT_EQ(rows[0].days, 10);
  EXPECT_TRUE(PaymentTimeliness::rowsOf(*parsedRef(received({})), "A 000001", {ymd(2026, 1, 20)}, ymd(2026, 5, 1)).empty());
}

TEST(PaymentTimeliness, TheIndexIsBlankWhenTheTotalIsZero) {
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
    m.put(m.fieldPos("CDOCUM") - 1, txt("A "));
    m.put(m.fieldPos("NDOCUM") - 1, txt(number));
    m.put(m.fieldPos("DDOCUM") - 1, Value::date(ymd(2026, 1, 10)));
    m.commit();
  }
  void receivedRecord(const std::string& number, const std::string& xml) {
    add({"A", number.substr(1), "A ", number, "IT01879020517_" + number + ".xml", xml});
  }
};

TEST_F(ReceivedReports, OnlyInvoicesWithPaymentsInThePeriodAppear) {
  receivedRecord("000001", received({{"2026-02-10", "100.00"}}));
  receivedRecord("000002", received({{"2026-02-10", "200.00"}}));  // no payment in the journal
  payment("000001", ymd(2026, 2, 12));
  const std::vector<TimelinessRow> rows =
      PaymentTimeliness::collect(rt, ymd(2026, 1, 1), ymd(2026, 12, 31), ymd(2026, 6, 1));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].invoice, "A 000001");
  EXPECT_EQ(rows[0].days, 2);
  EXPECT_TRUE(PaymentTimeliness::collect(rt, ymd(2026, 2, 1), ymd(2026, 12, 31), ymd(2026, 6, 1)).empty())
      << "the referenced date lies outside the period";
}

TEST(FuelInvoices, ThePlateOnlyWhenTheFirstTipoDatoHoldsTarga) {
  const std::string fuel = "<DettaglioLinee><Descrizione>GASOLIO AUTO</Descrizione>";
  const std::string targa = fuel + "<AltriDatiGestionali><TipoDato>TARGA</TipoDato><RiferimentoTesto>AB123CD"
                                   "</RiferimentoTesto></AltriDatiGestionali></DettaglioLinee>";
  const std::string other = fuel + "<AltriDatiGestionali><TipoDato>KM</TipoDato><RiferimentoTesto>12000"
                                   "</RiferimentoTesto></AltriDatiGestionali><AltriDatiGestionali><TipoDato>TARGA"
                                   "</TipoDato><RiferimentoTesto>AB123CD</RiferimentoTesto></AltriDatiGestionali>"
                                   "</DettaglioLinee>";
  EXPECT_EQ(FuelInvoices::plate(*parsedRef(received({}, targa))), "AB123CD             ");
  EXPECT_EQ(FuelInvoices::plate(*parsedRef(received({}, other))), std::string(20, ' '));
  EXPECT_EQ(FuelInvoices::plate(*parsedRef(received({}, ""))), std::string(20, ' '));
  EXPECT_TRUE(FuelInvoices::isFuel(received({}, targa)));
  EXPECT_TRUE(FuelInvoices::isFuel("<Descrizione>Gasolio Auto</Descrizione>"));
  EXPECT_FALSE(FuelInvoices::isFuel(received({}, "")));
}

}  // namespace
}  // namespace kob::exchange::test
