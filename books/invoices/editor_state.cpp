// The invoice being edited, from the editor's variables.
#include "books/invoices/editor_state.h"

#include "books/invoices/invoice_lent.h"
#include "books/invoices/linked_documents.h"
#include "books/journal/journal_area.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"

namespace kob::invoices {
namespace {

using journal::textVariable;
using journal::variable;

// The B row the withholding form gives for the editor's variables.
std::vector<JournalRow> withholdingRow(Runtime& rt) {
  std::optional<Value> fields = callLent(rt, rt.service<InvoiceLent>().withholdingRow);
  if (!fields || !fields->isArray()) return {};
  std::vector<std::pair<std::string, Value>> pairs;
  for (const Value& pair : fields->asArray()->items) {
    if (!pair.isArray() || pair.asArray()->items.size() != 2) continue;
    pairs.emplace_back(pair.asArray()->items[0].textCopy(), pair.asArray()->items[1]);
  }
  return {journalRowOf('B', pairs)};
}

}  // namespace

InvoiceHeader EditorState::header(Runtime& rt) {
  InvoiceHeader h;
  h.key.date = variable(rt, "MDATA").asDate();
  h.key.type = journal::padRight(textVariable(rt, "MTDOC"), 2);
  h.key.number = journal::padRight(textVariable(rt, "MNDOC"), 6);
  const std::string cls = textVariable(rt, "MCLASDOC");
  h.key.cls = cls.empty() ? 'V' : cls[0];
  const bool sale = h.sale();
  h.partyKind = sale ? "C" : "F";
  h.partyCode = journal::padRight(textVariable(rt, "MCODICE"), 6);
  h.descr = textVariable(rt, "MDESCR");
  h.dueDate = variable(rt, "MDSCADE").asDate();
  if (!sale) {
    h.supplierDate = variable(rt, "MDDOCUM").asDate();
    h.supplierNumber = textVariable(rt, "CNUMFAT");
  }
  h.total = variable(rt, "MTOTFT").asNumber();
  h.paymentCode = textVariable(rt, "MCODPAG");
  if (sale) h.destination = textVariable(rt, "MSCONTO");
  const std::string rit = trimmed(textVariable(rt, "DOCRIT"));
  h.withholding = rit.empty() ? "N" : rit;
  if (h.withholding != "N") h.withholdingRow = withholdingRow(rt);
  Value exists = variable(rt, "ESISTE");
  h.exists = exists.isLogical() && exists.asLogical();
  if (h.exists) {
    h.headRecord = static_cast<uint32_t>(variable(rt, "EDIREC").asNumber());
    h.counter = variable(rt, "ACCESSNUM");
    h.records = journal::parseRecordList(textVariable(rt, "MSTRREC"));
    if (!h.records.empty() && h.records.front() == h.headRecord) h.records.erase(h.records.begin());
    if (dbf::WorkArea* mov = journal::openArea(rt, "mov")) {
      journal::AreaVisit keep(rt, "mov");
      mov->goTo(h.headRecord);
      h.storedDescr = journal::textField(*mov, "DESCR");
    }
    Value rc = variable(rt, "LREVCHARGE"), sp = variable(rt, "LSPLITPMT");
    h.hadReverseCharge = rc.isLogical() && rc.asLogical();
    h.hadSplitPayment = sp.isLogical() && sp.asLogical();
  }
  return h;
}

std::vector<VatLine> EditorState::lines(Runtime& rt) {
  std::vector<VatLine> out;
  dbf::WorkArea* tmov = journal::openArea(rt, "tmov");
  if (!tmov) return out;
  for (const journal::EditRow& e : journal::readEditRows(*tmov)) {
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
  if (!variable(rt, "OFEL").isObject()) return f;
  f.path = trimmed(textVariable(rt, "CFELXML"));
  f.sdiNumber = trimmed(textVariable(rt, "MPROTSDI"));
  f.sentDate = variable(rt, "MDACCO").asDate();
  return f;
}

}  // namespace kob::invoices
