// SalesMatch: whether a file of the issued-invoice import is the invoice a
// record of the e-invoice register already stands for. Both programs name
// their files "IT<VAT>_<progressive>", so a name alone proves nothing: the
// file's only invoice must have the number, the date and the customer of the
// register's document.
//
// The document is read from the journal (the head row of the record's type
// and number: its date, its customer, its number among the groups of digits
// of the invoice's number); when the journal does not hold it, from the file
// the record stores (number, date and the buyer's VAT number or fiscal code,
// equal as texts). A record with neither cannot be compared and is never
// given a file.
#pragma once

#include <string>

#include "books/einvoice/xml_document.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::felimport {

struct SalesMatchResult {
  bool same = false;
  std::string entry;   // the register's document in words: "V 000002 del 10/02/2026"
  std::string reason;  // when not the same: what differs, in Italian
};

class SalesMatch {
 public:
  // The register record `fel` stands on against the file's invoice.
  static SalesMatchResult compare(Runtime& rt, dbf::WorkArea& fel, const einvoice::XmlDocument& doc);
  // Whether a group of digits of `invoiceNumber` has the value of the
  // journal's number ("V/2" and "000002", "FT-45/2026" and "000045").
  static bool numberFits(const std::string& invoiceNumber, const std::string& journalNumber);
};

}  // namespace kob::felimport
