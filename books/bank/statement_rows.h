// The rows of a bank statement workbook: which cells of a sheet row give
// the date, the amounts and the two texts (by the column letters chosen
// for the statement), their reading, and the checksum that recognises a
// row imported before. A date or amount cell whose text is not a date or a
// number is a fault of the row, reported with its number, never read as 0.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "books/bank/xlsx_workbook.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::bank {

// The five column letters in order: date, debits, credits (or signed
// amounts), causal, description; blank for a column not given.
using StatementColumns = std::array<std::string, 5>;
StatementColumns columnsOf(const std::string& text);

struct StatementLine {
  int row = 0;  // numbered from the first data row
  Date date;
  Cents debit, credit;    // as the cells read (credit may be negative)
  std::string causal;     // text of the column named "Causale"
  std::string describe;   // text of the column named "Descrizione"
  // What the table stores: a negative credit is a debit.
  Cents storedDebit() const { return credit < Cents() ? -credit : debit; }
  Cents storedCredit() const { return credit < Cents() ? Cents() : credit; }
};

struct StatementRows {
  std::vector<StatementLine> lines;
  std::string problem;  // Italian, the first faulty row; empty when none
};

// The sheet's rows from `startRow` on, numbered from it.
StatementRows statementRows(const Workbook& wb, const StatementColumns& columns, int startRow);

// A cell's date: "dd/mm/yyyy", "dd-mm-yyyy", "dd.mm.yyyy" or a day count
// from 30/12/1899; nothing when it is none of them.
std::optional<Date> cellDate(const std::string& text);
// A cell's amount: the whole text a number (blank: 0); nothing otherwise.
std::optional<Cents> cellAmount(const std::string& text);

// Adler-32 with both sums started at 0 over debit (14 characters, 2
// decimals) + credit (14, 2) + causal + description, the four bytes least
// significant first.
std::string rowChecksum(const StatementLine& line);
uint32_t adlerFromZero(const std::string& text);
std::string checksumText(const StatementLine& line);

}  // namespace kob::bank
