// The rows of a document being edited, as the edit copy `tmov` holds them
// (one record per row in screen order, record 1 the head row; side DA "D"
// or "A" and one amount IMPORTO), the identity of the document, and the
// record list MSTRREC (7 characters per record number, right-aligned) of
// the stored rows an editor will rewrite.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/common/journal_kinds.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::journal {

struct EditRow {
  std::string kind, code, sub, side;
  double amount = 0;
  std::string vatCode;
  double vat = 0;
  std::string descr;
  Date refDate;
  std::string refType, refNumber;
  Date dueDate;
  std::string counterpart, vatStatus, protocol;

  bool description() const { return common::partyKindOf(kind) == common::PartyKind::Description; }
  bool party() const { return common::isParty(common::partyKindOf(kind)); }
};

struct DocumentKey {
  Date date;
  std::string type;    // 2 characters
  std::string number;  // 6 characters
  char cls = 'P';
  // date (year, month, day) + type + number: the 16-character prefix of order 1.
  std::string text() const;
};

// The current record of the edit table.
EditRow currentEditRow(dbf::WorkArea& edit);
// The live records of the edit table in natural order (record kept).
std::vector<EditRow> readEditRows(dbf::WorkArea& edit);
// Appends one row to the edit table.
void appendEditRow(dbf::WorkArea& edit, const EditRow& row);
// Reads a stored journal row as an edit row (side from the amounts).
EditRow editRowOf(dbf::WorkArea& mov);

// MSTRREC.
std::vector<uint32_t> parseRecordList(const std::string& text);
std::string formatRecordList(const std::vector<uint32_t>& records);

}  // namespace kob::journal
