// ImportValues: what the purchase form takes from one body of a received
// invoice: date, number (20 wide), total (negated for a credit note TD04)
// and the withholding and pension-fund amounts.
//
// Withholding, for each DatiRitenuta:
//   RT01/RT02  RITACC = ImportoRitenuta, MALRIT = AliquotaRitenuta; lines at
//              rate 0 not subject to withholding add to RIMBDOCUM, lines
//              with a rate subject to it add to LORDO; with RITACC and MALRIT
//              not zero: kind "S", CODRIT "1040", and when RITACC x 100 /
//              MALRIT is below LORDO, PERCIRPEF = that / LORDO x 100, whole;
//   others     RITINPS = ImportoRitenuta; without RITACC, MALRIT =
//              AliquotaRitenuta and LORDO = RITINPS x 100 / MALRIT; with both
//              not zero: kind "I" (RT03), "E" (RT04) or "S", CODRIT "1040".
// Pension fund (the first DatiCassaPrevidenziale): kind "E" TC07, "I" TC22,
// "D" TC14/TC16 (made "S" when the fund has a VAT rate), else "S"; RIMB2 =
// ImportoContributoCassa, or INPS4 instead with Ritenuta "SI" or kind "I";
// the fund base ImponibileCassa or RIMB2 x 100 / AlCassa; MALIQ the fund's
// rate, or at rate 0 the number of the VAT code of its Natura; without
// withholding a stamp duty adds to RIMBDOCUM; LORDO, when still 0, the fund
// base. A credit note negates INPS4, RIMB2, LORDO, RITACC and RIMBDOCUM.
// A rate of 0 never divides: the amount it would give stays 0.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "books/einvoice/xml_document.h"
#include "platform/core/date.h"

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
         maliq = 0;
  std::string fundNature;  // Natura of a fund at rate 0 ("" otherwise)

  // `natureCode` gives the number of the VAT code of a nature (called only
  // for a fund at rate 0).
  template <class NatureCode>
  static ImportValues of(const einvoice::XmlDocument& doc, pugi::xml_node body, NatureCode natureCode) {
    ImportValues v = read(doc, body);
    if (v.fundAtZero) v.maliq = natureCode(v.fundNature);
    v.finish();
    return v;
  }
  static ImportValues read(const einvoice::XmlDocument& doc, pugi::xml_node body);

 private:
  void finish();
  bool fundAtZero = false;
};

}  // namespace kob::felimport
