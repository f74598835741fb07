// The rows of the warehouse document being edited, kept in the edit copy.
#include "books/warehouse/mag_edit.h"

#include "platform/core/number.h"

namespace kob::warehouse {
namespace {

// Builds a DocRef from the three fields named by the caller, read from the current record of `a`,
// so each reference triple comes from the same place in both `mag` and `tmag`.
DocRef refOf(dbf::WorkArea& a, const char* type, const char* date, const char* number) {
  return {a.text(type), a.date(date), a.text(number)};
}

// fieldPos is treated as 1-based, with 0 or less meaning no such field, so a field the table lacks
// is skipped quietly and put receives the 0-based position.
void put(dbf::WorkArea& a, std::string_view name, const Value& v) {
  const int pos = a.fieldPos(name);
  if (pos > 0) a.put(pos - 1, v);
}

// Inverse of refOf: writes type, date and number of `r` to the three named fields, each through
// put, so a missing field is skipped.
void putRef(dbf::WorkArea& a, const DocRef& r, const char* type, const char* date, const char* number) {
  put(a, type, Value::text(r.type));
  put(a, date, Value::date(r.date));
  put(a, number, Value::text(r.number));
}

}  // namespace

// The three triples differ only in the last letter of their field names: B for the note, O for the
// order, X for passed.
DocRef noteRefOf(dbf::WorkArea& a) { return refOf(a, "CAUSB", "DATAB", "NDOCB"); }
DocRef orderRefOf(dbf::WorkArea& a) { return refOf(a, "CAUSO", "DATAO", "NDOCO"); }
DocRef passedRefOf(dbf::WorkArea& a) { return refOf(a, "CAUSX", "DATAX", "NDOCX"); }

// Reads the edit copy as stored, PREZZO included, unlike magEditRowOf, which derives the price
// from the amount.
MagEditRow currentMagEditRow(dbf::WorkArea& t) {
  MagEditRow r;
  r.kind = t.text("CONTIP");
  r.code = t.text("CODICE");
  r.sub = t.text("SCONTO");
  r.side = t.text("DA");
  r.quantity = t.number("QUANT");
  r.lot = t.text("CODLOT");
  r.price = t.number("PREZZO");
  r.gross = t.number("LORDO");
  r.amount = t.number("IMPORTO");
  r.vatCode = t.text("ALIQUO");
  r.vat = t.number("IVA");
  r.descr = t.text("DESCR");
  r.note = noteRefOf(t);
  r.order = orderRefOf(t);
  r.passed = passedRefOf(t);
  return r;
}

std::vector<MagEditRow> readMagEditRows(dbf::WorkArea& t) {
  std::vector<MagEditRow> out;
  // Position 0 stands for "at end of file", so no restore is attempted then; order 0 walks records
  // in natural order and deleted records are left out.
  const uint32_t at = t.eof() ? 0 : t.recno();
  const int order = t.order();
  t.setOrder(0);
  for (t.goTop(); !t.eof(); t.skip(1))
    if (!t.deleted()) out.push_back(currentMagEditRow(t));
  // Restoring the index and record afterwards leaves the caller's browse where it was.
  t.setOrder(order);
  if (at) t.goTo(at);
  return out;
}

void appendMagEditRow(dbf::WorkArea& t, const MagEditRow& r) {
  t.append(false);
  put(t, "CONTIP", Value::text(r.kind));
  put(t, "CODICE", Value::text(r.code));
  put(t, "SCONTO", Value::text(r.sub));
  put(t, "DA", Value::text(r.side));
  // Numbers are written with width and decimals: quantity, gross and amount 11.2, price 13.6, VAT
  // 9.2.
  put(t, "QUANT", Value::number(r.quantity, 11, 2));
  put(t, "CODLOT", Value::text(r.lot));
  put(t, "PREZZO", Value::number(r.price, 13, 6));
  put(t, "LORDO", Value::number(r.gross, 11, 2));
  put(t, "IMPORTO", Value::number(r.amount, 11, 2));
  put(t, "ALIQUO", Value::text(r.vatCode));
  put(t, "IVA", Value::number(r.vat, 9, 2));
  put(t, "DESCR", Value::text(r.descr));
  putRef(t, r.note, "CAUSB", "DATAB", "NDOCB");
  putRef(t, r.order, "CAUSO", "DATAO", "NDOCO");
  putRef(t, r.passed, "CAUSX", "DATAX", "NDOCX");
}

MagEditRow magEditRowOf(dbf::WorkArea& m) {
  MagEditRow r;
  const double debit = m.number("DARE"), credit = m.number("AVERE");
  r.kind = m.text("CONTIP");
  r.code = m.text("CODICE");
  r.sub = m.text("SCONTO");
  // Any row without a debit gets side "A", including one where both debit and credit are zero.
  r.side = debit != 0 ? "D" : "A";
  r.quantity = m.number("QUANT");
  r.lot = m.text("CODLOT");
  r.gross = m.number("LORDO");
  // The amount is debit + credit rounded to 2 places; e.g. debit 100 and credit 0 with quantity 3
  // give amount 100 and price 33.333333.
  r.amount = roundHalfAway(debit + credit, 2);
  // The price is derived only for article rows (kind "M") with a nonzero quantity, which avoids
  // dividing by zero; every other row gets 0.
  r.price = r.article() && r.quantity != 0 ? roundHalfAway(r.amount / r.quantity, 6) : 0;
  r.vatCode = m.text("ALIQUO");
  r.vat = m.number("IVA");
  r.descr = m.text("DESCR");
  r.note = noteRefOf(m);
  r.order = orderRefOf(m);
  r.passed = passedRefOf(m);
  return r;
}

}  // namespace kob::warehouse
