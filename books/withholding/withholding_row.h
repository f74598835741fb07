// WithholdingRow: the withholding row B of an invoice in `mov`, packed as
// the journal keeps it:
//   SCONTO  tax code (4) + kind letter
//   DARE    gross fee                AVERE  withholding
//   IVA     other contributions withheld
//   ALIQUO  VAT rate, 3 characters   CODDEL flat-rate refund, 7 with 2 decimals
//   DESCR   four numbers of 10 with 2 decimals: contribution not subject to
//           withholding, documented refund, VAT, contribution subject to it
//   NUMFAT  percentage subject to income tax, 3 characters (0 read as 100)
// Reading back gives the withholding rate with the flat-rate refund in its
// base, so a stored withholding is shown as it was computed.
#pragma once

#include "books/invoices/invoice_model.h"
#include "books/withholding/withholding_amounts.h"
#include "platform/dbf/work_area.h"
#include "vorlan/data/document.h"

namespace kob::withholding {

class WithholdingRow {
 public:
  // The row's fields other than identity, letter and account.
  static data::FieldValues fields(const WithholdingValues& v);
  // The B row as a row of the invoice being written.
  static common::JournalRecord journalRow(const WithholdingValues& v);
  // The values of the B row where `mov` stands.
  static WithholdingValues read(dbf::WorkArea& mov);
};

}  // namespace kob::withholding
