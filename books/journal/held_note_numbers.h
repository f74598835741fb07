// Delivery-note numbers that invoiced notes still hold. The deferred
// invoicing removes a note's head row, but the rows the invoice took from
// the note keep naming it (CAUSB, NDOCB, DATAB: order 5 of `mag`), and so
// does its transport data (`trs`, keyed by type + number). A number of a
// type of class C or S named so by a note of the current year is therefore
// not free for a new note of the type; notes of last year (carried over in
// lower case, or dated last year) hold no number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

// Whether the numbers of class `cls` are delivery-note numbers (C, S).
bool deliveryNoteClass(char cls);

// The dates, in `year`, of the rows of `mag` that name delivery note
// `type` + `number` (both padded); `mag` is left on order 5.
std::vector<Date> noteReferenceDates(dbf::WorkArea& mag, const std::string& type, const std::string& number,
                                     int year);

// The refusal of `number` for a new document of `type` (class `cls`) when a
// note of `year` still holds it: "Il numero 000004 del tipo S  è già usato
// da una bolla fatturata."; nothing when the class is not C or S or no row
// names the note. `mag` is left on order 5.
std::optional<std::string> heldNoteNumber(dbf::WorkArea& mag, char cls, const std::string& type,
                                          const std::string& number, int year);

// The same over the open `mag` for the current year; nothing when `mag` is
// not open. The table's order and record are left as they were.
std::optional<std::string> heldNoteNumber(Runtime& rt, char cls, const std::string& type, const std::string& number);

}  // namespace kob::journal
