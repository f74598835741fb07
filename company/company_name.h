// CompanyName: the name of a company from its code (AZFILENAME), and the
// name of the current company folder (AZIENDA).
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::company {

class CompanyName {
 public:
  static constexpr const char* kNotFound = "ERRORE!!";
  static constexpr const char* kPilotCode = "999";

  // The name of the single folder root + year + "/" + name + "." + code.
  // When there is none or more than one: for code "999" the program offers
  // the reinstallation and ends (ProgramExit); otherwise, with report,
  // "Azienda non trovata o duplicata" is shown and the result is
  // "ERRORE!!"; without report the result is "". With pad the result is
  // padded with blanks to 8 characters.
  static std::string fromCode(Runtime& rt, std::string_view year, std::string_view code, bool pad = true,
                              bool report = true);

  // The last part of the default folder, a blank and CODAN ("pilota.999 2024").
  static std::string current(Runtime& rt);
};

}  // namespace kob::company
