// ReceivedInvoice: the rows of a purchase built from a received e-invoice
// (PREPRIGAV with a document in OFEL), one body (FatturaElettronicaBody) at
// a time, so that a file holding several invoices is registered body by
// body. Every path is read inside the body given.
//
// Before any row is built the document is checked: the root is
// FatturaElettronica (namespace .../docs/xsd/fatture/v1.2) or
// FatturaElettronicaSemplificata (.../v1.0), whatever its prefix; the body
// has a document type, a number and a date (an xs:date of a day that exists),
// its lines and its VAT summary; every
// amount and rate is a plain decimal number. A problem is said in Italian and
// no row is built.
//
// Rows (kind "G", the counterpart account, side "D", no description rows):
//   ordinary invoice: one per DettaglioLinee, amount PrezzoTotale, VAT code
//     of AliquotaIVA (rateToVatCode) or, at rate 0, NATURATOCODIVA of
//     Natura, VAT = amount x rate / 100 to the cent;
//   simplified invoice: one per DatiBeniServizi, amount Importo less the
//     VAT Imposta, code from DatiIVA/Aliquota or Natura;
//   then a contributions row when INPS4 + RIMB2 (set by the import) is not 0:
//     INPS4 (or RIMB2), code MALIQ, VAT at that rate (0 for codes from 50);
//   and, where a DatiRiepilogo's taxable amount differs from the rows of its
//     code, one row of the difference with that code; the VAT of each code
//     is the summary's Imposta spread over its rows by the rate (each row
//     within a cent of what its rate gives on its amount), so that the
//     document equals the file's summary. A gap of more than 1 euro between
//     a summary and its lines is put to the user by the import first
//     (ReceivedSummary).
// Credit notes (TD04, or TD08 simplified) negate each row's amount and VAT,
// so the document equals the file even where a line was already negative.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "books/invoices/invoice_model.h"
#include "platform/lang/runtime.h"
#include "platform/xml/xml_tree.h"

namespace kob::invoices {

struct Contributions {
  double inps4 = 0, rimb2 = 0, rate = 0;  // rate: MALIQ, a rate or the number of a code from 50
};

class ReceivedInvoice {
 public:
  static std::vector<xml::Node> bodies(const einvoice::XmlDocument& doc);
  static bool simplified(const einvoice::XmlDocument& doc);
  // "" when the document and the body can be registered.
  static std::string problem(const einvoice::XmlDocument& doc, xml::Node body);
  static bool creditNote(const einvoice::XmlDocument& doc, xml::Node body);
  static std::vector<VatLine> lines(Runtime& rt, const einvoice::XmlDocument& doc, xml::Node body,
                                    const std::string& counterpart, const Contributions& extra);
  // NATURATOCODIVA: the first VAT code whose nature is `nature`; "000" (after
  // the message) when the nature is empty or matches no code.
  static std::string natureToVatCode(Runtime& rt, const std::string& nature);
  // The VAT code of a rate: the code of that number when its rate is the
  // same to the cent, else the first code below 50 of exactly that rate;
  // "000" (after a message naming the rate) when none, for the user to
  // choose in the grid.
  static std::string rateToVatCode(Runtime& rt, double rate);
  // A rate as the 3-character code ("22.00" -> " 22").
  static std::string rateCode(double rate);
};

}  // namespace kob::invoices
