// The letters of a journal row as values: the account kind of `CONTIP` and
// the row letter of `RIGA`. Each enumerator is the letter the field holds,
// so that reading and writing the field is one cast.
//
//   if (kindOf(row.text("CONTIP")) == PartyKind::Supplier) ...
//   fields.emplace_back("RIGA", Value::text(fieldText(RowLetter::Head)));
#pragma once

#include <string>
#include <string_view>

namespace kob::common {

// CONTIP: what the row's code names.
enum class PartyKind : char {
  None = ' ',         // blank: a row without an account
  Account = 'G',      // a general-ledger account of the chart
  Customer = 'C',     // a party of `ana`
  Supplier = 'F',     // a party of `ana`
  Description = 'D',  // a description-only row: no account, no amount
};

// RIGA: the kind of row within its document.
enum class RowLetter : char {
  Head = 'A',         // the first row of every document
  Row = 'R',          // any further account row
  Description = 'D',  // a description row other than the first
  PurchaseVat = 'I',  // VAT analysis of a purchase invoice
  SalesVat = 'J',     // VAT analysis of a sales invoice
  Withholding = 'B',  // the packed withholding data of an invoice or payment
  OpenItem = 'L',     // an open item carried forward by an opening balance
  ReservedH = 'H',    // written by nobody; skipped by every total
  ReservedP = 'P',    // written by nobody; skipped by every total
};

constexpr char letterOf(PartyKind k) { return static_cast<char>(k); }
constexpr char letterOf(RowLetter r) { return static_cast<char>(r); }

// The field's text: one letter, a blank for PartyKind::None.
inline std::string fieldText(PartyKind k) { return std::string(1, letterOf(k)); }
inline std::string fieldText(RowLetter r) { return std::string(1, letterOf(r)); }

// The kind of a CONTIP text: its first character, blank when empty. A
// letter that is no journal kind is kept as it is, so that it reads and
// writes back unchanged.
constexpr PartyKind partyKindOf(std::string_view text) {
  return static_cast<PartyKind>(text.empty() ? ' ' : text[0]);
}
constexpr RowLetter rowLetterOf(char letter) { return static_cast<RowLetter>(letter); }

// A customer or a supplier: the kinds kept in `ana`.
constexpr bool isParty(PartyKind k) { return k == PartyKind::Customer || k == PartyKind::Supplier; }
// The VAT-analysis rows of an invoice.
constexpr bool isVatRow(RowLetter r) { return r == RowLetter::PurchaseVat || r == RowLetter::SalesVat; }
// Rows that no total of account rows takes in.
constexpr bool outsideTotals(RowLetter r) {
  return r == RowLetter::Withholding || r == RowLetter::OpenItem || r == RowLetter::ReservedH ||
         r == RowLetter::ReservedP;
}

}  // namespace kob::common
