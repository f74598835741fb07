// The screens of the year carry-over of the warehouse.
#include "books/stock/stock_screens.h"

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/common/year_folder.h"
#include "books/journal/document_types.h"
#include "books/stock/deposit_carry.h"
#include "books/stock/opening_stock.h"
#include "books/stock/stock_names.h"
#include "books/stock/suspended_notes.h"
#include "books/stock/valuation_print.h"
#include "books/warehouse/lots.h"
#include "platform/dbf/areas_closer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::stock {
namespace {

// The previous year's table under `alias`; false when it cannot be opened.
bool openPrevious(Runtime& rt, const std::string& folder, const char* table, const char* alias) {
  // An empty folder is refused before any open is tried.
  return !folder.empty() && data::getAreaAlias(rt, table, alias, folder, "", false, false);
}

common::Confirm askNoYes(Runtime& rt) {
  // `rt` is captured by reference, so the returned Confirm must not be called after `rt` is gone.
  return [&rt](const std::string& q) { return forms::msgNoYes(rt, q); };
}

// M_PRG23: "Generazione rimanenze iniziali".
Value fnOpeningStock(Runtime& rt, Args&) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "art\xA7pdc")) return Value();
  // The carry-over runs from this previous year into `previous + 1`.
  const int previous = journal::DocumentTypes::currentYear(rt) - 1;
  const std::string folder = common::yearFolder(rt, previous);
  // The previous year's mrt, mrs and tabe must all open under their "o" aliases; any failure shows
  // the same message.
  if (!openPrevious(rt, folder, "mrt", "omrt") || !openPrevious(rt, folder, "mrs", "omrs") ||
      !openPrevious(rt, folder, "tabe", "otabe")) {
    forms::msgStop(rt, "Non trovati progressivi nell'esercizio precedente", common::kWarningTitle);
    return Value();
  }
  // The previous `mrs` must hold a whole-year situation; otherwise the user is told to run one for
  // that year.
  if (!OpeningStock::wholeYear(*data::openArea(rt, "omrs"), previous)) {
    forms::msgStop(rt, "Eseguire nell'esercizio precedente\xA7una situazione contabile dal 01/01 al 31/12",
                   common::kWarningTitle);
    return Value();
  }
  // Lots are handled only when the character read from record A998 of the previous year's tabe is
  // 'S'.
  const bool lots = common::codeRecordChar(rt, "A998", "FILLER", 1, "otabe") == 'S';
  // With lots, the user must confirm the lot balances and the previous lot table must open;
  // otherwise the function stops before anything is written.
  if (lots && (!forms::msgYesNo(rt, "Confermi di aver quadrato le giacenze dei lotti\xA7nell'esercizio precedente") ||
               !openPrevious(rt, folder, "lot", "oldlot")))
    return Value();
  const std::vector<OpeningLine> lines =
      OpeningStock::lines(*data::openArea(rt, "omrt"), lots ? data::openArea(rt, "oldlot") : nullptr);
  // When the previous mrt and art open under their own names, the remainders are printed after a
  // yes/no question, and a refused outcome stops before anything is replaced. When they do not
  // open, the print is skipped and the carry-over goes on.
  if (openPrevious(rt, folder, "mrt", "mrt") && openPrevious(rt, folder, "art", "art") &&
      !common::tell(rt, printRemainders(rt, "Esercizio " + std::to_string(previous), common::askYesNo(rt))))
    return Value();
  std::vector<data::FieldValues> deposits;
  // If the previous `mag` does not open, `deposits` stays empty and the carry below gets no rows.
  if (openPrevious(rt, folder, "mag", "omag")) {
    WarehouseTypes types(rt);
    deposits = DepositCarry::openRows(*data::openArea(rt, "omag"), types);
  }
  // The current year's tables are opened for writing, including `lot` only when lots are handled.
  if (!data::netAprFile(rt, lots ? "tabe\xA7*lot\xA7*mag" : "tabe\xA7*mag")) return Value();
  const common::Outcome done = OpeningStock::replace(rt, lines, previous + 1, lots, askNoYes(rt));
  // Lots are rebuilt only after the replacement succeeds. The deposits are carried whatever the
  // rebuild's outcome.
  if (!common::tell(rt, done)) return Value();
  if (lots) common::tell(rt, warehouse::Lots::rebuild(rt, ""));
  common::tell(rt, DepositCarry::carry(rt, deposits, previous + 1, common::askYesNo(rt)));
  return Value();
}

// M_PRG26: "Acquisizione bolle sospese anno precedente".
Value fnSuspendedNotes(Runtime& rt, Args&) {
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7*mag")) return Value();
  const std::string folder = common::yearFolder(rt, journal::DocumentTypes::currentYear(rt) - 1);
  // Without the previous year's `mag`, the function shows a stop message and imports nothing.
  if (!openPrevious(rt, folder, "mag", "omag")) {
    forms::msgStop(rt, "Archivio del magazzino dell'esercizio precedente non trovato", common::kWarningTitle);
    return Value();
  }
  common::tell(rt, SuspendedNotes::import(rt, *data::openArea(rt, "omag"), common::askYesNo(rt)));
  return Value();
}

}  // namespace

void registerStockScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kOpeningStock, fnOpeningStock);
  f.add(names::kSuspendedNotes, fnSuspendedNotes);
}

}  // namespace kob::stock
