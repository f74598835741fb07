// ReceivedSummary: the VAT summary (DatiRiepilogo) of one body of a received
// e-invoice against its lines, rate by rate, before anything is registered:
//   - the lines of a rate (DettaglioLinee, with the pension-fund
//     contributions of DatiCassaPrevidenziale at that rate) are summed and
//     set beside the summary's taxable amount (ImponibileImporto); a rate of
//     0 is told apart by its nature (Natura);
//   - the summary's VAT (Imposta) is set beside its taxable amount at its
//     rate, rounded to the cent.
// The exchange system refuses a file whose summary is more than 1 euro from
// its lines or whose VAT is more than 1 cent from its rate: a file that does
// either came from outside it, and the import says so (the caller asks or
// stops). An ordinary invoice without lines or without summary, and a
// simplified one without DatiBeniServizi, cannot be registered: `missing`
// names what is absent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/einvoice/xml_document.h"
#include "books/invoices/invoice_model.h"
#include "platform/xml/xml_tree.h"

namespace kob::invoices {

struct RateFigures {
  double rate = 0;
  std::string nature;     // for a rate of 0
  int64_t lines = 0;      // cents: the lines and contributions of the rate
  int64_t taxable = 0;    // cents: the summary's ImponibileImporto
  int64_t vat = 0;        // cents: the summary's Imposta
  bool summarised = false;
  // "aliquota 22,00%" or "natura N4".
  std::string name() const;
  // What the rate gives on the summary's taxable amount, to the cent.
  int64_t vatByRate() const;
};

class ReceivedSummary {
 public:
  static constexpr int64_t kTaxableTolerance = 100;  // cents: 1 euro
  static constexpr int64_t kVatTolerance = 1;        // cent

  // The rates of the lines and of the summary, in the order first met.
  static std::vector<RateFigures> figures(const einvoice::XmlDocument& doc, xml::Node body);
  // The rates whose summary is more than 1 euro from their lines.
  static std::vector<RateFigures> taxableGaps(const std::vector<RateFigures>& figures);
  // The first rate whose summary VAT is more than 1 cent from its rate; nothing when none.
  static const RateFigures* vatOff(const std::vector<RateFigures>& figures);
  // `vat` (cents) over `rows` by the rate: each row the VAT of its amount,
  // the rest (the roundings of the rows against the rounding of their sum)
  // one cent at a time to the rows whose exact VAT lies nearest that way,
  // so that no row is more than a cent from what its rate gives. A rest
  // beyond a cent a row (a summary whose VAT is not its rate's) goes to the
  // largest row, for the grid's check to name.
  static void spreadVat(const std::vector<VatLine*>& rows, double rate, int64_t vat);
  // "" when the body has its lines and its summary; else what is missing, in Italian.
  static std::string missing(const einvoice::XmlDocument& doc, xml::Node body);
};

}  // namespace kob::invoices
