// The records of the client dump, one per tuple of its INSERT statements:
// the parties of `clienti` and `fornitori`, the purchase invoices of
// `fatture_fornitori`, the sales invoices of `fatture` and the sales
// documents without VAT of `istanze`. Each table has the number of values
// it must hold at least; a tuple with fewer, a bad date, a bad amount or a
// bad code is refused with why, in Italian. Tables not named are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/journal_kinds.h"
#include "books/importers/outside_fields.h"
#include "books/importers/sql_values.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::importers {

struct NaftaParty {
  int line = 0;
  common::PartyKind kind = common::PartyKind::Customer;
  std::string code;  // the dump's code, 6 digits
  std::string name, address, postcode, town, phone, fax, vatNumber, fiscalCode;
};

struct NaftaPurchase {
  int line = 0;
  Date date;           // the invoice's date
  std::string number;  // the supplier's number, first 6 characters
  std::string supplier;
  Cents total;
};

struct NaftaSale {
  int line = 0;
  std::string number;  // 6 digits
  Date date;
  std::string customer;
  Cents taxable, vat, total;
};

struct NaftaInstance {
  int line = 0;
  std::string number;  // 6 digits
  Date date;
  std::string supplier;
  Cents amount;
};

struct NaftaProblem {
  int line = 0;
  std::string reason;
};

struct NaftaDump {
  std::vector<NaftaParty> parties;
  std::vector<NaftaPurchase> purchases;
  std::vector<NaftaSale> sales;
  std::vector<NaftaInstance> instances;
  std::vector<NaftaProblem> problems;
  SqlComments comments;

  // One line of the file without its comments: its INSERT statement's
  // tuples taken in.
  void add(int line, std::string_view text);
};

// The values the dump's tables must hold at least; 0 for a table not read.
size_t naftaFieldCount(std::string_view table);

// An amount "1234.5", "-0.50", "100.0500": exactly its cents; nothing for
// an empty text, more than two decimals that are not zeros, or no number.
std::optional<Cents> sqlAmount(std::string_view text);
// A date "YYYY-MM-DD", also with a time after it; nothing when not a date.
std::optional<Date> sqlDate(std::string_view text);

}  // namespace kob::importers
