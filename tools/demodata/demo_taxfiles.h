// DemoTaxFiles: what the demo company's tax files need beyond its books:
// in its settings, through the settings form's own save, the activity code,
// the legal representative (office 01, residence in Milan with its
// postcode, fiscal code, birth in Rome) and the company's IBAN, each only
// where the settings hold none; and one F24 form ready to send (June's VAT,
// tax code 6006, due on 16 July), written through the F24 editor's own
// writes when the company has no form yet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoTaxFiles {
 public:
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
