// Reading a stored invoice back.
#include "books/invoices/invoice_read.h"

#include "books/common/journal_row.h"
#include "books/invoices/invoice_rows.h"
#include "books/invoices/linked_documents.h"
#include "books/journal/edit_rows.h"
#include "books/journal/numbering.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {

using common::MovField;
using common::RowLetter;

namespace {

// Rows of these letters are neither rewritten by position nor shown as VAT lines. B rows are kept
// apart in withholdingRecords.
bool keptOutOfList(RowLetter letter) {
  return letter == RowLetter::Withholding || letter == RowLetter::ReservedH || letter == RowLetter::OpenItem ||
         letter == RowLetter::ReservedP;
}

}  // namespace

std::optional<StoredInvoice> InvoiceRead::read(Runtime& rt, const std::string& type, const std::string& number) {
  std::optional<StoredDocument> doc = LinkedDocuments::find(rt, type, number);
  // An unknown type and number gives nothing, and load() then returns false.
  if (!doc) return std::nullopt;
  data::TableVisit mov(rt, "mov");
  StoredInvoice out;
  InvoiceHeader& h = out.header;
  h.key = doc->key;
  h.exists = true;
  // Rows are visited in the document's record order. The head row may be at any position, and it
  // fills the header instead of the lists.
  for (uint32_t rec : doc->records) {
    mov->goTo(rec);
    const common::RowLetter letter = common::rowLetterAt(*mov);
    if (letter == RowLetter::Head) {
      h.headRecord = rec;
      h.counter = mov->value(MovField::kCounter);
      h.partyKind = mov->text(MovField::kKind);
      h.partyCode = mov->text(MovField::kCode);
      // The total is the sum of debit and credit, so it is read whichever side holds the amount.
      h.total = mov->number(MovField::kDebit) + mov->number(MovField::kCredit);
      h.destination = mov->text(MovField::kSub);
      // The payment code is the first 3 characters of the counterpart field.
      h.paymentCode = mov->text(MovField::kCounterpart).substr(0, 3);
      h.supplierNumber =
          padRight(SupplierNumber::unpack(mov->text(MovField::kInvoiceNumber), mov->text(MovField::kRefNumber)), 20);
      h.supplierDate = mov->value(MovField::kRefDate).asDate();
      h.dueDate = mov->value(MovField::kDueDate).asDate();
      h.descr = mov->text(MovField::kDescr);
      h.storedDescr = h.descr;
      const std::string aliquo = mov->text(MovField::kVatCode);
      // A VAT code beginning with '*' marks the head as having withholding ("S"). Otherwise it is
      // "N".
      h.withholding = !aliquo.empty() && aliquo[0] == '*' ? "S" : "N";
      continue;
    }
    if (letter == RowLetter::Withholding) h.withholdingRecords.push_back(rec);
    if (keptOutOfList(letter)) continue;
    h.records.push_back(rec);
    // A row that is not a VAT row stays in records, so it is rewritten on save, but it gives no
    // grid line.
    if (!common::isVatRow(letter)) continue;
    VatLine l;
    l.kind = mov->text(MovField::kKind);
    l.code = mov->text(MovField::kCode);
    l.sub = mov->text(MovField::kSub);
    l.protocol = mov->text(MovField::kProtocol);
    l.vatCode = mov->text(MovField::kVatCode);
    l.vatStatus = mov->text(MovField::kVatStatus);
    l.taxable = mov->number(MovField::kDebit) + mov->number(MovField::kCredit);
    l.vat = mov->number(MovField::kVat);
    const char flag = vatFlagChar(l.vatCode);
    // A purchase row whose VAT flag is R, E or X marks reverse charge. A sale row with flag Y
    // marks split payment only when the document's date generates linked documents.
    if (!h.sale() && (flag == 'R' || flag == 'E' || flag == 'X')) h.hadReverseCharge = true;
    if (h.sale() && flag == 'Y' && generatesLinkedDocuments(h.key.date)) h.hadSplitPayment = true;
    out.lines.push_back(l);
  }
  return out;
}

bool InvoiceRead::load(Runtime& rt, const std::string& type, const std::string& number) {
  std::optional<StoredInvoice> inv = read(rt, type, number);
  if (!inv) return false;
  const InvoiceHeader& h = inv->header;
  // The head record goes first, followed by the others. EditorState::header drops this first entry
  // again when the invoice is saved.
  std::vector<uint32_t> list{h.headRecord};
  list.insert(list.end(), h.records.begin(), h.records.end());
  rt.service<Variables>().assign("MSTRREC", Value::text(journal::formatRecordList(list)));
  rt.service<Variables>().assign("MRECTESTA", Value::number(h.headRecord));
  rt.service<Variables>().assign("EDIREC", Value::number(h.headRecord));
  rt.service<Variables>().assign("ACCESSNUM", h.counter);
  rt.service<Variables>().assign("ESISTE", Value::logical(true));
  // The total is rounded half away from zero to 2 decimals. For example, 100.005 becomes 100.01.
  rt.service<Variables>().assign("MTOTFT", Value::number(roundHalfAway(h.total, 2), 12, 2));
  rt.service<Variables>().assign("MSCONTO", Value::text(padRight(h.destination, 6)));
  rt.service<Variables>().assign("MCODPAG", Value::text(padRight(h.paymentCode, 3)));
  rt.service<Variables>().assign("CNUMFAT", Value::text(h.supplierNumber));
  rt.service<Variables>().assign("LREVCHARGE", Value::logical(h.hadReverseCharge));
  rt.service<Variables>().assign("LSPLITPMT", Value::logical(h.hadSplitPayment));
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  // Without the edit copy, the variables are still set and true is returned, but the grid gets no
  // rows.
  if (!tmov) return true;
  // The edit copy is emptied before appending, so rows of a previously edited document do not
  // remain.
  tmov->zap();
  for (const VatLine& l : inv->lines) {
    journal::EditRow e;
    e.kind = l.kind;
    e.code = l.code;
    e.sub = l.sub;
    // Sales put the amount on side "A" and purchases on side "D".
    e.side = h.sale() ? "A" : "D";
    e.amount = l.taxable;
    e.vatCode = l.vatCode;
    e.vat = l.vat;
    e.vatStatus = l.vatStatus;
    e.protocol = l.protocol;
    // The edit row's description is the party kind followed by its code, for example "F" and
    // "000123" give "F000123".
    e.descr = h.partyKind + h.partyCode;
    journal::appendEditRow(*tmov, e);
  }
  tmov->commit();
  return true;
}

}  // namespace kob::invoices
