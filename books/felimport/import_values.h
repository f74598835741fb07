// ImportValues: what the purchase form takes from one body of a received
// invoice: date, number (20 wide), total (negated for a credit note TD04)
// and the withholding and pension-fund amounts.
//
// Withholding, for each DatiRitenuta:
//   RT01/RT02  RITACC += ImportoRitenuta, MALRIT = AliquotaRitenuta; lines at
//              rate 0 not subject to withholding add to RIMBDOCUM, lines
//              with a rate subject to it add to LORDO;
//   others     RITINPS += ImportoRitenuta; without RITACC, MALRIT =
//              AliquotaRitenuta and LORDO = RITINPS x 100 / MALRIT.
// Pension fund (the first DatiCassaPrevidenziale): RIMB2 =
// ImportoContributoCassa, or INPS4 instead with Ritenuta "SI" or kind TC22;
// the fund base ImponibileCassa or RIMB2 x 100 / AlCassa; MALIQ the fund's
// rate, or at rate 0 the number of the VAT code of its Natura; without
// withholding a stamp duty adds to RIMBDOCUM; LORDO, when still 0, the fund
// base.
// Kind: "N" without any DatiRitenuta, whatever the fund (the file states
// no withholding). With one: "I" for RT03 and "E" for RT04 with an amount,
// else by the fund: "I" TC22, "D" TC14/TC16 without a VAT rate, "E" TC07
// beside an amount of other withholding; else "S"; CODRIT "1040". The
// amounts then add up to the file's summary, so that the proposal saves as
// the file states: MIVA = the summary's Imposta, LORDO = the summary's
// taxable amount less INPS4, RIMB2 and RIMBDOCUM; PERCIRPEF = RITACC x 100
// / MALRIT over LORDO + INPS4, whole, when below 100, else 100.
// A credit note negates INPS4, RIMB2, LORDO, RITACC, RIMBDOCUM and MIVA.
// A rate of 0 never divides: the amount it would give stays 0.
#pragma once

#include <string>

#include "books/einvoice/xml_document.h"
#include "platform/core/date.h"
#include "platform/xml/xml_tree.h"

namespace kob::felimport {

struct ImportValues {
  Date date;
  std::string number;  // padded to 20
  double total = 0;
  bool simplified = false;
  bool creditNote = false;
  std::string docRit = "N";
  std::string codRit;
  double ritacc = 0, malrit = 0, ritinps = 0, lordo = 0, rimb2 = 0, inps4 = 0, rimbdocum = 0, percirpef = 0,
         maliq = 0, miva = 0;
  std::string fundNature;  // Natura of a fund at rate 0 ("" otherwise)

  // `natureCode` gives the number of the VAT code of a nature (called only
  // for a fund at rate 0).
  template <class NatureCode>
  static ImportValues of(const einvoice::XmlDocument& doc, xml::Node body, NatureCode natureCode) {
    ImportValues v = read(doc, body);
    if (v.fundAtZero) v.maliq = natureCode(v.fundNature);
    v.finish();
    return v;
  }
  static ImportValues read(const einvoice::XmlDocument& doc, xml::Node body);

 private:
  void finish();
  void withheldAsTheFile(const einvoice::XmlDocument& doc, xml::Node goods, const std::string& fundKind);
  bool fundAtZero = false;
};

}  // namespace kob::felimport
