// A VAT row of the journal as the accumulator reads it, for the tests that
// feed the accumulator by hand: letter, document class, VAT code, taxable
// amount and tax in cents, the VAT status.
#pragma once

#include <cstdint>

#include "books/common/journal_row.h"
#include "platform/core/cents.h"

namespace kob::vat {

inline common::JournalRecord vatRow(char letter, char cls, const char* code, int64_t taxable, int64_t tax,
                                    const char* marker = "      ") {
  common::JournalRecord r;
  r.letter = common::rowLetterOf(letter);
  r.cls = cls;
  r.vatCode = code;
  r.vatStatus = marker;
  r.debit = Cents::whole(taxable);
  r.vat = Cents::whole(tax);
  return r;
}

}  // namespace kob::vat
