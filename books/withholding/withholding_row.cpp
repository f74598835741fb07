// Packing and unpacking the withholding row B.
#include "books/withholding/withholding_row.h"

#include <string>

#include "books/common/journal_row.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::withholding {

using common::MovField;
using common::RowLetter;

namespace {

Value money(double v, int width) { return Value::number(roundHalfAway(v, 2), width, 2); }

}  // namespace

data::FieldValues WithholdingRow::fields(const WithholdingValues& v) {
  // The four amounts, each 10 characters with 2 decimals, are joined in this order into the 40
  // characters of DESCR, which read() cuts back at 0, 10, 20 and 30.
  const std::string numbers = formatFixed(v.otherContribution, 10, 2) + formatFixed(v.documentedRefund, 10, 2) +
                              formatFixed(v.vat, 10, 2) + formatFixed(v.contribution, 10, 2);
  // Only the first letter of the kind follows the tax code padded to 4, so read() finds it at
  // position 4.
  return {{MovField::kSub, Value::text(padRight(v.taxCode, 4) + v.kind.substr(0, 1))},
          {MovField::kDebit, money(v.fee, 12)},
          {MovField::kCredit, money(v.withheld, 12)},
          {MovField::kVat, money(v.otherWithheld, 9)},
          {MovField::kVatCode, Value::text(formatFixed(v.vatRate, 3, 0))},
          {MovField::kProtocol, Value::text(formatFixed(v.flatRefund, 7, 2))},
          {MovField::kDescr, Value::text(numbers)},
          {MovField::kInvoiceNumber, Value::text(formatFixed(v.taxablePercent, 3, 0))}};
}

common::JournalRecord WithholdingRow::journalRow(const WithholdingValues& v) {
  return invoices::journalRowOf(RowLetter::Withholding, fields(v));
}

WithholdingValues WithholdingRow::read(dbf::WorkArea& mov) {
  WithholdingValues v;
  const std::string sconto = mov.text(MovField::kSub);
  v.taxCode = trimmed(sconto.substr(0, 4));
  // A SCONTO of 4 characters or fewer has no kind letter; "S" is taken then.
  v.kind = sconto.size() > 4 ? sconto.substr(4, 1) : "S";
  v.fee = mov.number(MovField::kDebit);
  v.withheld = mov.number(MovField::kCredit);
  v.otherWithheld = mov.number(MovField::kVat);
  v.vatRate = parseNumber(mov.text(MovField::kVatCode));
  v.flatRefund = parseNumber(mov.text(MovField::kProtocol));
  // Padding to 40 keeps the four substr calls in range when DESCR comes back shorter.
  const std::string d = padRight(mov.text(MovField::kDescr), 40);
  v.otherContribution = parseNumber(d.substr(0, 10));
  v.documentedRefund = parseNumber(d.substr(10, 10));
  v.vat = parseNumber(d.substr(20, 10));
  v.contribution = parseNumber(d.substr(30, 10));
  const double pct = parseNumber(mov.text(MovField::kInvoiceNumber));
  v.taxablePercent = pct == 0 ? 100 : pct;
  // Computed last, since it reads the values filled above.
  v.rate = WithholdingAmounts::rateReadBack(v);
  return v;
}

}  // namespace kob::withholding
