// What the field functions of the master-data screens need of the running
// form: the value under examination (`_VAR`), the key the field is being left
// with (`_EXITKEY`), the values of the form's fields by position (the array
// named after the form), the protocol variables of the master driver (COD,
// ESISTE), a code put into the field by a look-up, and text written beside
// the active field.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

// `_VAR` as text ("" when it is not a text) and its replacement.
std::string varText(Runtime& rt);
void setVar(Runtime& rt, const Value& v);

// Whether the field is being left with F3 (`_EXITKEY`), when checks stand aside.
bool leavingWithF3(Runtime& rt);
// Whether the key that started the running look-up (`_EXITKEY`) is Ctrl+F2
// ("Ricerca libera"), or F4 (the record behind a code opened or created).
bool byCtrlF2(Runtime& rt);
bool leavingWithF4(Runtime& rt);

// Field `n` (1-based) of the running form `form`: its value, as text ("" for
// a value that is not text) or as a number (0 for a value that is not one).
Value formItem(Runtime& rt, std::string_view form, int n);
std::string formText(Runtime& rt, std::string_view form, int n);
double formNumber(Runtime& rt, std::string_view form, int n);

// The running form's field whose source is `source` (case ignored): its
// value as text ("" without such a field), and its replacement (drawn).
std::string fieldText(Runtime& rt, std::string_view source);
void setFieldText(Runtime& rt, std::string_view source, const std::string& text);

// The look-up's ending: `_VAR` becomes `code` and Enter is queued, so that
// the field takes the code and its check confirms it. False, as a look-up is.
bool chooseIntoField(Runtime& rt, const std::string& code);

// Writes `text` on the row of the active field, `gap` columns after its end,
// in the form's colour; nothing without an active field.
void writeBesideField(Runtime& rt, const std::string& text, int gap = 1);

}  // namespace kob::masterdata
