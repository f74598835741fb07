// The invoices of earlier years in this year's VAT registers. The year's
// opening memo rows ("L") stand for the open items of earlier invoices;
// when such an item is collected or paid in the period, the private copy
// of the journal that a register prints from gets the earlier invoice
// itself: the memo row turned into its head row, followed by its VAT rows
// ("J" for customers, "I" for suppliers) copied from that year's journal.
//   cash basis: the head takes the invoice's date, type and number, class
//     "V" or "A", row "A", and the head and the VAT rows CODCDR "IVACAS";
//   accrual (a suspended sale collected in the period): head and VAT rows
//     become the "RV" document of the collection (number and date of the
//     payment, the invoice in CDOCUM/NDOCUM/DDOCUM, CODCDR "VSOSPP"); the
//     head's DESCR is the party (type + code).
// An invoice that cannot be found is reported to the user and its memo
// row left in the copy as it stands.
#pragma once

#include <string>

#include "books/vat/earlier_journal.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

// Cash basis: the current row of `memo` into `copy`, expanded from the
// previous year's journal when it is open; false when `copy` could not be
// written.
bool copyCashMemo(Runtime& rt, dbf::WorkArea& memo, dbf::WorkArea& copy, EarlierJournal& previous);
// Accrual: the current row of `memo`, whose invoice was collected as
// `descriptor` says (PaymentCheck), into `copy`, expanded from the journal
// of the invoice's year; false when `copy` could not be written.
bool copyCollectedMemo(Runtime& rt, dbf::WorkArea& memo, dbf::WorkArea& copy, const std::string& descriptor);
// The current row of `row` made part of the collection's "RV" document.
void relabelCollected(dbf::WorkArea& row, const std::string& descriptor);

}  // namespace kob::vat
