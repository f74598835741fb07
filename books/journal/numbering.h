// Numbering of journal documents over the open `mov` (or `mag` for the
// warehouse classes), whose order 3 holds the head rows by type + number +
// date and order 4 by month + type + number:
// - next number of a type: monthly span, the last number of the type in the
//   month + 1; annual delivery notes (classes C, S), the larger of the last
//   reference to a note of the type this year and its last own number, + 1;
//   other annual types, the last number of the type + 1; "000001" for the
//   first; the result is 6 digits with leading zeros;
// - the date stored for an existing type + number;
// - the rule that keeps the numbers of an annual type of classes A, V and
//   the warehouse classes in date order;
// - MAXCOD, the last value of a numeric field under a key, plus 1.
// Every function leaves the table's order and record as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

class Numbering {
 public:
  static constexpr int kByDate = 1;        // dtos(data)+caus+ndoc+riga
  static constexpr int kByNumber = 3;      // caus+ndoc+dtos(data), head rows
  static constexpr int kByMonth = 4;       // Str(Month(data),2)+caus+ndoc, head rows
  static constexpr int kNotesByReference = 5;  // of `mag`: causb+ndocb+riga, the delivery-note references

  // The table of a class: "mag" for the warehouse classes, else "mov".
  static std::string tableOf(char cls);
  // NEXTMOVPN; for the annual delivery-note classes C and S the number of
  // nextDeliveryNote().
  static std::string next(Runtime& rt, std::string_view type, Date date);
  // MAXCODB on `mag`: the larger of the last delivery-note reference of the
  // type dated in the current year + 1 and its last own head row + 1,
  // without leading zeros; "1" without `mag`. Invoiced notes, whose head
  // rows the deferred invoicing removes, still count through the invoice
  // rows that refer to them; notes carried over from last year (lower-case
  // types, dated last year) do not.
  static std::string nextDeliveryNote(Runtime& rt, std::string_view type);
  // The date of the head row of type + number, nothing when it does not exist.
  static std::optional<Date> storedDate(Runtime& rt, std::string_view type, std::string_view number);
  // The message of a new number that breaks the date order of its type
  // ("Esiste il documento ..."), nothing when it fits.
  static std::optional<std::string> dateOrderConflict(Runtime& rt, std::string_view type, std::string_view number,
                                                      Date date);
  // MAXCOD on the current table: `field`'s numeric value in the last record
  // whose key in `order` (0: the controlling one) begins with `key`, plus 1,
  // as text; "1" when none.
  static std::string maxCode(Runtime& rt, std::string_view field, std::optional<std::string> key, int order);
};

}  // namespace kob::journal
