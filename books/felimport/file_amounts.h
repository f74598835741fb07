// FileAmounts: the amounts of one body of a received invoice set beside the
// fields the registration stores them in, before anything is written (not
// even a new supplier). The widths come from the data dictionary (the
// definitions of `mov` and its edit copy `tmov`):
//   line amounts (PrezzoTotale, the Importo of a simplified invoice), the
//     summary's ImponibileImporto, the fund's ImponibileCassa and
//     ImportoContributoCassa, ImportoTotaleDocumento: the row amount
//     (tmov IMPORTO, mov DARE and AVERE);
//   the VAT of each line at its rate, the summary's Imposta, the Imposta of
//     a simplified invoice, an other withholding (RT03 to RT06): the VAT
//     (tmov and mov IVA);
//   a withholding RT01/RT02: mov AVERE of the withholding row;
//   the fund's contribution, the stamp duty and the summary's VAT of an
//     invoice with withholding: a quarter of mov DESCR, where the
//     withholding row packs four amounts with 2 decimals.
// A value that does not fit is refused naming the file, the element and the
// value as the file writes it.
// The invoice number: the journal keeps the supplier's number in NUMFAT and
// NDOCUM (20 characters together); a longer number is cut, which `cutNumber`
// says, and two numbers equal in their first characters are the same
// number for the journal (`sameCut`): such a clash with another body of
// the file or with a registered purchase of the supplier is refused
// (`numberClash`), never taken for the same invoice.
#pragma once

#include <string>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "platform/lang/runtime.h"
#include "platform/xml/xml_tree.h"

namespace kob::felimport {

class FileAmounts {
 public:
  // "" when every amount fits; else the reason, in Italian.
  static std::string tooWide(Runtime& rt, const einvoice::XmlDocument& doc, xml::Node body,
                             const std::string& fileName);
  // How many characters of the supplier's number the journal keeps.
  static size_t numberWidth(Runtime& rt);
  // Whether two numbers differ but the journal would keep them alike.
  static bool sameCut(Runtime& rt, const std::string& a, const std::string& b);
  // "" unless the number of body `body` (1-based) is longer than the journal
  // keeps and alike, so cut, to another body's of the file or to a purchase
  // of the supplier already in the journal: then the reason naming both.
  static std::string numberClash(Runtime& rt, const einvoice::XmlDocument& doc, const std::vector<xml::Node>& bodies,
                                 size_t body, const std::string& fileName);
};

}  // namespace kob::felimport
