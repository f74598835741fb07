// FpaSourceReader: the FpaSource of a journal document, read from the open
// tables `mov`, `tabe`, `ana`, `com` and `pdc` (each left where it stood):
// the company settings (A000-A003, A058, A100, A102, A103, A902, A903), the
// document's head row (party, destination, payment term, withholding mark,
// supplier's number and date) and item rows ("J", or "I" for a self-invoice)
// with their VAT codes and account names, the party and its destination,
// and the values a new invoice's form starts from. The entry's withholding
// variables (RITACC, MALRIT, RITINPS, INPS4) are read when they exist.
#pragma once

#include <string>

#include "books/fatturapa/fpa_source.h"
#include "platform/lang/runtime.h"

namespace kob::fatturapa {

class FpaSourceReader {
 public:
  // False with `problem` in Italian when the document or a table is missing.
  static bool read(Runtime& rt, const std::string& type, const std::string& number, const Date& date,
                   bool selfInvoice, FpaSource& out, std::string& problem);
};

}  // namespace kob::fatturapa
