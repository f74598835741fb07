// VAT codes, kind "I" of the code table. A code is the rate right-aligned in
// 3 characters (" 22"), or the rate right-aligned in 2 characters followed by
// a flag letter ("22I", " 4R"); codes 50 and above are non-taxable
// treatments of rate 0. Record: DESCR the name; FILLER 1-5 the rate "99.99",
// 6 suspension (S/N/blank), 7-11 the e-invoice nature (a row of TAB_AI),
// 12-15 the fiscal regime (a row of TAB_RF); later positions are kept.
//
//   WHATFLAGIVA(code)  the first of I, E, X, Y, S, R, M, A found in the code
//   CTRLALIVA()        normalises the code in `_VAR` (padded to its length);
//                      true when its number is above 0
//   GETALIQIVA(code)   the rate of a code, 0 when the record is missing
//   PSTPIVA()          check of a VAT-code field: normalised, existing,
//                      padded to 5; not while leaving with F3
//   LKPIVA()           F2 list "Selezione codici IVA"; the code padded to 5
//   NOMOVALIVA()       deletion condition: no VAT row (I, J) of the year's
//                      journal carries the code in COD
//   SALVALIQ()         save step of the detail form "vidiva"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

// Fields of the detail form "vidiva", in order.
enum VatForm { kVatCode = 1, kVatName, kVatRate, kVatSuspension, kVatNature, kVatRegime };

inline constexpr const char* kVatInUse = "Cancellazione aliquota impossibile\nin quanto utilizzata nei movimenti";

std::string vatFlag(std::string_view code);
// The 3-character form of a typed code; nothing when its number is 0 or
// does not fit (above 99 with a letter, above 999 without).
std::optional<std::string> normalisedVatCode(std::string_view typed);
// The number a code stands for (its leading digits after blanks).
int vatCodeNumber(std::string_view code);
double vatRate(Runtime& rt, std::string_view code);

bool ctrlAliva(Runtime& rt);
bool pstPiva(Runtime& rt);
bool lkpIva(Runtime& rt);
bool noMovAliva(Runtime& rt);
bool salvaLiq(Runtime& rt);

}  // namespace kob::masterdata
