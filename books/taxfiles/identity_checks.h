// The identities a tax file carries, checked before anything is written:
// the sender of table `studio`, the current company's fiscal code and VAT
// number (setting A002), its legal representative (A055) and its IBAN
// (A101). Each check names the field it refuses, in Italian, so that the
// user knows where to mend it; "" when the value is fine.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// A fiscal code (16 characters of a person, 11 digits of a company) named
// `label`; blank is refused only when `required`.
std::string fiscalCodeProblem(std::string_view label, std::string_view code, bool required);
// A VAT number (11 digits) named `label`; blank refused only when `required`.
std::string vatNumberProblem(std::string_view label, std::string_view number, bool required);

// The sender's fiscal code of `studio` (opened when it is not): no record,
// a blank or an invalid code is refused.
std::string senderProblem(Runtime& rt);
// The current company's card: its VAT number (required when `vatRequired`)
// and fiscal code, at least one of the two, each valid.
std::string companyProblem(Runtime& rt, bool vatRequired = true);
// The legal representative's fiscal code of a company that is not a natural
// person (setting A100 FILLER 1 "N").
std::string representativeProblem(Runtime& rt);
// The company's IBAN, required to pay `something`.
std::string ibanProblem(Runtime& rt, bool something);

}  // namespace kob::taxfiles
