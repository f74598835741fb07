// Hand-made received invoices to the test company (VAT 80213330584) from
// the supplier PROVE SRL (01879020517): plain ones with their lines and VAT
// summary, and ones with a pension fund and a withholding.
#pragma once

#include <string>

namespace kob::felimport::test {

inline constexpr const char* kCompanyVat = "80213330584";

// A hand-made invoice to the company: `lines` and `summary` are the XML of
// DettaglioLinee and DatiRiepilogo; `decl` the XML declaration.
inline std::string invoice(const std::string& number, const std::string& date, const std::string& lines,
                    const std::string& summary, const std::string& total, const std::string& supplier = "PROVE SRL",
                    const std::string& decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") {
  return decl +
         "<p:FatturaElettronica versione=\"FPR12\" "
         "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
         "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01879020517</IdCodice>"
         "</IdFiscaleIVA><Anagrafica><Denominazione>" + supplier + "</Denominazione></Anagrafica>"
         "<RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici><Sede><Indirizzo>VIA ROMA 1</Indirizzo><CAP>00100</CAP>"
         "<Comune>ROMA</Comune><Nazione>IT</Nazione></Sede></CedentePrestatore>"
         "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>" + kCompanyVat +
         "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>DEMO</Denominazione></Anagrafica></DatiAnagrafici>"
         "</CessionarioCommittente></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
         "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>" + date +
         "</Data><Numero>" + number + "</Numero><ImportoTotaleDocumento>" + total +
         "</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>" + lines + summary +
         "</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>";
}

inline std::string xmlLine(int n, const std::string& amount, const std::string& rate) {
  return "<DettaglioLinee><NumeroLinea>" + std::to_string(n) + "</NumeroLinea><Descrizione>RIGA</Descrizione>"
         "<PrezzoUnitario>" + amount + "</PrezzoUnitario><PrezzoTotale>" + amount + "</PrezzoTotale><AliquotaIVA>" +
         rate + "</AliquotaIVA></DettaglioLinee>";
}

inline std::string summary(const std::string& rate, const std::string& taxable, const std::string& vat) {
  return "<DatiRiepilogo><AliquotaIVA>" + rate + "</AliquotaIVA><ImponibileImporto>" + taxable +
         "</ImponibileImporto><Imposta>" + vat + "</Imposta></DatiRiepilogo>";
}

// A fee of 1,000.00 at 22 % with, when `fund` is given, its 4 % fund
// contribution (subject to withholding when `fundWithheld`) and, when `kind`
// is given, one withholding of that kind: 200.00 at 20 % for RT01/RT02,
// 40.00 at 4 % for the others.
inline std::string withheldInvoice(const std::string& number, const std::string& fund, bool fundWithheld,
                            const std::string& kind) {
  const bool withFund = !fund.empty();
  const std::string taxable = withFund ? "1040.00" : "1000.00", vat = withFund ? "228.80" : "220.00";
  std::string line = xmlLine(1, "1000.00", "22.00");
  if (!kind.empty()) line.replace(line.find("</DettaglioLinee>"), 0, "<Ritenuta>SI</Ritenuta>");
  std::string text = invoice(number, "2026-01-20", line, summary("22.00", taxable, vat), withFund ? "1268.80" : "1220.00");
  std::string general;
  if (!kind.empty()) {
    const bool own = kind == "RT01" || kind == "RT02";
    general += "<DatiRitenuta><TipoRitenuta>" + kind + "</TipoRitenuta><ImportoRitenuta>" +
               (own ? "200.00" : "40.00") + "</ImportoRitenuta><AliquotaRitenuta>" + (own ? "20.00" : "4.00") +
               "</AliquotaRitenuta><CausalePagamento>A</CausalePagamento></DatiRitenuta>";
  }
  if (withFund)
    general += "<DatiCassaPrevidenziale><TipoCassa>" + fund + "</TipoCassa><AlCassa>4.00</AlCassa>"
               "<ImportoContributoCassa>40.00</ImportoContributoCassa><ImponibileCassa>1000.00</ImponibileCassa>"
               "<AliquotaIVA>22.00</AliquotaIVA>" + (fundWithheld ? "<Ritenuta>SI</Ritenuta>" : "") +
               "</DatiCassaPrevidenziale>";
  text.replace(text.find("<ImportoTotaleDocumento>"), 0, general);
  return text;
}

}  // namespace kob::felimport::test
