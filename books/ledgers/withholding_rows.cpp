// A withholding row of the journal, read.
#include "books/ledgers/withholding_rows.h"

#include <cstdlib>

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/ledgers/row_fields.h"
#include "platform/core/text.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// Padding to from+length keeps substr in range on a short text; a blank part gives zero cents, and
// atof reads the leading number, so "  12.50" gives 12.50.
Cents centsIn(const std::string& text, size_t from, size_t length) {
  const std::string part = trimmed(padRight(text, from + length).substr(from, length));
  return part.empty() ? Cents() : Cents::of(std::atof(part.c_str()));
}

}  // namespace

// Example: gross 1000.00, contribution 40.00, withheld 200.00 and VAT 228.80, with the other
// figures zero, pay 1068.80.
Cents WithholdingEntry::netPaid() const {
  return figures.gross + figures.contribution - figures.withheld - social + vat + reimbursement + documented + flatRate;
}

WithholdingEntry withholdingEntry(dbf::WorkArea& mov) {
  WithholdingEntry e;
  e.date = dateField(mov, MovField::kDate);
  e.type = mov.text(MovField::kType);
  e.number = mov.text(MovField::kNumber);
  e.kind = mov.text(MovField::kKind);
  e.code = mov.text(MovField::kCode);
  e.settledDate = dateField(mov, MovField::kRefDate);
  e.settledType = mov.text(MovField::kRefType);
  e.settledNumber = mov.text(MovField::kRefNumber);
  // Padded to 5 so that the mark character at index 4 can always be read, even on a short field.
  const std::string sconto = padRight(mov.text(MovField::kSub), 5), descr = mov.text(MovField::kDescr);
  e.tribute = sconto.substr(0, 4);
  e.figures.gross = mov.cents(MovField::kDebit);
  e.figures.withheld = mov.cents(MovField::kCredit);
  e.figures.contribution = centsIn(descr, 30, 10);
  const std::string percent = trimmed(mov.text(MovField::kInvoiceNumber));
  // A blank NUMFAT means the whole amount is taxable.
  e.figures.taxablePercent = percent.empty() ? 100 : std::atof(percent.c_str());
  e.figures.authorsRights = sconto[4] == 'D';
  e.social = mov.cents(MovField::kVat);
  e.reimbursement = centsIn(descr, 0, 10);
  e.documented = centsIn(descr, 10, 10);
  e.vat = centsIn(descr, 20, 10);
  e.flatRate = centsIn(mov.text(MovField::kProtocol), 0, 7);
  return e;
}

// An invoice dated before `year` counts whatever its class. An empty date falls through to the
// lookup of the type's class.
bool settlesClass(Runtime& rt, dbf::WorkArea& mov, int year, char cls) {
  const Date d = dateField(mov, MovField::kRefDate);
  if (!d.empty() && d.year() < year) return true;
  const std::optional<std::string> filler =
      common::codeRecordField(rt, "C" + mov.text(MovField::kRefType) + " ", "FILLER");
  return filler && !filler->empty() && (*filler)[0] == cls;
}

}  // namespace kob::ledgers
