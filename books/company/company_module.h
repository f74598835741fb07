// The company module's entry for the program: registers by name every
// function of the company and year folders, of the company selection and of
// the company settings (company_functions.h, selection_functions.h,
// settings_functions.h).
#pragma once

namespace kob {
class Runtime;
}

namespace kob::company {

void registerCompany(Runtime& rt);

}  // namespace kob::company
