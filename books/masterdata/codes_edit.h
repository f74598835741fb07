// Opening a code of the code table from any code field, and the next free
// code of a table.
//
//   TGSTTAB(kind, form [, length])  F4 on a code field: 0 or empty asks for
//       the next free code; a shorter number gets leading zeros (VAT codes
//       are normalised, document types left-aligned); the record opens in
//       its detail form, for editing or insertion only for a user with right
//       2 and read-only for the others. True when the record exists after.
//   TABEDIT()  false while a detail form is shown read-only
//   FINDNEXTCOD([prefix] [, order] [, quiet])  the next free code of the
//       current table (field CODICE): the last code under the prefix + 1;
//       past the largest code the field holds, the first gap of 1, 2, 3...;
//       none: told. Unless quiet, asks first and puts the code into `_VAR`.
//       The code, or "" when there is none or the user declined.
//   KOB_CALLAVAIL(name, ...)  a function of a later part of the program,
//       called by name when it is there; until then the user is told that
//       it is not available yet, and the result is false.
#pragma once

#include <optional>
#include <string>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::masterdata {

inline constexpr const char* kCodesExhausted =
    "Esauriti i codici disponibili in archivio.\nL'inserimento non pu\xF2 aver luogo.";
inline constexpr const char* kNotAvailableYet = "Funzione non ancora disponibile in questa versione del programma.";

// Whether the detail forms of the code lists may change records now.
struct TableEditMode {
  bool readOnly = false;
};

// The next free code of the current table; nothing when none is free.
std::optional<std::string> nextFreeCode(Runtime& rt, const std::string& prefix, int order);
std::string findNextCod(Runtime& rt, const std::string& prefix, int order, bool quiet);

bool tgstTab(Runtime& rt, const std::string& kind, const std::string& form, int length);

void registerCodeEditFunctions(Runtime& rt);

}  // namespace kob::masterdata
