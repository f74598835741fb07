// Reading a stored invoice back.
#include "books/invoices/invoice_read.h"

#include "books/invoices/invoice_rows.h"
#include "books/invoices/linked_documents.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_area.h"
#include "books/journal/numbering.h"
#include "platform/core/number.h"

namespace kob::invoices {
namespace {

using journal::field;
using journal::numberField;
using journal::textField;

bool keptOutOfList(const std::string& letter) {
  return letter == "B" || letter == "H" || letter == "L" || letter == "P";
}

}  // namespace

std::optional<StoredInvoice> InvoiceRead::read(Runtime& rt, const std::string& type, const std::string& number) {
  std::optional<StoredDocument> doc = LinkedDocuments::find(rt, type, number);
  if (!doc) return std::nullopt;
  journal::AreaVisit mov(rt, "mov");
  StoredInvoice out;
  InvoiceHeader& h = out.header;
  h.key = doc->key;
  h.exists = true;
  for (uint32_t rec : doc->records) {
    mov->goTo(rec);
    const std::string letter = textField(*mov, "RIGA");
    if (letter == "A") {
      h.headRecord = rec;
      h.counter = field(*mov, "NET_FLG");
      h.partyKind = textField(*mov, "CONTIP");
      h.partyCode = textField(*mov, "CODICE");
      h.total = numberField(*mov, "DARE") + numberField(*mov, "AVERE");
      h.destination = textField(*mov, "SCONTO");
      h.paymentCode = textField(*mov, "CPARTE").substr(0, 3);
      h.supplierNumber = journal::padRight(SupplierNumber::unpack(textField(*mov, "NUMFAT"), textField(*mov, "NDOCUM")), 20);
      h.supplierDate = field(*mov, "DDOCUM").asDate();
      h.dueDate = field(*mov, "DSCADE").asDate();
      h.descr = textField(*mov, "DESCR");
      h.storedDescr = h.descr;
      const std::string aliquo = textField(*mov, "ALIQUO");
      h.withholding = !aliquo.empty() && aliquo[0] == '*' ? "S" : "N";
      continue;
    }
    if (letter == "B") h.withholdingRecords.push_back(rec);
    if (keptOutOfList(letter)) continue;
    h.records.push_back(rec);
    if (letter != "I" && letter != "J") continue;
    VatLine l;
    l.kind = textField(*mov, "CONTIP");
    l.code = textField(*mov, "CODICE");
    l.sub = textField(*mov, "SCONTO");
    l.protocol = textField(*mov, "CODDEL");
    l.vatCode = textField(*mov, "ALIQUO");
    l.vatStatus = textField(*mov, "CODCDR");
    l.taxable = numberField(*mov, "DARE") + numberField(*mov, "AVERE");
    l.vat = numberField(*mov, "IVA");
    const char flag = vatFlagChar(l.vatCode);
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
  std::vector<uint32_t> list{h.headRecord};
  list.insert(list.end(), h.records.begin(), h.records.end());
  journal::setVariable(rt, "MSTRREC", Value::text(journal::formatRecordList(list)));
  journal::setVariable(rt, "MRECTESTA", Value::number(h.headRecord));
  journal::setVariable(rt, "EDIREC", Value::number(h.headRecord));
  journal::setVariable(rt, "ACCESSNUM", h.counter);
  journal::setVariable(rt, "ESISTE", Value::logical(true));
  journal::setVariable(rt, "MTOTFT", Value::number(roundHalfAway(h.total, 2), 12, 2));
  journal::setVariable(rt, "MSCONTO", Value::text(journal::padRight(h.destination, 6)));
  journal::setVariable(rt, "MCODPAG", Value::text(journal::padRight(h.paymentCode, 3)));
  journal::setVariable(rt, "CNUMFAT", Value::text(h.supplierNumber));
  journal::setVariable(rt, "LREVCHARGE", Value::logical(h.hadReverseCharge));
  journal::setVariable(rt, "LSPLITPMT", Value::logical(h.hadSplitPayment));
  dbf::WorkArea* tmov = journal::openArea(rt, "tmov");
  if (!tmov) return true;
  tmov->zap();
  for (const VatLine& l : inv->lines) {
    journal::EditRow e;
    e.kind = l.kind;
    e.code = l.code;
    e.sub = l.sub;
    e.side = h.sale() ? "A" : "D";
    e.amount = l.taxable;
    e.vatCode = l.vatCode;
    e.vat = l.vat;
    e.vatStatus = l.vatStatus;
    e.protocol = l.protocol;
    e.descr = h.partyKind + h.partyCode;
    journal::appendEditRow(*tmov, e);
  }
  tmov->commit();
  return true;
}

}  // namespace kob::invoices
