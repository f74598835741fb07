// The import of a bank statement into `ecr` (GENERARIGHEEC) and the booking
// of its rows (the end of the grid "tabec"): one plain journal document per
// row with an account, of the bank account's document type, the row
// marking the document it made and the bank causal learning its account.
// The tables `ecd`, `ecr`, `ecc`, `tabe` and `mov` are open. Nothing is
// shown here.
#pragma once

#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/lang/runtime.h"

namespace kob::bank {

// The company bank account (code-table kind "N").
struct BankAccount {
  std::string iban;     // DESCR
  std::string type;     // FILLER 1-2: the type of the generated documents
  std::string account;  // FILLER 3-8: the bank's account in the chart
  std::string abi() const { return iban.size() >= 10 ? iban.substr(5, 5) : std::string(); }
};
BankAccount bankAccount(Runtime& rt, const std::string& code);

struct StatementImport : common::Outcome {
  int count = -1;  // rows imported; -1 when the file could not be read
  Cents balance;   // opening + debits - credits of the imported rows
};

class StatementImporter {
 public:
  // The rows of statement `protocol` (its `ecd` record) from the workbook
  // `bytes`: rows dated in the current year, not imported before under
  // another protocol, appended in one write.
  static StatementImport run(Runtime& rt, const std::string& protocol, std::string_view bytes, Cents opening);
  // The start of the grid: each shown row's causal has its `ecc` record,
  // and a row without an account takes the causal's one (kind "G").
  static common::Outcome prepare(Runtime& rt, const std::string& protocol);
  // The end of the grid: the rows with kind and account booked, each with
  // its document (numbered under the journal's locks), its mark and the
  // causal's account in one posting through the journal's gateway; the
  // first refusal stops the booking.
  static common::Outcome book(Runtime& rt, const std::string& protocol);
  // The text of the final message of an import.
  static std::string importedText(Runtime& rt, const StatementImport& r);
};

}  // namespace kob::bank
