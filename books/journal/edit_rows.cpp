// Edit rows, document keys and record lists.
#include "books/journal/edit_rows.h"

#include "books/journal/journal_area.h"
#include "platform/core/number.h"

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
  EditRow r;
  r.kind = trimRight(m.text("CONTIP"));
  r.code = m.text("CODICE");
  r.sub = m.text("SCONTO");
  const double debit = m.number("DARE"), credit = m.number("AVERE");
  r.side = r.description() ? "" : (debit != 0 ? "D" : "A");
  r.amount = debit + credit;
  r.vatCode = m.text("ALIQUO");
  r.vat = m.number("IVA");
  r.descr = m.text("DESCR");
  r.refDate = m.value("DDOCUM").asDate();
  r.refType = m.text("CDOCUM");
  r.refNumber = m.text("NDOCUM");
  r.dueDate = m.value("DSCADE").asDate();
  r.counterpart = m.text("CPARTE");
  r.vatStatus = m.text("CODCDR");
  r.protocol = m.text("CODDEL");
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
