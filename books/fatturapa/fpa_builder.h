// FpaBuilder: the FatturaPA document of a registered sales document or of a
// self-invoice, from an FpaSource. Header: transmission data, the company
// and the party as seller and buyer (swapped for a self-invoice). Body:
// general data with withholding, stamp duty and every pension-fund block,
// order, linked invoice and delivery notes; one line per journal row, the
// VAT summaries by rate and code, the payment instalments, the attachment.
// Missing or wrong data are reported in `problems` (Italian, naming the
// field); the document is built whole all the same, so the user sees every
// problem at once.
#pragma once

#include <string>
#include <vector>

#include "books/fatturapa/fpa_model.h"
#include "books/fatturapa/fpa_source.h"

namespace kob::fatturapa {

class FpaBuilder {
 public:
  static FpaDocument build(const FpaSource& source, std::vector<std::string>& problems);
  // The Numero form of a document: the trimmed type, "/" and the number
  // without leading zeros ("FV/12").
  static std::string numberText(const std::string& type, const std::string& number);
};

}  // namespace kob::fatturapa
