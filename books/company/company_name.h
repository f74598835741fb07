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
  // For code "999" without any such folder the pilot company is created from
  // the shipped sources and the result is "pilota"; when that fails, or the
  // pilot is duplicated, the program offers the reinstallation and ends
  // (ProgramExit). For other codes without a single folder, with report,
  // "Azienda non trovata o duplicata" is shown and the result is
  // "ERRORE!!"; without report the result is "". With pad the result is
  // padded with blanks to 8 characters.
  static std::string fromCode(Runtime& rt, std::string_view year, std::string_view code, bool pad = true,
                              bool report = true);

  // The last part of the default folder, a blank and CODAN ("pilota.999 2024").
  static std::string current(Runtime& rt);
};

}  // namespace kob::company
