// PilotCompany: the pilot company "999" of a year folder (folder "pilota.999",
// the code table tab999 and the chart of accounts pdc999, made from the table
// dictionary with their indexes and filled from the shipped sources of
// books/company/pilot/pilot_source.h), and new companies copied from it.
//
// Both operations work on folders nobody is using and leave the runtime as
// they found it: the current work area, the default folder and CODAZ are
// restored, the tables they open are closed, and errors of the table layer
// are kept from the runtime's error handler and reported in `problem`
// (Italian, for the user). A failure leaves no folder behind.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::company {

class PilotCompany {
 public:
  static constexpr const char* kCode = "999";
  static constexpr const char* kName = "pilota";

  // Writes data root + year + "/pilota.999/" with its two tables. Refused
  // when the year folder already holds a company with code "999".
  static bool create(Runtime& rt, std::string_view year, std::string& problem);

  // Makes the company folder `name`.`code` (lower case) of `year` from the
  // pilot of that year: tab999 and pdc999 with their index and memo files are
  // copied as tab<code> and pdc<code>, and `companyName` (program code page)
  // becomes the company name of setting A000. Refused when the name or code
  // is not valid, the code is "999", the year has no single pilot, or a
  // company with `code` exists in the year.
  static bool copyTo(Runtime& rt, std::string_view year, std::string_view name, std::string_view code,
                     std::string_view companyName, std::string& problem);
};

}  // namespace kob::company
