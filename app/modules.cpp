// Registration of the bookkeeping modules listed in module_list.h: each
// module's register function, declared by its <module>_module.h, called in
// the list's order.
#include "app/modules.h"

#include "app/module_list.h"
#include "books/archives/archives_module.h"
#include "books/assets/assets_module.h"
#include "books/balance/balance_module.h"
#include "books/bank/bank_module.h"
#include "books/company/company_module.h"
#include "books/deletion/deletion_module.h"
#include "books/einvoice/einvoice_module.h"
#include "books/exchange/exchange_module.h"
#include "books/fatturapa/fatturapa_module.h"
#include "books/felimport/felimport_module.h"
#include "books/importers/importers_module.h"
#include "books/intermediary/intermediary_module.h"
#include "books/invoices/invoices_module.h"
#include "books/journal/journal_module.h"
#include "books/ledgers/ledgers_module.h"
#include "books/masterdata/masterdata_module.h"
#include "books/payments/payments_module.h"
#include "books/statements/statements_module.h"
#include "books/stock/stock_module.h"
#include "books/taxfiles/taxfiles_module.h"
#include "books/vat/vat_module.h"
#include "books/vatcomm/vatcomm_module.h"
#include "books/warehouse/warehouse_module.h"
#include "books/withholding/withholding_module.h"
#include "books/yearend/yearend_module.h"

namespace kob::app {

void registerModules(Runtime& rt) {
// KOB_MODULES expands the given macro once for each listed module, in list order, so X(company,
// registerCompany) becomes company::registerCompany(rt); and so on for each line. A module added
// to the list also needs its header included above for the call to compile. The macro is undefined
// right after use so that its name does not leak.
#define KOB_REGISTER_MODULE(space, function) space::function(rt);
  KOB_MODULES(KOB_REGISTER_MODULE)
#undef KOB_REGISTER_MODULE
}

}  // namespace kob::app
