// The plans of the two general importers:
// - a bank statement exported as tab-separated text (the first line holds
//   the headings): date in field 1 ("dd/mm/yyyy"), description in field 3,
//   amount in field 6 written the Italian way (positive a receipt, negative
//   a payment), the counter account's kind and code in the last two fields;
//   a counter account missing from the chart (kind "G") or from the parties
//   (kinds "C" and "F"), or not given, is the suspense account. Each line is
//   a document of two rows, numbered when written. A line the journal
//   already books (same bank account, date, amount and description, where
//   the bank writes its reference) is skipped as a duplicate.
// - a cash journal of fixed-position lines (number 1-6, date YYMMDD 8-13,
//   description 15-54, debit and credit of the cash account in cents 56-64
//   and 66-74, document type 76-77, counter account kind 79 and code
//   81-86), ended by an empty line or one beginning with ","; a type and
//   number that already head a document (in the journal or earlier in the
//   file) are skipped as duplicates; a negative debit or credit is refused
//   (a credit is written in its own column, never as a negative debit).
// Every line dated outside the current year, with a bad date or amount, is
// refused with its reason.
#pragma once

#include <string>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/table_lookups.h"

namespace kob::importers {

struct BankChoice {
  std::string causal = "P ";
  std::string bank;      // general account of the bank
  std::string suspense;  // general account of what is not recognised
};

ImportPlan planBankStatement(const ImportContext& ctx, const SourceFile& file, const BankChoice& choice,
                             const Lookups& lookups);

ImportPlan planCashJournal(const ImportContext& ctx, const SourceFile& file, const std::string& cashAccount,
                           const Lookups& lookups);

}  // namespace kob::importers
