// AGGCAPPREFCOMUNI and AGGCOMUNI: the postal codes and telephone prefixes of
// the municipalities table `com` refreshed from the public postal-code site
// (its search page's address is the setting CAPSITE). The name is sent
// URL-encoded, the site's certificate is verified, only a postal code of 5
// digits and a prefix of digits are taken, and the run stops at the first
// network failure with one message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

inline constexpr const char* kPostalSiteSetting = "CAPSITE";

// The query text of a name (Windows-1252): right-trimmed, lower case, the
// five accented vowels plain, URL-encoded (blanks as "+", UTF-8 escapes).
std::string municipalityQuery(std::string_view name);

struct PostalRow {
  std::string cap, prefix;
};

struct PageReading {
  std::optional<PostalRow> row;  // the first row whose name matches
  std::string notes;             // "... non trovato", "FOUND != NAME" lines
};

// Reads the site's page for the municipality `name` (trimmed, upper case, Windows-1252).
PageReading readPostalPage(std::string_view page, std::string_view name);

struct MunicipalityUpdate : common::Outcome {
  bool changed = false;
  std::string notes;
};

// AGGCOMUNI on the current record of `com`; a failure is a network failure.
MunicipalityUpdate updateMunicipality(Runtime& rt);

void registerMunicipalityUpdate(Runtime& rt);

}  // namespace kob::archives
