// IMPORTFELV: the menu entry that brings issued e-invoices of another
// program into the books. The files of the company's "vendite" folder (or
// of a zip package, unpacked into memory) are analysed (sales_import.h),
// the user marks those to import and fills the form "impfelv" (document
// type, revenue account, the text to strip from the numbers, the automatic
// payment and its account, the review of new customers), then each is
// imported and the notices, the new customers' cards and the count shown.
// Also the look-ups and checks of the form:
//   FELVTIPDOC()          Shift+F2: the sales document types
//   FELVCONTI(cKind)      F2 / Ctrl+F2: the accounts of a kind of the chart
//   FELVCTRLTIPO()        the type typed is one of class "V"
//   FELVCTRLCONTO(cKind)  the account typed is of that kind
#pragma once

#include "platform/lang/runtime.h"

namespace kob::felimport {

void registerSalesImport(Runtime& rt);

}  // namespace kob::felimport
