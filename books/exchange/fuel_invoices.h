// The list of fuel invoices (ELEFATCARB): the received invoices of the
// register whose file, upper-cased, holds "GASOLIO AUTO", printed by the
// layout "elftcrb" with the vehicle plate of each (GETTARGA: the text after
// the first TipoDato of the invoice when that holds "TARGA", padded to 20;
// 20 blanks otherwise).
#pragma once

#include <string>

#include "books/einvoice/xml_document.h"
#include "platform/lang/runtime.h"

namespace kob::exchange {

class FuelInvoices {
 public:
  static bool isFuel(const std::string& invoiceText);
  // The plate padded to 20, or 20 blanks.
  static std::string plate(const einvoice::XmlDocument& doc);
};

void registerFuelInvoices(Runtime& rt);

}  // namespace kob::exchange
