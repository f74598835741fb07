// FpaCodes: every enumerated simple type of the FatturaPA 1.2.2 schema with
// its values, as the official XSD lists them. The writer takes every code it
// checks from here, so that no value the schema refuses reaches a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kob::fatturapa {

class FpaCodes {
 public:
  struct List {
    std::string type;  // the XSD's simple type, e.g. "RegimeFiscaleType"
    std::vector<std::string> codes;
  };
  static const std::vector<List>& all();
  // The values of a type; empty for a type that is not enumerated.
  static const std::vector<std::string>& of(std::string_view type);
  static bool listed(std::string_view type, std::string_view value);
};

}  // namespace kob::fatturapa
