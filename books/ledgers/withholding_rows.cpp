// A withholding row of the journal, read.
#include "books/ledgers/withholding_rows.h"

#include <cstdlib>

#include "books/common/code_record.h"
#include "books/ledgers/row_fields.h"
#include "platform/core/text.h"

namespace kob::ledgers {
namespace {

Cents centsIn(const std::string& text, size_t from, size_t length) {
  const std::string part = trimmed(padRight(text, from + length).substr(from, length));
  return part.empty() ? Cents() : Cents::of(std::atof(part.c_str()));
}

}  // namespace

Cents WithholdingEntry::netPaid() const {
  return figures.gross + figures.contribution - figures.withheld - social + vat + reimbursement + documented + flatRate;
}

WithholdingEntry withholdingEntry(dbf::WorkArea& mov) {
  WithholdingEntry e;
  e.date = dateField(mov, "DATA");
  e.type = mov.text("CAUS");
  e.number = mov.text("NDOC");
  e.kind = mov.text("CONTIP");
  e.code = mov.text("CODICE");
  e.settledDate = dateField(mov, "DDOCUM");
  e.settledType = mov.text("CDOCUM");
  e.settledNumber = mov.text("NDOCUM");
  const std::string sconto = padRight(mov.text("SCONTO"), 5), descr = mov.text("DESCR");
  e.tribute = sconto.substr(0, 4);
  e.figures.gross = centsField(mov, "DARE");
  e.figures.withheld = centsField(mov, "AVERE");
  e.figures.contribution = centsIn(descr, 30, 10);
  const std::string percent = trimmed(mov.text("NUMFAT"));
  e.figures.taxablePercent = percent.empty() ? 100 : std::atof(percent.c_str());
  e.figures.authorsRights = sconto[4] == 'D';
  e.social = centsField(mov, "IVA");
  e.reimbursement = centsIn(descr, 0, 10);
  e.documented = centsIn(descr, 10, 10);
  e.vat = centsIn(descr, 20, 10);
  e.flatRate = centsIn(mov.text("CODDEL"), 0, 7);
  return e;
}

bool settlesClass(Runtime& rt, dbf::WorkArea& mov, int year, char cls) {
  const Date d = dateField(mov, "DDOCUM");
  if (!d.empty() && d.year() < year) return true;
  const std::optional<std::string> filler = common::codeRecordField(rt, "C" + mov.text("CDOCUM") + " ", "FILLER");
  return filler && !filler->empty() && (*filler)[0] == cls;
}

}  // namespace kob::ledgers
