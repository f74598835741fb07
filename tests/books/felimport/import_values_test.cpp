// The values the purchase form takes from a body: the withholding and
// pension-fund mapping, credit notes negated, zero rates that never divide.
#include <gtest/gtest.h>

#include <cmath>

#include "books/felimport/import_values.h"
#include "books/invoices/received_invoice.h"
#include "platform/core/ref.h"

namespace kob::felimport::test {
namespace {

// Each field is spliced verbatim into the XML that document() builds. The defaults give a TD01
// with no withholding, fund, stamp, lines or summary. The cases table fills the fields by
// position, in declaration order: type, withholdings, fund, stamp, lines, summary.
struct Body {
  std::string type = "TD01";
  std::string withholdings;  // DatiRitenuta elements
  std::string fund;          // a DatiCassaPrevidenziale element
  // When this is non-empty, document() wraps it in a DatiBollo with BolloVirtuale SI; when it is
  // empty, no DatiBollo is written at all.
  std::string stamp;         // ImportoBollo
  std::string lines;         // DettaglioLinee elements
  std::string summary;       // DatiRiepilogo elements
};

std::string line(const char* total, const char* rate, bool withholding) {
  return std::string("<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>x</Descrizione><PrezzoUnitario>") +
         total + "</PrezzoUnitario><PrezzoTotale>" + total + "</PrezzoTotale><AliquotaIVA>" + rate + "</AliquotaIVA>" +
         (withholding ? "<Ritenuta>SI</Ritenuta>" : "") + "</DettaglioLinee>";
}

// `nature` is a C string whose first character is tested, so the default "" leaves Natura out,
// while "N1" puts it between AliquotaIVA and ImponibileImporto.
std::string riepilogo(const char* rate, const char* taxable, const char* vat, const char* nature = "") {
  return std::string("<DatiRiepilogo><AliquotaIVA>") + rate + "</AliquotaIVA>" +
         (*nature ? std::string("<Natura>") + nature + "</Natura>" : std::string()) + "<ImponibileImporto>" + taxable +
         "</ImponibileImporto><Imposta>" + vat + "</Imposta></DatiRiepilogo>";
}

// Builds one DatiRitenuta with CausalePagamento fixed at A. Several can be concatenated, as the
// RT05 plus RT06 case does: 10.00 plus 20.00 gives the expected RITINPS of 30, and the rates 1 and
// 2 give a MALRIT of 2.
std::string ritenuta(const char* kind, const char* amount, const char* rate) {
  return std::string("<DatiRitenuta><TipoRitenuta>") + kind + "</TipoRitenuta><ImportoRitenuta>" + amount +
         "</ImportoRitenuta><AliquotaRitenuta>" + rate + "</AliquotaRitenuta><CausalePagamento>A</CausalePagamento>"
         "</DatiRitenuta>";
}

// Builds one DatiCassaPrevidenziale whose optional parts follow a fixed order: ImponibileCassa
// only when `base` is non-empty, then AliquotaIVA, then Ritenuta SI when `withholding` is set,
// then Natura when `nature` is non-empty.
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

// Builds a minimal file with an empty header and one body dated 2026-03-10, numbered FT/12 and
// totalling 1220.00, whatever the lines say. The withholdings, stamp and fund go inside
// DatiGeneraliDocumento, ahead of ImportoTotaleDocumento.
Ref<einvoice::XmlDocument> document(const Body& b) {
  const std::string xml =
      "<p:FatturaElettronica xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
      "versione=\"FPR12\"><FatturaElettronicaHeader/><FatturaElettronicaBody><DatiGenerali>"
      "<DatiGeneraliDocumento><TipoDocumento>" + b.type + "</TipoDocumento><Divisa>EUR</Divisa>"
      "<Data>2026-03-10</Data><Numero>FT/12</Numero>" + b.withholdings +
      (b.stamp.empty() ? "" : "<DatiBollo><BolloVirtuale>SI</BolloVirtuale><ImportoBollo>" + b.stamp +
                                  "</ImportoBollo></DatiBollo>") +
      b.fund + "<ImportoTotaleDocumento>1220.00</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>"
      "<DatiBeniServizi>" + b.lines + b.summary + "</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>";
  auto doc = makeRef<einvoice::XmlDocument>();
  std::string problem;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void. A parse failure prints `problem` and still returns the document.
  EXPECT_TRUE(doc->parse(xml, problem)) << problem;
  return doc;
}

// Reads the first body of the file; at(0) throws if none is found. The nature callback answers
// 54.0 for any nature and, when `natureAsked` is given, records the last nature it was asked
// about. That is why MALIQ is 54 only where a fund sits at rate 0, as in the TC16 N4 case and the
// zero-rate test.
ImportValues valuesOf(const Body& b, std::string* natureAsked = nullptr) {
  Ref<einvoice::XmlDocument> doc = document(b);
  return ImportValues::of(*doc, invoices::ReceivedInvoice::bodies(*doc).at(0), [&](const std::string& nature) {
    if (natureAsked) *natureAsked = nature;
    return 54.0;
  });
}

// Without any DatiRitenuta there is no withholding, whatever the fund; with
// one the amounts add up to the summary: LORDO + INPS4 + RIMB2 + RIMBDOCUM
// is its taxable amount, MIVA its VAT.
TEST(ImportValuesMapping, WithholdingAndFundKinds) {
  // 1000.00 taxable with 220.00 VAT at 22 %, which is the LORDO 1000 and MIVA 220 that the cases
  // using it expect.
  const std::string whole = riepilogo("22.00", "1000.00", "220.00");
  // The ten doubles match the expectations below by position, ritacc through miva, so a row's
  // numbers must keep this order.
  struct Case {
    const char* name;
    Body body;
    const char* docRit;
    const char* codRit;
    double ritacc, malrit, ritinps, lordo, rimb2, inps4, rimbdocum, percirpef, maliq, miva;
  } cases[] = {
      {"no withholding", {"TD01", "", "", "", line("100.00", "22.00", false)}, "N", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"RT01 on the whole",
       {"TD01", ritenuta("RT01", "200.00", "20.00"), "", "", line("1000.00", "22.00", true) + line("50.00", "0.00", false),
        whole + riepilogo("0.00", "50.00", "0.00", "N1")},
       "S", "1040", 200, 20, 0, 1000, 0, 0, 50, 100, 0, 220},
      {"RT02 on a part: PERCIRPEF",
       {"TD01", ritenuta("RT02", "100.00", "20.00"), "", "", line("1000.00", "22.00", true), whole},
       "S", "1040", 100, 20, 0, 1000, 0, 0, 0, 50, 0, 220},
      {"RT03 social security", {"TD01", ritenuta("RT03", "40.00", "4.00"), "", "", "", whole}, "I", "1040", 0, 4, 40,
       1000, 0, 0, 0, 100, 0, 220},
      {"RT04 enasarco", {"TD01", ritenuta("RT04", "85.00", "8.50"), "", "", "", whole}, "E", "1040", 0, 8.5, 85, 1000,
       0, 0, 0, 100, 0, 220},
      {"RT05 and RT06 are other withholdings",
       {"TD01", ritenuta("RT05", "10.00", "1.00") + ritenuta("RT06", "20.00", "2.00"), "", "", "", whole}, "S", "1040",
       0, 2, 30, 1000, 0, 0, 0, 100, 0, 220},
      {"TC01 fund without withholding", {"TD01", "", cassa("TC01", "4.00", "40.00", "1000.00", "22.00", false), "", ""},
       "N", "", 0, 0, 0, 1000, 40, 0, 0, 0, 22, 0},
      {"TC07 fund without withholding", {"TD01", "", cassa("TC07", "4.00", "40.00", "1000.00", "22.00", false), "", ""},
       "N", "", 0, 0, 0, 1000, 40, 0, 0, 0, 22, 0},
      {"TC07 fund subject to withholding beside RT01 and RT04",
       {"TD01", ritenuta("RT01", "200.00", "20.00") + ritenuta("RT04", "85.00", "8.50"),
        cassa("TC07", "4.00", "40.00", "1000.00", "22.00", true), "", line("1000.00", "22.00", true),
        riepilogo("22.00", "1040.00", "228.80")},
       "E", "1040", 200, 20, 85, 1000, 0, 40, 0, 96, 22, 228.8},
      {"TC07 fund beside RT01 alone is S",
       {"TD01", ritenuta("RT01", "200.00", "20.00"), cassa("TC07", "4.00", "40.00", "1000.00", "22.00", true), "",
        line("1000.00", "22.00", true), riepilogo("22.00", "1040.00", "228.80")},
       "S", "1040", 200, 20, 0, 1000, 0, 40, 0, 96, 22, 228.8},
      {"TC22 fund goes to INPS4", {"TD01", "", cassa("TC22", "4.00", "40.00", "", "22.00", false), "", ""}, "N", "", 0,
       0, 0, 1000, 0, 40, 0, 0, 22, 0},
      {"TC14 with a rate becomes S",
       {"TD01", ritenuta("RT01", "200.00", "20.00"), cassa("TC14", "2.00", "20.00", "1000.00", "22.00", false), "",
        line("1000.00", "22.00", true), riepilogo("22.00", "1020.00", "224.40")},
       "S", "1040", 200, 20, 0, 1000, 20, 0, 0, 100, 22, 224.4},
      {"TC16 at rate 0 stays D",
       {"TD01", ritenuta("RT01", "150.00", "20.00"), cassa("TC16", "2.00", "20.00", "1000.00", "0.00", false, "N4"), "",
        line("1000.00", "22.00", true), whole + riepilogo("0.00", "20.00", "0.00", "N4")},
       "D", "1040", 150, 20, 0, 1000, 20, 0, 0, 75, 54, 220},
      {"fund subject to withholding", {"TD01", "", cassa("TC04", "4.00", "40.00", "1000.00", "22.00", true), "", ""},
       "N", "", 0, 0, 0, 1000, 0, 40, 0, 0, 22, 0},
      {"stamp without withholding", {"TD01", "", cassa("TC04", "4.00", "40.00", "1000.00", "22.00", false), "2.00", ""},
       "N", "", 0, 0, 0, 1000, 40, 0, 2, 0, 22, 0},
      {"credit note negated",
       {"TD04", ritenuta("RT01", "200.00", "20.00"), cassa("TC22", "4.00", "40.00", "1000.00", "22.00", false), "",
        line("1000.00", "22.00", true), riepilogo("22.00", "1040.00", "228.80")},
       "I", "1040", -200, 20, 0, -1000, 0, -40, 0, 96, 22, -228.8},
  };
  // SCOPED_TRACE adds the case name to every failure inside the loop, so a failing row can be told
  // apart from the others.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportValues v = valuesOf(c.body);
    EXPECT_EQ(v.docRit, c.docRit);
    EXPECT_EQ(v.codRit, c.codRit);
    // EXPECT_DOUBLE_EQ allows only a few ULPs of difference, so a value like 228.8 must come out
    // as that double, not merely round to it.
    EXPECT_DOUBLE_EQ(v.ritacc, c.ritacc);
    EXPECT_DOUBLE_EQ(v.malrit, c.malrit);
    EXPECT_DOUBLE_EQ(v.ritinps, c.ritinps);
    EXPECT_DOUBLE_EQ(v.lordo, c.lordo);
    EXPECT_DOUBLE_EQ(v.rimb2, c.rimb2);
    EXPECT_DOUBLE_EQ(v.inps4, c.inps4);
    EXPECT_DOUBLE_EQ(v.rimbdocum, c.rimbdocum);
    EXPECT_DOUBLE_EQ(v.percirpef, c.percirpef);
    EXPECT_DOUBLE_EQ(v.maliq, c.maliq);
    EXPECT_DOUBLE_EQ(v.miva, c.miva);
  }
}

// Checks the header values taken from the fixed parts of document(), then flips the same body to
// TD04 to see the total negated.
TEST(ImportValuesMapping, TheHeaderFieldsAndACreditNoteTotal) {
  Body b;
  b.lines = line("1000.00", "22.00", false);
  ImportValues v = valuesOf(b);
  EXPECT_EQ(v.date, Date::fromYmd(2026, 3, 10));
  // "FT/12" is padded with 15 spaces to 20 characters.
  EXPECT_EQ(v.number, "FT/12" + std::string(15, ' '));
  EXPECT_DOUBLE_EQ(v.total, 1220.0);
  EXPECT_FALSE(v.creditNote);
  b.type = "TD04";
  v = valuesOf(b);
  EXPECT_TRUE(v.creditNote);
  // The same 1220.00 ImportoTotaleDocumento, turned negative because TD04 sets creditNote.
  EXPECT_DOUBLE_EQ(v.total, -1220.0);
}

// Every rate here is 0: both withholdings, AlCassa, the fund's VAT and the line. Any share or base
// worked out by dividing by a rate would come out as inf or NaN instead of these finite values.
TEST(ImportValuesMapping, ZeroRatesNeverDivide) {
  // Starts as "-" so that the later check for "" shows the callback ran with an empty nature, not
  // that it was never called.
  std::string asked = "-";
  Body b{"TD01", ritenuta("RT03", "40.00", "0.00") + ritenuta("RT01", "10.00", "0.00"),
         cassa("TC04", "0.00", "40.00", "", "0.00", false), "", line("100.00", "0.00", true),
         riepilogo("0.00", "140.00", "0.00", "N4")};
  const ImportValues v = valuesOf(b, &asked);
  EXPECT_TRUE(std::isfinite(v.lordo));
  EXPECT_TRUE(std::isfinite(v.percirpef));
  EXPECT_DOUBLE_EQ(v.lordo, 100);     // the summary less the fund's 40
  EXPECT_DOUBLE_EQ(v.percirpef, 100);  // no rate: the whole
  EXPECT_EQ(asked, "");     // a fund at rate 0 without a nature asks for the code of ""
  EXPECT_DOUBLE_EQ(v.maliq, 54);
}

}  // namespace
}  // namespace kob::felimport::test
