// The checks of a party's VAT number and fiscal code, as the party forms
// call them (the value under examination is `_VAR`; the kind of party, the
// kind of person (field `ana->person`) and the country (field `ana->nazion`)
// come from the running form). The number tests run only while the form is
// being saved with F10 and only for Italian parties; at any other moment
// every value passes them.
//
//   OKPIVA([kind])   a VAT number beginning with 9 zeros passes; else the
//                    check digit must hold and no other record of the kind
//                    may carry the number (order 3)
//   KOB_PARTYVAT([kind])  the whole rule of the VAT field of "vidana": kind
//                    of person P empty or "0000000"; G and F required and
//                    OKPIVA; the others empty or OKPIVA
//   _PREPIVA()       before the VAT field: a private person outside Italy
//                    gets "0000000" and the field is skipped
//   _PRECF()         before the fiscal-code field: its picture by country
//                    and kind of person
//   _OKCF([kind])    a code of 16 "X" passes; empty only for kinds of person
//                    G and A; F and P a valid 16-character code, the others
//                    11 digits; no other record of the kind may carry it
//                    (order 4)
// The refusals say why in a box ("Partita IVA già in archivio", the holder's
// code and name). The same rules without a form, for the C++ save of a party:
// vatNumberProblem and fiscalCodeProblem.
#pragma once

#include <cstdint>
#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

bool okPiva(Runtime& rt, const std::string& kind);
bool partyVat(Runtime& rt, const std::string& kind);
bool prePiva(Runtime& rt);
bool preCf(Runtime& rt);
bool okCf(Runtime& rt, const std::string& kind);

// The rules of an Italian party's VAT number and fiscal code: "" when the
// value passes, else why not in Italian. A number beginning with 9 zeros and
// a code of 16 "X" pass; `person` is the kind of person ("" for a form
// without one: either shape); record `own` (0: none) is the party itself.
std::string vatNumberProblem(Runtime& rt, const std::string& kind, const std::string& number, uint32_t own);
std::string fiscalCodeProblem(Runtime& rt, const std::string& kind, const std::string& person,
                              const std::string& value, uint32_t own);

// The kind a party check works on: `given` when not empty, else TIPANA.
std::string partyKind(Runtime& rt, const std::string& given);

}  // namespace kob::masterdata
