// Reading a stored invoice back.
#include "books/invoices/invoice_read.h"

#include "books/invoices/invoice_rows.h"
#include "books/invoices/linked_documents.h"
#include "books/journal/edit_rows.h"
#include "books/journal/numbering.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {
namespace {

bool keptOutOfList(const std::string& letter) {
  return letter == "B" || letter == "H" || letter == "L" || letter == "P";
}

}  // namespace

std::optional<StoredInvoice> InvoiceRead::read(Runtime& rt, const std::string& type, const std::string& number) {
  std::optional<StoredDocument> doc = LinkedDocuments::find(rt, type, number);
  if (!doc) return std::nullopt;
  data::TableVisit mov(rt, "mov");
  StoredInvoice out;
  InvoiceHeader& h = out.header;
  h.key = doc->key;
  h.exists = true;
  for (uint32_t rec : doc->records) {
    mov->goTo(rec);
    const std::string letter = mov->text("RIGA");
    if (letter == "A") {
      h.headRecord = rec;
      h.counter = mov->value("NET_FLG");
      h.partyKind = mov->text("CONTIP");
      h.partyCode = mov->text("CODICE");
      h.total = mov->number("DARE") + mov->number("AVERE");
      h.destination = mov->text("SCONTO");
      h.paymentCode = mov->text("CPARTE").substr(0, 3);
      h.supplierNumber = padRight(SupplierNumber::unpack(mov->text("NUMFAT"), mov->text("NDOCUM")), 20);
      h.supplierDate = mov->value("DDOCUM").asDate();
      h.dueDate = mov->value("DSCADE").asDate();
      h.descr = mov->text("DESCR");
      h.storedDescr = h.descr;
      const std::string aliquo = mov->text("ALIQUO");
      h.withholding = !aliquo.empty() && aliquo[0] == '*' ? "S" : "N";
      continue;
    }
    if (letter == "B") h.withholdingRecords.push_back(rec);
    if (keptOutOfList(letter)) continue;
    h.records.push_back(rec);
    if (letter != "I" && letter != "J") continue;
    VatLine l;
    l.kind = mov->text("CONTIP");
    l.code = mov->text("CODICE");
    l.sub = mov->text("SCONTO");
    l.protocol = mov->text("CODDEL");
    l.vatCode = mov->text("ALIQUO");
    l.vatStatus = mov->text("CODCDR");
    l.taxable = mov->number("DARE") + mov->number("AVERE");
    l.vat = mov->number("IVA");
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
  rt.service<Variables>().assign("MSTRREC", Value::text(journal::formatRecordList(list)));
  rt.service<Variables>().assign("MRECTESTA", Value::number(h.headRecord));
  rt.service<Variables>().assign("EDIREC", Value::number(h.headRecord));
  rt.service<Variables>().assign("ACCESSNUM", h.counter);
  rt.service<Variables>().assign("ESISTE", Value::logical(true));
  rt.service<Variables>().assign("MTOTFT", Value::number(roundHalfAway(h.total, 2), 12, 2));
  rt.service<Variables>().assign("MSCONTO", Value::text(padRight(h.destination, 6)));
  rt.service<Variables>().assign("MCODPAG", Value::text(padRight(h.paymentCode, 3)));
  rt.service<Variables>().assign("CNUMFAT", Value::text(h.supplierNumber));
  rt.service<Variables>().assign("LREVCHARGE", Value::logical(h.hadReverseCharge));
  rt.service<Variables>().assign("LSPLITPMT", Value::logical(h.hadSplitPayment));
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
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
