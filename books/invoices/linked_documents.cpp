// Reverse-charge and split-payment documents: finding and building them.
#include "books/invoices/linked_documents.h"

#include "books/common/journal_row.h"
#include "books/journal/balance.h"
#include "books/journal/numbering.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {

using common::MovField;
using common::PartyKind;
using common::RowLetter;

namespace {

// A mov order whose keys begin with the reference type + number, as the seeks in referring rely
// on.
constexpr int kByReference = 5;

// The one-character separator placed between type and number in link texts.
std::string mark() { return std::string(1, kLinkMark); }

// Any field not set here keeps JournalRecord's default.
common::JournalRecord linkedRow(RowLetter letter, PartyKind kind, const std::string& code, Cents debit, Cents credit,
                                const std::string& descr) {
  common::JournalRecord r;
  r.letter = letter;
  r.kind = kind;
  r.code = code;
  r.debit = debit;
  r.credit = credit;
  r.descr = descr;
  return r;
}

}  // namespace

// Reads in number order the first row of type + number: "VR" and "12" give "VR000012    " trimmed
// to "VR000012". The seek may stop on another key, so the key is compared. The date and class come
// from that row; an empty class gives 'P'. The date-order walk then collects every row of date +
// type + number, and the head row's description is kept.
std::optional<StoredDocument> LinkedDocuments::find(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return std::nullopt;
  mov->setOrder(journal::Numbering::kByNumber);
  const std::string key = padRight(type, 2) + padRight(number, 6);
  if (!mov->seek(Value::text(key), true, false) || mov->eof()) return std::nullopt;
  if (mov->text(MovField::kType) + mov->text(MovField::kNumber) != key) return std::nullopt;
  StoredDocument d;
  d.key.date = mov->value(MovField::kDate).asDate();
  d.key.type = padRight(type, 2);
  d.key.number = padRight(number, 6);
  const std::string cls = mov->text(MovField::kClass);
  d.key.cls = cls.empty() ? 'P' : cls[0];
  mov->setOrder(journal::Numbering::kByDate);
  const std::string prefix = d.key.text();
  for (mov->seek(Value::text(prefix), true, false); !mov->eof(); mov->skip(1)) {
    if (mov->value(MovField::kDate).asDate().dtos() + mov->text(MovField::kType) + mov->text(MovField::kNumber) !=
        prefix)
      break;
    if (common::rowLetterAt(*mov) == RowLetter::Head) d.headDescr = mov->text(MovField::kDescr);
    d.records.push_back(mov->recno());
  }
  return d;
}

// Takes the first row referring to type + number whose description contains mustContain. Its type
// and number identify the document. The scoped visit closes before find opens its own on mov.
std::optional<StoredDocument> LinkedDocuments::referring(Runtime& rt, const std::string& type,
                                                         const std::string& number, const std::string& mustContain) {
  std::string docType, docNumber;
  {
    data::TableVisit mov(rt, "mov");
    if (!mov) return std::nullopt;
    mov->setOrder(kByReference);
    const std::string key = padRight(type, 2) + padRight(number, 6);
    for (mov->seek(Value::text(key), true, false); !mov->eof(); mov->skip(1)) {
      if (mov->text(MovField::kRefType) + mov->text(MovField::kRefNumber) != key) break;
      if (mov->text(MovField::kDescr).find(mustContain) == std::string::npos) continue;
      docType = mov->text(MovField::kType);
      docNumber = mov->text(MovField::kNumber);
      break;
    }
  }
  if (docType.empty()) return std::nullopt;
  return find(rt, docType, docNumber);
}

std::string LinkedDocuments::reverseChargeSourceText(const InvoiceHeader& h) {
  return "REVERSE CHARGE RIF. " + h.key.type + mark() + h.key.number;
}
std::string LinkedDocuments::reverseChargeText(const std::string& vr) { return "REVERSE CHARGE RIF. VR" + mark() + vr; }
std::string LinkedDocuments::splitPaymentText(const InvoiceHeader& h) {
  return "GIROCONTO SPLIT PAYMENT RIF. " + h.key.type + mark() + h.key.number;
}

// "VR" plus the mark takes 3 characters, and the number is the 6 after them. In "REVERSE CHARGE
// RIF. VR<mark>000012", "VR" is at 20, giving substr(23, 6) = "000012". A text too short for all 6
// gives "".
std::string LinkedDocuments::vrNumberOf(const std::string& descr) {
  const size_t at = descr.find("VR" + mark());
  if (at == std::string::npos || descr.size() < at + 3 + 6) return "";
  return descr.substr(at + 3, 6);
}

// Taxable 1000 and VAT 220 give a head debiting 034 by 1220, "J" rows crediting 035 with 1000 in
// total, each with its VAT code and VAT, and an "R" row crediting 005 by 220. The "R" row is left
// out when the VAT is 0.
GeneratedDocument LinkedDocuments::reverseChargeVr(const InvoiceHeader& h, const InvoiceRowSet& s,
                                                   const std::string& vr, const std::string& a034,
                                                   const std::string& a035, const std::string& a005) {
  GeneratedDocument g;
  g.key = {h.key.date, "VR", vr, 'V'};
  g.rows.push_back(linkedRow(RowLetter::Head, PartyKind::Customer, a034, Cents::whole(s.reverseTaxable + s.reverseVat),
                             Cents(), reverseChargeSourceText(h)));
  for (const VatLine& l : s.reverseLines) {
    common::JournalRecord r =
        linkedRow(RowLetter::SalesVat, PartyKind::Account, a035, Cents(), Cents::of(l.taxable), "C" + a034);
    r.vatCode = l.vatCode;
    r.vat = Cents::of(l.vat);
    g.rows.push_back(r);
  }
  if (s.reverseVat != 0)
    g.rows.push_back(
        linkedRow(RowLetter::Row, PartyKind::Account, a005, Cents(), Cents::whole(s.reverseVat), "C" + a034));
  return g;
}

// On the purchase date: the head credits 034 by 1220 and refers to the VR, 035 is debited 1000,
// and the supplier is debited 220 with a reference to the purchase. Debits and credits are then
// equal.
GeneratedDocument LinkedDocuments::reverseChargeP(const InvoiceHeader& h, const InvoiceRowSet& s,
                                                  const std::string& vr, const std::string& p,
                                                  const std::string& a034, const std::string& a035) {
  GeneratedDocument g;
  g.key = {h.key.date, "P ", p, 'P'};
  const std::string text = reverseChargeText(vr);
  common::JournalRecord head = linkedRow(RowLetter::Head, PartyKind::Customer, a034, Cents(),
                                         Cents::whole(s.reverseTaxable + s.reverseVat), text);
  head.refType = "VR";
  head.refNumber = vr;
  head.refDate = h.key.date;
  g.rows.push_back(head);
  g.rows.push_back(linkedRow(RowLetter::Row, PartyKind::Account, a035, Cents::whole(s.reverseTaxable), Cents(), text));
  common::JournalRecord supplier = linkedRow(RowLetter::Row, common::partyKindOf(h.partyKind), h.partyCode,
                                             Cents::whole(s.reverseVat), Cents(), text);
  supplier.refType = h.key.type;
  supplier.refNumber = h.key.number;
  supplier.refDate = h.key.date;
  g.rows.push_back(supplier);
  return g;
}

// The party is credited the split VAT on a head referring to the invoice, and 005 is debited the
// same amount.
GeneratedDocument LinkedDocuments::splitPaymentP(const InvoiceHeader& h, const InvoiceRowSet& s, const std::string& p,
                                                 const std::string& a005) {
  GeneratedDocument g;
  g.key = {h.key.date, "P ", p, 'P'};
  const std::string text = splitPaymentText(h);
  common::JournalRecord head = linkedRow(RowLetter::Head, common::partyKindOf(h.partyKind), h.partyCode, Cents(),
                                         Cents::whole(s.splitVat), text);
  head.refType = h.key.type;
  head.refNumber = h.key.number;
  head.refDate = h.key.date;
  g.rows.push_back(head);
  g.rows.push_back(linkedRow(RowLetter::Row, PartyKind::Account, a005, Cents::whole(s.splitVat), Cents(), text));
  return g;
}

}  // namespace kob::invoices
