// refusalText: what the form engine says when a field's check (VALID)
// refuses a value and the check showed no message of its own: "Valore
// errato o non ammesso" with the field named by its caption (its label,
// the grid's column heading, or its help line) and, when the check is one
// the engine can read (a required value, a bound given by another field or
// a number, the year of the company or of another field, a list of letters
// or codes), what the field expects:
//
//   Valore errato o non ammesso nel campo "alla data":
//   deve essere uguale o successiva a "dalla data" (01/12/2025)
//
// Only the parts of the check that match those shapes are evaluated again
// (they call nothing but Empty, Year, Val and Date): a check that calls
// other functions is never run twice.
#pragma once

#include <string>

namespace kob::forms {

class FormEngine;
class VrlGet;

std::string refusalText(FormEngine& form, const VrlGet& f);

}  // namespace kob::forms
