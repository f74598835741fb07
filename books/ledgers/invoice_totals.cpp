// The invoice totals: the documents and the e-invoice check.
#include "books/einvoice/einvoice_names.h"
#include "books/ledgers/invoice_totals.h"

#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/einvoice/xml_document.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/row_fields.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;
using common::RowLetter;

namespace {

// This is the date order of `mov`. walkPeriod seeks on it by the dtos of the first date.
constexpr int kByDate = 1;       // mov1: dtos(data)+caus+ndoc+riga
// This is the order of `fel` by class, type and number. addDelivery seeks on it with the key
// "V"/"A" + type(2) + number(6).
constexpr int kFelByDocument = 2;  // fel2: tipo+caus+ndoc

// The namespace prefix is dropped so tags match whatever prefix the file uses. For example,
// "p:Imposta" becomes "Imposta".
std::string_view localName(const xml::Node& n) {
  std::string_view name = n.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool registerMatches(Runtime& rt, const std::string& type, const std::string& registerNo) {
  // An empty register accepts every type. Otherwise the type's FILLER in code record "C" + type(2)
  // + " " must hold registerNo at its second character. For example, FILLER "X3" matches "3", and
  // a registerNo longer than one character never matches.
  if (registerNo.empty()) return true;
  const std::string filler = common::codeRecordField(rt, "C" + padRight(type, 2) + " ", "FILLER").value_or("");
  return filler.size() >= 2 && filler.substr(1, 1) == registerNo;
}

bool headOf(Runtime& rt, const InvoiceTotalsRequest& r, dbf::WorkArea& mov) {
  return common::rowLetterAt(mov) == RowLetter::Head && documentAsked(rt, r, mov);
}

// The figures of the document whose head row is current: its VAT-base
// rows and VAT rows follow the head in date order.
void addFigures(dbf::WorkArea& mov, InvoiceDocument& d) {
  // The visit puts `mov` back when it ends, so the filter lifted below and the skips do not move
  // the caller's walk.
  data::TableVisit visit(mov);
  (void)mov.setFilter("");
  // A row belongs to the document only while its date, type and number equal those of the head.
  // The loop stops at the first row that differs.
  const std::string key = d.date.dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber);
  for (mov.skip(1);
       !mov.eof() &&
       dateField(mov, MovField::kDate).dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber) == key;
       mov.skip(1)) {
    const RowLetter letter = common::rowLetterAt(mov);
    const Cents v = mov.cents(MovField::kDebit) + mov.cents(MovField::kCredit);
    // The first VAT-base row after the head gives the cost account and its text. Later ones only
    // add to the taxable.
    if (common::isVatRow(letter) && d.costAccount.empty()) {
      d.costAccount = mov.text(MovField::kKind) + mov.text(MovField::kCode);
      d.costText = trimmed(mov.text(MovField::kDescr));
    }
    if (common::isVatRow(letter)) d.taxable += v;
    if (letter == RowLetter::Row) d.vat += v;
  }
}

void addDelivery(Runtime& rt, char cls, InvoiceDocument& d) {
  data::TableVisit fel(rt, "fel");
  if (!fel) return;
  fel->setOrder(kFelByDocument);
  std::optional<std::string> xml;
  // The key is the class, the type padded to 2 and the number padded to 6. For example, "V" + "F "
  // + "12    ".
  if (fel->seek(Value::text(std::string(1, cls) + padRight(d.type, 2) + padRight(d.number, 6)), false, false)) {
    d.sdiDate = dateField(*fel, "DTRASM");
    d.sdiProtocol = trimmed(fel->text("PROTSDI"));
    // The XML counts only when the registered call returns non-empty text. Otherwise the check
    // below becomes "-".
    if (std::optional<Value> v = callIfRegistered(rt, einvoice::names::kFelXml); v && v->isText() && !v->textCopy().empty())
      xml = v->textCopy();
  }
  d.check = eInvoiceCheck(xml, d.taxable, d.vat);
}

}  // namespace

std::string eInvoiceCheck(const std::optional<std::string>& xml, Cents taxable, Cents vat) {
  if (!xml) return "-";
  einvoice::XmlDocument doc;
  std::string problem;
  if (!doc.parse(*xml, problem)) return "!";
  bool goods = false, creditNote = false;
  Cents fileTaxable, fileVat;
  // This visits every element under the root in document order, so the summary blocks of every
  // body are summed together.
  for (xml::Node n = doc.root(); n; n = einvoice::nextInside(n, doc.root())) {
    const std::string_view name = localName(n);
    // Only a DatiBeniServizi directly under FatturaElettronicaBody counts. Without one the mark is
    // "!", whatever the figures are.
    if (name == "DatiBeniServizi" && localName(n.parent()) == "FatturaElettronicaBody") goods = true;
    if (name == "TipoDocumento" && trimmed(einvoice::elementText(n)) == "TD04") creditNote = true;
    if (name != "DatiRiepilogo") continue;
    for (xml::Node c = n.first_child(); c; c = c.next_sibling()) {
      // atof turns unreadable text into 0. Such an element therefore adds nothing, rather than
      // making the file unreadable.
      const Cents amount = Cents::of(std::atof(einvoice::elementText(c).c_str()));
      if (localName(c) == "ImponibileImporto") fileTaxable += amount;
      if (localName(c) == "Imposta") fileVat += amount;
    }
  }
  if (!goods) return "!";
  // A TD04 file states positive amounts. They are negated to compare with the registered figures
  // of a credit note.
  if (creditNote) {
    fileTaxable = -fileTaxable;
    fileVat = -fileVat;
  }
  // For example, the file sums 100.00 and 22.00 while the rows give 100.00 and 21.00, so the mark
  // is "#". Exact equality at the cent is needed for " ".
  return fileTaxable != taxable || fileVat != vat ? "#" : " ";
}

bool documentAsked(Runtime& rt, const InvoiceTotalsRequest& r, dbf::WorkArea& mov) {
  // The class field must be exactly the one character asked for.
  if (mov.text(MovField::kClass) != std::string(1, r.cls)) return false;
  const std::string type = mov.text(MovField::kType);
  // The type asked for is padded to the field's 2 characters, so "F" matches "F ".
  return (r.type.empty() || type == padRight(r.type, 2)) && registerMatches(rt, type, r.registerNo);
}

InvoiceDocument documentAt(Runtime& rt, dbf::WorkArea& mov, Cents& progressive) {
  InvoiceDocument d;
  d.head = mov.recno();
  d.date = dateField(mov, MovField::kDate);
  d.type = mov.text(MovField::kType);
  d.number = mov.text(MovField::kNumber);
  d.party = mov.text(MovField::kKind) + mov.text(MovField::kCode);
  d.name = accountName(rt, mov.text(MovField::kKind), mov.text(MovField::kCode));
  d.amount = mov.cents(MovField::kDebit) + mov.cents(MovField::kCredit);
  // The running total grows by the head amount in the order documents are read. With the
  // date-order walk, it is a progressive by date.
  progressive += d.amount;
  d.progressive = progressive;
  addFigures(mov, d);
  return d;
}

bool storeDocument(dbf::WorkArea& def, const InvoiceDocument& d) {
  if (!def.append(false)) return false;
  const std::string recno = std::to_string(d.head);
  // The record number is right-aligned in 8 characters. For example, 57 becomes six spaces
  // followed by "57". A longer number is kept whole.
  def.put("DOC", Value::text(std::string(recno.size() < 8 ? 8 - recno.size() : 0, ' ') + recno));
  def.put("RS", Value::text(padRight(d.name, 40)));
  def.put("IM", Value::number(d.taxable.amount(), 12, 2));
  def.put("IV", Value::number(d.vat.amount(), 12, 2));
  def.put("PR", Value::number(d.progressive.amount(), 12, 2));
  return def.commit();
}

void walkPeriod(Runtime& rt, const InvoiceTotalsRequest& r, const std::function<void(dbf::WorkArea&)>& visit) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return;
  mov->setOrder(kByDate);
  (void)mov->seek(Value::text(r.from.dtos()), true, false);
  // The walk stops at the first row dated after `to`. Every row in between is visited, not only
  // head rows, so each visitor chooses its own rows.
  for (; !mov->eof() && dateField(*mov, MovField::kDate) <= r.to; mov->skip(1)) visit(*mov);
}

std::vector<InvoiceDocument> invoiceDocuments(Runtime& rt, const InvoiceTotalsRequest& r) {
  std::vector<InvoiceDocument> out;
  Cents progressive;
  walkPeriod(rt, r, [&](dbf::WorkArea& mov) {
    if (!headOf(rt, r, mov)) return;
    InvoiceDocument d = documentAt(rt, mov, progressive);
    addDelivery(rt, r.cls, d);
    out.push_back(std::move(d));
  });
  return out;
}

}  // namespace kob::ledgers
