// Registration of the company module.
#include "books/company/company_module.h"

#include "books/company/company_functions.h"
#include "books/company/selection/selection_functions.h"
#include "books/company/settings/settings_functions.h"

namespace kob::company {

// The path functions are registered first, then the settings and the selection functions, each
// added to `rt` by name.
void registerCompany(Runtime& rt) {
  registerCompanyPathFunctions(rt);
  registerCompanySettingsFunctions(rt);
  registerCompanySelectionFunctions(rt);
}

}  // namespace kob::company
