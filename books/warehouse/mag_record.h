// A warehouse row held in memory: every field of a `mag` record by name, as
// the transformations and the prints read, change and write them again, and
// the facts of a document type of the code table they need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "books/common/journal_row.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::warehouse {

struct MagRecord {
  uint32_t recno = 0;  // 0: a row not stored yet
  data::FieldValues fields;

  // The value of a field; nil when the record has no such field.
  Value value(std::string_view name) const;
  // Texts as the field holds them (trailing blanks kept).
  std::string text(std::string_view name) const;
  Cents cents(std::string_view name) const;
  double number(std::string_view name) const;
  Date date(std::string_view name) const;
  void set(std::string_view name, Value v);
  void setText(std::string_view name, std::string_view text) { set(name, Value::text(text)); }
  void setCents(std::string_view name, Cents c) { set(name, Value::number(c.amount(), 12, 2)); }
  void setDate(std::string_view name, Date d) { set(name, Value::date(d)); }
  // Date + type + number: the document the row belongs to.
  std::string documentKey() const;
};

// The current record of `area` (every field but the change counter).
MagRecord recordOf(dbf::WorkArea& area);
// Every field of `area` but the change counter, empty: a row that replaces
// a stored one whole.
MagRecord blankRecord(dbf::WorkArea& area);

// The journal row a warehouse row of an invoice gives: identity, letter,
// account, amounts, VAT and the references `mov` holds.
common::JournalRecord journalOf(const MagRecord& row);

// A document number as stored: 6 digits with leading zeros.
std::string documentNumber(long n);

// The text of argument `i`; "" when it is not a text.
std::string argText(const Args& a, int i);

// A form run by name (DATAENTRY): whether it was confirmed.
bool runForm(Runtime& rt, const char* form);

// A document type as the code table describes it ("C" + type).
struct DocType {
  std::string type;     // 2 characters
  bool known = false;
  char cls = ' ';
  std::string store = "01";  // warehouse number
  char storeType = 'G';      // 'G' general, 'D' deposit, ...
  bool negative = false;

  // The row letter of goods rows: "J" on the sales side (V, S), else "I".
  std::string rowLetter() const { return cls == 'V' || cls == 'S' ? "J" : "I"; }
  // Where the type's numbers are kept: `mag` for classes C, S, I, O, Q.
  bool numberedInMag() const { return std::string_view("CSIOQ").find(cls) != std::string_view::npos; }
  bool salesSide() const { return cls == 'V' || cls == 'S' || cls == 'O'; }
};

DocType docType(Runtime& rt, const std::string& type);

// The next free number of a type: the highest stored + 1 (in `mag` or
// `mov` by its class); for an annual delivery-note type (classes C, S) the
// number of journal::Numbering::nextDeliveryNote, which counts the notes
// already invoiced.
std::string nextDocumentNumber(Runtime& rt, const DocType& type);

// The counterpart account of an article (`art` CPARTV for sales, else
// CPARTA); blanks when the article is not found.
std::string articleCounterpart(Runtime& rt, const std::string& article, bool sales);
// Why an article's journal row cannot be written: it has no counterpart
// account of the side.
std::string noCounterpart(const std::string& article, bool sales);

// The account of automatic account `code` ("005", "003", ...) of `tabe`.
std::string automaticAccount(Runtime& rt, const std::string& code);

}  // namespace kob::warehouse
