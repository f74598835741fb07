// One row of the journal `mov`, typed: the one place that knows the names of
// its fields. Readers of the journal take a JournalRecord (or the name of a
// field from MovField) rather than spelling the names again.
//
//   const common::JournalRecord r = common::journalRecordOf(mov);
//   if (r.letter == RowLetter::Head && isParty(r.kind)) total += r.debit - r.credit;
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "books/common/journal_kinds.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/dbf/work_area.h"
#include "vorlan/data/document.h"

namespace kob::common {

// The fields of `mov`, by the name the table gives them.
struct MovField {
  static constexpr const char* kDate = "DATA";
  static constexpr const char* kType = "CAUS";
  static constexpr const char* kClass = "CDOC";
  static constexpr const char* kNumber = "NDOC";
  static constexpr const char* kLetter = "RIGA";
  static constexpr const char* kKind = "CONTIP";
  static constexpr const char* kCode = "CODICE";
  static constexpr const char* kSub = "SCONTO";
  static constexpr const char* kDebit = "DARE";
  static constexpr const char* kCredit = "AVERE";
  static constexpr const char* kVatCode = "ALIQUO";
  static constexpr const char* kVat = "IVA";
  static constexpr const char* kDescr = "DESCR";
  static constexpr const char* kRefDate = "DDOCUM";
  static constexpr const char* kRefType = "CDOCUM";
  static constexpr const char* kRefNumber = "NDOCUM";
  static constexpr const char* kDueDate = "DSCADE";
  static constexpr const char* kInvoiceNumber = "NUMFAT";
  static constexpr const char* kProtocol = "CODDEL";
  static constexpr const char* kCounterpart = "CPARTE";
  static constexpr const char* kVatStatus = "CODCDR";
  static constexpr const char* kUser = "USER";
  static constexpr const char* kCounter = "NET_FLG";
};

// A journal row as stored; texts as the field holds them (trailing blanks
// kept), amounts in cents by the one rounding rule. A letter the journal
// does not know is kept as it is.
struct JournalRecord {
  Date date;
  std::string type;    // 2 characters
  char cls = ' ';
  std::string number;  // 6 characters
  RowLetter letter = RowLetter::Row;
  PartyKind kind = PartyKind::None;
  std::string code, sub;
  Cents debit, credit;
  std::string vatCode;
  Cents vat;
  std::string descr;
  Date refDate;
  std::string refType, refNumber;
  Date dueDate;
  std::string invoiceNumber, protocol, counterpart, vatStatus, user;
};

// The value of a field by name; a field the table lacks gives a nil value.
using FieldByName = std::function<Value(const char* name)>;

// The record the fields give.
JournalRecord journalRecordOf(const FieldByName& field);
// The current record of `mov`.
JournalRecord journalRecordOf(dbf::WorkArea& mov);
// The row letter and the account kind of the current record of `mov`.
RowLetter rowLetterAt(dbf::WorkArea& mov);
PartyKind partyKindAt(dbf::WorkArea& mov);

// Every field of the row but the change counter and PDF, in the order of a
// document's writer, for data::Document::append and replace.
data::FieldValues fieldValues(const JournalRecord& r);

}  // namespace kob::common
