// The registration of the financial statements.
#include "books/statements/statements_module.h"

#include "books/statements/balance_sheets.h"
#include "books/statements/cash_flow_screens.h"
#include "books/statements/comparatives.h"
#include "books/statements/multi_company.h"
#include "books/statements/previous_scheme.h"
#include "books/statements/layout_totals.h"
#include "books/statements/scheme_clipboard.h"
#include "books/statements/scheme_editor.h"
#include "books/statements/scheme_functions.h"
#include "books/statements/scheme_print.h"
#include "books/statements/genya_export.h"
#include "books/statements/genya_grid.h"
#include "books/statements/notes_items.h"
#include "books/statements/xbrl_run.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

// Registers on the same runtime the functions of every part of the statements, one register call
// per part: the balance sheets and their comparative and multi-company forms, the previous scheme,
// the layout totals, the scheme functions, print, editor and clipboard, the cash flow, XBRL, the
// notes items and the Genya export and grid.
void registerStatements(Runtime& rt) {
  registerBalanceSheets(rt);
  registerComparatives(rt);
  registerMultiCompany(rt);
  registerPreviousScheme(rt);
  registerLayoutTotals(rt);
  registerSchemeFunctions(rt);
  registerSchemePrint(rt);
  registerSchemeEditor(rt);
  registerSchemeClipboard(rt);
  registerCashFlow(rt);
  registerXbrl(rt);
  registerNotesItems(rt);
  registerGenyaExport(rt);
  registerGenyaGrid(rt);
}

}  // namespace kob::statements
