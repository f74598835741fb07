// Edit rows, document keys and record lists.
#include "books/journal/edit_rows.h"

#include "books/common/journal_row.h"
#include "books/journal/journal_area.h"
#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::journal {

std::string DocumentKey::text() const { return date.dtos() + padRight(type, 2) + padRight(number, 6); }

EditRow currentEditRow(dbf::WorkArea& t) {
  EditRow r;
  r.kind = trimRight(t.text("CONTIP"));
  r.code = t.text("CODICE");
  r.sub = t.text("SCONTO");
  r.side = trimRight(t.text("DA"));
  r.amount = t.number("IMPORTO");
  r.vatCode = t.text("ALIQUO");
  r.vat = t.number("IVA");
  r.descr = t.text("DESCR");
  r.refDate = t.value("DDOCUM").asDate();
  r.refType = t.text("CDOCUM");
  r.refNumber = t.text("NDOCUM");
  r.dueDate = t.value("DSCADE").asDate();
  r.counterpart = t.text("CPARTE");
  r.vatStatus = t.text("CODCDR");
  r.protocol = t.text("CODDEL");
  return r;
}

std::vector<EditRow> readEditRows(dbf::WorkArea& t) {
  std::vector<EditRow> rows;
  const uint32_t at = t.eof() ? 0 : t.recno();
  for (t.goTop(); !t.eof(); t.skip(1)) rows.push_back(currentEditRow(t));
  if (at > 0) t.goTo(at);
  return rows;
}

void appendEditRow(dbf::WorkArea& t, const EditRow& r) {
  t.append(false);
  putField(t, "CONTIP", Value::text(r.kind));
  putField(t, "CODICE", Value::text(r.code));
  putField(t, "SCONTO", Value::text(r.sub));
  putField(t, "DA", Value::text(r.side));
  putField(t, "IMPORTO", Value::number(r.amount, 12, 2));
  putField(t, "ALIQUO", Value::text(r.vatCode));
  putField(t, "IVA", Value::number(r.vat, 9, 2));
  putField(t, "DESCR", Value::text(r.descr));
  putField(t, "DDOCUM", Value::date(r.refDate));
  putField(t, "CDOCUM", Value::text(r.refType));
  putField(t, "NDOCUM", Value::text(r.refNumber));
  putField(t, "DSCADE", Value::date(r.dueDate));
  putField(t, "CPARTE", Value::text(r.counterpart));
  putField(t, "CODCDR", Value::text(r.vatStatus));
  putField(t, "CODDEL", Value::text(r.protocol));
}

EditRow editRowOf(dbf::WorkArea& m) {
  const common::JournalRecord j = common::journalRecordOf(m);
  EditRow r;
  r.kind = std::string(trimRight(common::fieldText(j.kind)));
  r.code = j.code;
  r.sub = j.sub;
  r.side = r.description() ? "" : (j.debit != Cents() ? "D" : "A");
  r.amount = (j.debit + j.credit).amount();
  r.vatCode = j.vatCode;
  r.vat = j.vat.amount();
  r.descr = j.descr;
  r.refDate = j.refDate;
  r.refType = j.refType;
  r.refNumber = j.refNumber;
  r.dueDate = j.dueDate;
  r.counterpart = j.counterpart;
  r.vatStatus = j.vatStatus;
  r.protocol = j.protocol;
  return r;
}

std::vector<uint32_t> parseRecordList(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t at = 0; at + 7 <= text.size(); at += 7) {
    const double n = parseNumber(text.substr(at, 7));
    if (n > 0) out.push_back(static_cast<uint32_t>(n));
  }
  return out;
}

std::string formatRecordList(const std::vector<uint32_t>& records) {
  std::string out;
  for (uint32_t r : records) {
    std::string n = std::to_string(r);
    out += std::string(n.size() < 7 ? 7 - n.size() : 0, ' ') + n;
  }
  return out;
}

}  // namespace kob::journal
