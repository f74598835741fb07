// Hand-made issued invoices of the test company (VAT 80213330584) to its
// customers: a builder with the summary rows, the buyer and the general data
// of the body as XML, and the shapes the sales import must book.
#pragma once

#include <string>
#include <vector>

#include "tests/books/felimport/handmade_invoices.h"

namespace kob::felimport::test {

// Its defaults describe a TD01 sale from the company to CLIENTE UNO SRL: one 100.00 line at 22 %
// with a matching summary and a 122.00 total. Each test changes only the fields it needs.
struct Issued {
  std::string number = "1";
  std::string date = "2026-02-10";
  std::string type = "TD01";
  std::string progressive = "00001";
  std::string recipient = "0000000";
  // The inner XML of the buyer's DatiAnagrafici, spliced as is, so a test can put other
  // identifiers or names in its place.
  std::string buyer = "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01879020517</IdCodice></IdFiscaleIVA>"
                      "<Anagrafica><Denominazione>CLIENTE UNO SRL</Denominazione></Anagrafica>";
  // Goes inside DatiGeneraliDocumento, ahead of ImportoTotaleDocumento.
  std::string general;  // DatiRitenuta, DatiCassaPrevidenziale
  // It can be replaced by the output of dueSummary() or natureSummary(), or by several of them
  // concatenated. body() always writes the same 100.00 line, so the line is never checked against
  // these summaries or the total.
  std::string summaries = summary("22.00", "100.00", "22.00");
  std::string total = "122.00";
  // Used twice in header(): as the transmitter's IdCodice and as the seller's IdCodice.
  std::string seller = kCompanyVat;

  std::string body() const {
    return "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>" + type +
           "</TipoDocumento><Divisa>EUR</Divisa><Data>" + date + "</Data><Numero>" + number + "</Numero>" + general +
           "<ImportoTotaleDocumento>" + total + "</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>"
           "<DatiBeniServizi>" + xmlLine(1, "100.00", "22.00") + summaries + "</DatiBeniServizi></FatturaElettronicaBody>";
  }
  // Every field here comes from this object; in xml() the `more` invoices give only their bodies.
  std::string header() const {
    return "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>" + seller +
           "</IdCodice></IdTrasmittente><ProgressivoInvio>" + progressive + "</ProgressivoInvio><FormatoTrasmissione>"
           "FPR12</FormatoTrasmissione><CodiceDestinatario>" + recipient + "</CodiceDestinatario></DatiTrasmissione>"
           "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + seller +
           "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>DEMO SRL</Denominazione></Anagrafica><RegimeFiscale>"
           "RF01</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>VIA ROMA 1</Indirizzo><CAP>00100</CAP><Comune>ROMA"
           "</Comune><Nazione>IT</Nazione></Sede></CedentePrestatore><CessionarioCommittente><DatiAnagrafici>" + buyer +
           "</DatiAnagrafici><Sede><Indirizzo>VIA MILANO</Indirizzo><NumeroCivico>2</NumeroCivico><CAP>20100</CAP>"
           "<Comune>Milano</Comune><Provincia>MI</Provincia><Nazione>IT</Nazione></Sede></CessionarioCommittente>"
           "</FatturaElettronicaHeader>";
  }
  // The file; `more` further bodies after this one's.
  std::string xml(const std::vector<Issued>& more = {}) const {
    // This object's body comes first, then each of `more` in order; their seller, buyer,
    // progressive and recipient are not written anywhere.
    std::string bodies = body();
    for (const Issued& m : more) bodies += m.body();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">" + header() + bodies +
           "</p:FatturaElettronica>";
  }
};

// Adds an EsigibilitaIVA element to a plain summary. replace() with a length of 0 inserts the
// element before the closing tag, which summary() always writes, so find() always succeeds.
inline std::string dueSummary(const std::string& rate, const std::string& taxable, const std::string& vat,
                              const std::string& due) {
  std::string s = summary(rate, taxable, vat);
  s.replace(s.find("</DatiRiepilogo>"), 0, "<EsigibilitaIVA>" + due + "</EsigibilitaIVA>");
  return s;
}

// Builds a summary row at rate 0.00 with Imposta 0.00 that carries `nature`.
inline std::string natureSummary(const std::string& nature, const std::string& taxable) {
  return "<DatiRiepilogo><AliquotaIVA>0.00</AliquotaIVA><Natura>" + nature + "</Natura><ImponibileImporto>" + taxable +
         "</ImponibileImporto><Imposta>0.00</Imposta></DatiRiepilogo>";
}

// The kind is always RT01, and the payment reason is always A.
inline std::string withholding(const std::string& amount, const std::string& rate) {
  return "<DatiRitenuta><TipoRitenuta>RT01</TipoRitenuta><ImportoRitenuta>" + amount + "</ImportoRitenuta>"
         "<AliquotaRitenuta>" + rate + "</AliquotaRitenuta><CausalePagamento>A</CausalePagamento></DatiRitenuta>";
}

// The fund is always TC22, with VAT at 22.00. An empty `base` leaves ImponibileCassa out, and
// `withheld` adds Ritenuta SI.
inline std::string fund(const std::string& rate, const std::string& amount, const std::string& base, bool withheld) {
  return "<DatiCassaPrevidenziale><TipoCassa>TC22</TipoCassa><AlCassa>" + rate + "</AlCassa><ImportoContributoCassa>" +
         amount + "</ImportoContributoCassa>" + (base.empty() ? "" : "<ImponibileCassa>" + base + "</ImponibileCassa>") +
         "<AliquotaIVA>22.00</AliquotaIVA>" + (withheld ? "<Ritenuta>SI</Ritenuta>" : "") + "</DatiCassaPrevidenziale>";
}

}  // namespace kob::felimport::test
