// The invoice being edited, from the editor's variables.
#include "books/invoices/editor_state.h"

#include "books/common/journal_row.h"
#include "books/invoices/invoice_lent.h"
#include "books/invoices/linked_documents.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::invoices {

using common::MovField;
using common::RowLetter;

namespace {

// The B row the withholding form gives for the editor's variables.
std::vector<common::JournalRecord> withholdingRow(Runtime& rt) {
  // When the withholding module is not in the program, or its function returns something other
  // than an array, the header carries no B row.
  std::optional<Value> fields = callLent(rt, rt.service<InvoiceLent>().withholdingRow);
  if (!fields || !fields->isArray()) return {};
  std::vector<std::pair<std::string, Value>> pairs;
  for (const Value& pair : fields->asArray()->items) {
    // Only items that are two-element arrays are read as {field, value}. Any other item is
    // skipped, and the rest of the row is still built.
    if (!pair.isArray() || pair.asArray()->items.size() != 2) continue;
    pairs.emplace_back(pair.asArray()->items[0].textCopy(), pair.asArray()->items[1]);
  }
  // The B row always comes back as a single-element vector, and InvoicePosting writes its front()
  // as the withholding copy.
  return {journalRowOf(RowLetter::Withholding, pairs)};
}

}  // namespace

InvoiceHeader EditorState::header(Runtime& rt) {
  InvoiceHeader h;
  h.key.date = rt.service<Variables>().value("MDATA").asDate();
  // Type and number are padded to 2 and 6 characters so the key compares with the stored fields.
  // For example, number "12" becomes "12" followed by four spaces.
  h.key.type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  h.key.number = padRight(rt.service<Variables>().text("MNDOC"), 6);
  const std::string cls = rt.service<Variables>().text("MCLASDOC");
  // An empty MCLASDOC is taken as a sale ('V'). Otherwise only the first character counts.
  h.key.cls = cls.empty() ? 'V' : cls[0];
  const bool sale = h.sale();
  h.partyKind = sale ? "C" : "F";
  h.partyCode = padRight(rt.service<Variables>().text("MCODICE"), 6);
  h.descr = rt.service<Variables>().text("MDESCR");
  h.dueDate = rt.service<Variables>().value("MDSCADE").asDate();
  // Supplier date and number are read only for purchases. On a sale they stay empty, so
  // InvoicePosting adds no supplier-number duplicate check.
  if (!sale) {
    h.supplierDate = rt.service<Variables>().value("MDDOCUM").asDate();
    h.supplierNumber = rt.service<Variables>().text("CNUMFAT");
  }
  h.total = rt.service<Variables>().value("MTOTFT").asNumber();
  h.paymentCode = rt.service<Variables>().text("MCODPAG");
  if (sale) h.destination = rt.service<Variables>().text("MSCONTO");
  const std::string rit = trimmed(rt.service<Variables>().text("DOCRIT"));
  // A blank DOCRIT counts as "N", and then no B row is asked of the withholding module.
  h.withholding = rit.empty() ? "N" : rit;
  if (h.withholding != "N") h.withholdingRow = withholdingRow(rt);
  Value exists = rt.service<Variables>().value("ESISTE");
  // Only a logical true marks the invoice as stored. A missing or non-logical ESISTE leaves it
  // new, with no head record, counter or record list.
  h.exists = exists.isLogical() && exists.asLogical();
  if (h.exists) {
    h.headRecord = static_cast<uint32_t>(rt.service<Variables>().value("EDIREC").asNumber());
    h.counter = rt.service<Variables>().value("ACCESSNUM");
    h.records = journal::parseRecordList(rt.service<Variables>().text("MSTRREC"));
    // InvoiceRead::load writes MSTRREC with the head record first. Dropping it here leaves records
    // as the rows after the head, which is how InvoicePosting pairs them with the rows to write.
    if (!h.records.empty() && h.records.front() == h.headRecord) h.records.erase(h.records.begin());
    // If mov cannot be opened, storedDescr stays empty. Otherwise it is the description in the
    // head record's row.
    if (dbf::WorkArea* mov = data::openArea(rt, "mov")) {
      data::TableVisit keep(rt, "mov");
      mov->goTo(h.headRecord);
      h.storedDescr = mov->text(MovField::kDescr);
    }
    Value rc = rt.service<Variables>().value("LREVCHARGE"), sp = rt.service<Variables>().value("LSPLITPMT");
    // Each flag is true only when its variable holds a logical true.
    h.hadReverseCharge = rc.isLogical() && rc.asLogical();
    h.hadSplitPayment = sp.isLogical() && sp.asLogical();
  }
  return h;
}

std::vector<VatLine> EditorState::lines(Runtime& rt) {
  std::vector<VatLine> out;
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) return out;
  for (const journal::EditRow& e : journal::readEditRows(*tmov)) {
    // Grid rows whose kind or code is blank are left out, so empty grid lines never become VAT
    // lines.
    if (trimmed(e.kind).empty() || trimmed(e.code).empty()) continue;
    VatLine l;
    l.kind = e.kind;
    l.code = e.code;
    l.sub = e.sub;
    l.protocol = e.protocol;
    l.vatCode = e.vatCode;
    l.vatStatus = e.vatStatus;
    l.taxable = e.amount;
    l.vat = e.vat;
    out.push_back(l);
  }
  return out;
}

ReceivedFile EditorState::receivedFile(Runtime& rt) {
  ReceivedFile f;
  // Without an OFEL object, a default ReceivedFile is returned, with no path, SDI number or date.
  if (!rt.service<Variables>().value("OFEL").isObject()) return f;
  f.path = trimmed(rt.service<Variables>().text("CFELXML"));
  f.sdiNumber = trimmed(rt.service<Variables>().text("MPROTSDI"));
  f.sentDate = rt.service<Variables>().value("MDACCO").asDate();
  return f;
}

}  // namespace kob::invoices
