// BookData: what the checker of the books reads of one company and year,
// read-only and without indexes: the live rows of the journal `mov`, the
// document types and the month-freeze flags of the code table `tabe`, and the
// monthly progressives `prg`, the customers and suppliers of `ana` with their
// link accounts, the account codes of the chart `pdc`, and the warehouse
// rows of `mag`. Files are named as
// the table dictionary names them: "mov", "tab", "prg", "ana" and "pdc"
// followed by the company code, in the company and year folder. Amounts are kept in whole cents, rounded to the cent by
// the platform's one rule, so sums are exact.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/core/date.h"
#include "platform/files/filesystem.h"

namespace kob::books {

// One live journal row and its record number.
struct BookRow : common::JournalRecord {
  uint32_t recno = 0;
};

// A document type of the code table: class and numbering span ("M" monthly).
struct BookType {
  char cls = ' ';
  char span = ' ';
};

// One record of `prg`.
struct BookProgressive {
  std::string kind, account, sub, month;
  int64_t openDebit = 0, openCredit = 0, debit = 0, credit = 0;
};

// A customer ("C") or supplier ("F") of `ana`: the account that sums it up
// in the trial balance (AGGANC), trimmed.
struct BookParty {
  std::string kind, code, account;
  std::string name;  // RAGSOC, trimmed
};

struct BookData {
  std::vector<BookRow> rows;
  std::map<std::string, BookType> types;  // key: the 2-character type
  std::optional<std::string> freezeFlags; // DESCR of "G000"; nothing when missing
  std::vector<BookProgressive> progressives;
  bool hasProgressives = false;           // the `prg` file exists
  std::map<std::string, BookParty> parties;  // key: kind + code ("F000004"); none when `ana` is missing
  std::set<std::string> accounts;          // every code of `pdc`, trimmed; none when `pdc` is missing
  std::map<std::string, char> chartTypes;  // the chart type (TIPO) of each of them
  std::vector<BookRow> goods;              // the live rows of the warehouse table `mag`; none when missing

  // Reads the tables of `folder` for company `code`. False with `problem`
  // (Italian) when a table that must exist (mov, tab) cannot be read.
  bool read(files::FileSystem& fs, const std::string& folder, const std::string& code, std::string& problem);
};

}  // namespace kob::books
