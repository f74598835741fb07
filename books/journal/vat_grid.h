// VatGrid: the VAT of the rows of a grid, one computation for the VAT grid
// of an invoice (edit copy `tmov`) and the warehouse grid (`tmag`, of the
// warehouse documents and of the goods invoices):
//   SCORPORO   a gross amount split into taxable and VAT at the rate of the
//              VAT code as the code table gives it; codes from
//              50 are left alone;
//   CLCIVA     the VAT of a row: amount x rate / 100 to the cent while the
//              VAT is still 0 or when recalculation is forced, else the
//              typed VAT stays;
//   TABCTRLVE  the check before the grid is accepted: a read-only document
//              ("Documento congelato") is refused; the row being typed is
//              written first unless the cursor is in its first column (a
//              field's check may refuse); a row of an account or an
//              article with an amount needs a VAT code ("Manca il codice
//              IVA alla riga n"); the VAT typed on the
//              rows may differ from the VAT computed per rate by one cent,
//              not two, on the whole document (on each rate for a received
//              e-invoice) ("Occorre variare di ... euro l'IVA nel dettaglio
//              ..." naming the grid); an empty header total becomes taxable
//              + VAT; taxable + VAT must equal the header total
//              ("Errore nel documento :" with the difference and both
//              figures).
// The grid functions work on the running grid, whose edit table is the
// alias of its fields' source (vat_grid_typed.h).
// Amounts are rounded to the cent by the platform's rule before they are
// compared.
#pragma once

#include <string>

#include "books/journal/balance.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

struct Split {
  double taxable = 0, vat = 0;
};

struct GridCheck {
  bool accepted = false;
  std::string message;   // Italian, when refused
  double total = 0;      // the header total after the check
};

class VatGrid {
 public:
  static Split scorporo(double gross, double rate);
  static double clcIva(double amount, double rate, double typedVat, bool forced);
  // The check over a VAT summary and the header total.
  // `perRate`: the VAT tolerance rate by rate (a received e-invoice).
  static GridCheck check(const VatSummary& s, double headerTotal, const std::string& editAlias, bool perRate = false);
  // The check over the rows of the edit table `editAlias` (rates from the
  // code table); the message is shown when refused and MTOTFT follows the total.
  static bool confirm(Runtime& rt, const std::string& editAlias, bool payNow);
  // The message of a header total (cents) that differs from taxable + VAT.
  static std::string totalsError(int64_t headerTotal, int64_t rowsTotal);
};

// SCORPORO, CLCIVA, TABCTRLVE, PSTIVAVE, _BYPIVA.
void registerVatGridFunctions(Runtime& rt);

}  // namespace kob::journal
