// The values of an invoice being registered, as the header form and the
// VAT grid give them, and the journal rows an invoice is made of.
//
// InvoiceHeader: document identity (date, type, number, class V or A), the
// party (kind C or F and code), the header fields, and for an invoice
// already stored its head record, the change counter read when it was
// opened and the records (MSTRREC order, head excluded) its rows may be
// rewritten into.
// VatLine: one row of the VAT grid (edit copy `tmov`).
// The rows an invoice is made of are journal records (common::JournalRecord)
// whose identity and user are set when they are written; journalRowOf
// builds one from {field, value} pairs of the journal record (fields it
// does not carry are left blank).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/edit_rows.h"
#include "platform/core/date.h"
#include "platform/core/value.h"

namespace kob::invoices {

struct InvoiceHeader {
  journal::DocumentKey key;  // key.cls 'V' sale, 'A' purchase
  std::string partyKind, partyCode;
  std::string destination;     // sales: delivery destination (SCONTO)
  std::string descr;
  std::string paymentCode;     // 3 characters
  std::string supplierNumber;  // purchases, up to 20 characters
  Date supplierDate, dueDate;
  double total = 0;
  std::string withholding = "N";
  std::vector<common::JournalRecord> withholdingRow;  // the B row of the withholding form, when the kind is not "N"
  std::vector<uint32_t> withholdingRecords;  // stored: the records of its B rows

  bool exists = false;
  uint32_t headRecord = 0;
  Value counter;
  std::vector<uint32_t> records;
  std::string storedDescr;  // head description as stored
  bool hadReverseCharge = false, hadSplitPayment = false;

  bool sale() const { return key.cls == 'V'; }
};

struct VatLine {
  std::string kind, code, sub, protocol, vatCode, vatStatus;
  double taxable = 0, vat = 0;
};

common::JournalRecord journalRowOf(common::RowLetter letter, const std::vector<std::pair<std::string, Value>>& fields);

// The no-break space that ties generated documents to their source.
inline constexpr char kLinkMark = '\xA0';

}  // namespace kob::invoices
