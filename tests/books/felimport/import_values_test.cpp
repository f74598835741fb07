// The values the purchase form takes from a body: the withholding and
// pension-fund mapping, credit notes negated, zero rates that never divide.
#include <gtest/gtest.h>

#include <cmath>

#include "books/felimport/import_values.h"
#include "books/invoices/received_invoice.h"
#include "platform/core/ref.h"

namespace kob::felimport::test {
namespace {

struct Body {
  std::string type = "TD01";
  std::string withholdings;  // DatiRitenuta elements
  std::string fund;          // a DatiCassaPrevidenziale element
  std::string stamp;         // ImportoBollo
  std::string lines;         // DettaglioLinee elements
};

std::string line(const char* total, const char* rate, bool withholding) {
  return std::string("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>x</Descrizione><PrezzoUnitario>") +
         total + "</PrezzoUnitario><PrezzoTotale>" + total + "</PrezzoTotale><AliquotaIVA>" + rate + "</AliquotaIVA>" +
         (withholding ? "<Ritenuta>SI</Ritenuta>" : "") + "</DettaglioLinee>";
}

std::string ritenuta(const char* kind, const char* amount, const char* rate) {
  return std::string("<DatiRitenuta><TipoRitenuta>") + kind + "</TipoRitenuta><ImportoRitenuta>" + amount +
         "</ImportoRitenuta><AliquotaRitenuta>" + rate + "</AliquotaRitenuta><CausalePagamento>A</CausalePagamento>"
         "</DatiRitenuta>";
}

std::string cassa(const char* kind, const char* alCassa, const char* amount, const char* base, const char* rate,
                  bool withholding, const char* nature = "") {
  std::string s = std::string("<DatiCassaPrevidenziale><TipoCassa>") + kind + "</TipoCassa><AlCassa>" + alCassa +
                  "</AlCassa><ImportoContributoCassa>" + amount + "</ImportoContributoCassa>";
  if (*base) s += std::string("<ImponibileCassa>") + base + "</ImponibileCassa>";
  s += std::string("<AliquotaIVA>") + rate + "</AliquotaIVA>";
  if (withholding) s += "<Ritenuta>SI</Ritenuta>";
  if (*nature) s += std::string("<Natura>") + nature + "</Natura>";
  return s + "</DatiCassaPrevidenziale>";
}

Ref<einvoice::XmlDocument> document(const Body& b) {
  const std::string xml =
      "<p:FatturaElettronica xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
      "versione=\"FPR12\"><FatturaElettronicaHeader/><FatturaElettronicaBody><DatiGenerali>"
      "<DatiGeneraliDocumento><TipoDocumento>" + b.type + "</TipoDocumento><Divisa>EUR</Divisa>"
      "<Data>2026-03-10</Data><Numero>FT/12</Numero>" + b.withholdings +
      (b.stamp.empty() ? "" : "<DatiBollo><BolloVirtuale>SI</BolloVirtuale><ImportoBollo>" + b.stamp +
                                  "</ImportoBollo></DatiBollo>") +
      b.fund + "<ImportoTotaleDocumento>1220.00</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>"
      "<DatiBeniServizi>" + b.lines + "</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>";
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  EXPECT_TRUE(doc->parse(xml, problem)) << problem;
  return doc;
}

ImportValues valuesOf(const Body& b, std::string* natureAsked = nullptr) {
  Ref<einvoice::XmlDocument> doc = document(b);
  return ImportValues::of(*doc, invoices::ReceivedInvoice::bodies(*doc).at(0), [&](const std::string& nature) {
    if (natureAsked) *natureAsked = nature;
    return 54.0;
  });
}

TEST(ImportValuesMapping, WithholdingAndFundKinds) {
  struct Case {
    const char* name;
    Body body;
    const char* docRit;
    const char* codRit;
    double ritacc, malrit, ritinps, lordo, rimb2, inps4, rimbdocum, percirpef, maliq;
  } cases[] = {
      {"no withholding", {"TD01", "", "", "", line("100.00", "22.00", false)}, "N", "", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"RT01 on the whole",
       {"TD01", ritenuta("RT01", "200.00", "20.00"), "", "", line("1000.00", "22.00", true) + line("50.00", "0.00", false)},
       "S", "1040", 200, 20, 0, 1000, 0, 0, 50, 0, 0},
      {"RT02 on a part: PERCIRPEF",
       {"TD01", ritenuta("RT02", "100.00", "20.00"), "", "", line("1000.00", "22.00", true)},
       "S", "1040", 100, 20, 0, 1000, 0, 0, 0, 50, 0},
      {"RT03 social security", {"TD01", ritenuta("RT03", "40.00", "4.00"), "", "", ""}, "I", "1040", 0, 4, 40, 1000, 0,
       0, 0, 0, 0},
      {"RT04 enasarco", {"TD01", ritenuta("RT04", "85.00", "8.50"), "", "", ""}, "E", "1040", 0, 8.5, 85, 1000, 0, 0, 0,
       0, 0},
      {"TC07 fund", {"TD01", "", cassa("TC07", "4.00", "40.00", "1000.00", "22.00", false), "", ""}, "E", "", 0, 0, 0,
       1000, 40, 0, 0, 0, 22},
      {"TC22 fund goes to INPS4", {"TD01", "", cassa("TC22", "4.00", "40.00", "", "22.00", false), "", ""}, "I", "", 0,
       0, 0, 1000, 0, 40, 0, 0, 22},
      {"TC14 with a rate becomes S", {"TD01", "", cassa("TC14", "2.00", "20.00", "1000.00", "22.00", false), "", ""},
       "S", "", 0, 0, 0, 1000, 20, 0, 0, 0, 22},
      {"TC16 at rate 0 stays D", {"TD01", "", cassa("TC16", "2.00", "20.00", "1000.00", "0.00", false, "N4"), "", ""},
       "D", "", 0, 0, 0, 1000, 20, 0, 0, 0, 54},
      {"fund subject to withholding", {"TD01", "", cassa("TC04", "4.00", "40.00", "1000.00", "22.00", true), "", ""},
       "S", "", 0, 0, 0, 1000, 0, 40, 0, 0, 22},
      {"stamp without withholding", {"TD01", "", cassa("TC04", "4.00", "40.00", "1000.00", "22.00", false), "2.00", ""},
       "S", "", 0, 0, 0, 1000, 40, 0, 2, 0, 22},
      {"credit note negated",
       {"TD04", ritenuta("RT01", "200.00", "20.00"), cassa("TC22", "4.00", "40.00", "1000.00", "22.00", false), "",
        line("1000.00", "22.00", true)},
       "I", "1040", -200, 20, 0, -1000, 0, -40, 0, 0, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportValues v = valuesOf(c.body);
    EXPECT_EQ(v.docRit, c.docRit);
    EXPECT_EQ(v.codRit, c.codRit);
    EXPECT_DOUBLE_EQ(v.ritacc, c.ritacc);
    EXPECT_DOUBLE_EQ(v.malrit, c.malrit);
    EXPECT_DOUBLE_EQ(v.ritinps, c.ritinps);
    EXPECT_DOUBLE_EQ(v.lordo, c.lordo);
    EXPECT_DOUBLE_EQ(v.rimb2, c.rimb2);
    EXPECT_DOUBLE_EQ(v.inps4, c.inps4);
    EXPECT_DOUBLE_EQ(v.rimbdocum, c.rimbdocum);
    EXPECT_DOUBLE_EQ(v.percirpef, c.percirpef);
    EXPECT_DOUBLE_EQ(v.maliq, c.maliq);
  }
}

TEST(ImportValuesMapping, TheHeaderFieldsAndACreditNoteTotal) {
  Body b;
  b.lines = line("1000.00", "22.00", false);
  ImportValues v = valuesOf(b);
  EXPECT_EQ(v.date, Date::fromYmd(2026, 3, 10));
  EXPECT_EQ(v.number, "FT/12" + std::string(15, ' '));
  EXPECT_DOUBLE_EQ(v.total, 1220.0);
  EXPECT_FALSE(v.creditNote);
  b.type = "TD04";
  v = valuesOf(b);
  EXPECT_TRUE(v.creditNote);
  EXPECT_DOUBLE_EQ(v.total, -1220.0);
}

TEST(ImportValuesMapping, ZeroRatesNeverDivide) {
  std::string asked = "-";
  Body b{"TD01", ritenuta("RT03", "40.00", "0.00") + ritenuta("RT01", "10.00", "0.00"),
         cassa("TC04", "0.00", "40.00", "", "0.00", false), "", line("100.00", "0.00", true)};
  const ImportValues v = valuesOf(b, &asked);
  EXPECT_TRUE(std::isfinite(v.lordo));
  EXPECT_TRUE(std::isfinite(v.percirpef));
  EXPECT_DOUBLE_EQ(v.lordo, 0);
  EXPECT_DOUBLE_EQ(v.percirpef, 0);
  EXPECT_EQ(v.codRit, "");  // no rate: no withholding kind
  EXPECT_EQ(asked, "");     // a fund at rate 0 without a nature asks for the code of ""
  EXPECT_DOUBLE_EQ(v.maliq, 54);
}

}  // namespace
}  // namespace kob::felimport::test
