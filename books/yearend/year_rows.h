// The journal rows the year-end reads and writes: live rows read with their
// record numbers, the rows of generated documents, group sums to the cent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::yearend {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

struct StoredRow {
  uint32_t recno = 0;
  JournalRecord row;
};

using RowTest = std::function<bool(const JournalRecord&)>;

// The live rows of `mov` dated from..to (empty: no bound) that pass `keep`,
// in date, type, number and letter order. The table's order and record are
// put back.
std::vector<StoredRow> readRows(dbf::WorkArea& mov, Date from, Date to, const RowTest& keep = {});
// The rows of one document.
std::vector<StoredRow> documentRows(dbf::WorkArea& mov, Date date, const std::string& type, const std::string& number);
// The date of the document type + number of the year, looked up among the
// head rows; empty when there is none.
Date documentDate(dbf::WorkArea& mov, const std::string& type, const std::string& number);

// A row of a generated document of class "P".
JournalRecord generatedRow(Date date, const std::string& type, const std::string& number, RowLetter letter,
                           PartyKind kind, const std::string& code, Cents debit, Cents credit,
                           const std::string& descr);
// A signed amount on its side: debit when positive, else credit with its
// opposite (`credit` swaps the sides).
void putSigned(JournalRecord& r, Cents amount, bool credit = false);

// Six digits with leading zeros.
std::string number6(long n);
// Whether the month freeze counts the row (classes A, V, P; rows B, D, H, L, P out).
bool countedRow(const JournalRecord& r);
// The month flags of "G000" of the open `tabe`; nothing when missing.
bool allFrozen(const std::string& flags);

// A document balances: debit = credit over its counted rows.
bool balances(const std::vector<JournalRecord>& rows);

}  // namespace kob::yearend
