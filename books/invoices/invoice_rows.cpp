// The journal rows of an invoice.
#include "books/invoices/invoice_rows.h"

#include "books/journal/balance.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::invoices {

using common::PartyKind;
using common::RowLetter;

// A trimmed number of up to 6 characters goes whole into NDOCUM. A longer one keeps its first 20
// characters and is right-aligned in 20 columns, then split 14/6. For example, "FT2024/000123" (13
// characters) gets 7 leading blanks, so NUMFAT is those blanks plus "FT2024/" and NDOCUM is
// "000123".
SupplierNumber SupplierNumber::pack(const std::string& typed) {
  const std::string n = trimmed(typed);
  if (n.empty()) return {"", ""};
  if (n.size() <= 6) return {"", n};
  const std::string right = std::string(20 - std::min<size_t>(20, n.size()), ' ') + n.substr(0, 20);
  return {right.substr(0, 14), right.substr(14, 6)};
}

// Dropping NUMFAT's leading blanks undoes pack's right alignment, so the example above comes back
// as "FT2024/000123".
std::string SupplierNumber::unpack(const std::string& numfat, const std::string& ndocum) {
  const size_t first = numfat.find_first_not_of(' ');
  return (first == std::string::npos ? std::string() : numfat.substr(first)) + ndocum;
}

char vatFlagChar(const std::string& vatCode) { return vatCode.size() >= 3 ? vatCode[2] : ' '; }

// An empty date never generates linked documents.
bool generatesLinkedDocuments(const Date& date) { return !date.empty() && date.year() > 2023; }

InvoiceRowSet InvoiceRows::build(const InvoiceHeader& h, const std::vector<VatLine>& lines,
                                 const std::string& vatAccount, const std::string& nonDeductibleAccount) {
  InvoiceRowSet out;
  const bool sale = h.sale();
  const std::string party = h.partyKind + h.partyCode;
  bool suspended = false;
  // A single code containing 'S' anywhere marks the whole invoice as suspended. Then every VAT row
  // gets VSOSP, and so does the head row, but only for a sale.
  for (const VatLine& l : lines) suspended = suspended || l.vatCode.find('S') != std::string::npos;

  common::JournalRecord head;
  head.letter = RowLetter::Head;
  head.kind = common::partyKindOf(h.partyKind);
  head.code = h.partyCode;
  out.total = Cents::of(h.total).count();
  (sale ? head.debit : head.credit) = Cents::whole(out.total);
  if (sale) head.sub = h.destination;
  head.counterpart = h.paymentCode;
  head.descr = h.descr;
  head.dueDate = h.dueDate;
  if (!sale) {
    head.refDate = h.supplierDate;
    const SupplierNumber n = SupplierNumber::pack(h.supplierNumber);
    head.invoiceNumber = n.numfat;
    head.refNumber = n.ndocum;
  }
  // The "*" also decides whether the header's withholding rows are appended at the end.
  head.vatCode = h.withholding != "N" && !h.withholding.empty() ? "*" : "";
  if (sale && suspended) head.vatStatus = "VSOSP";
  out.rows.push_back(head);

  const bool linked = generatesLinkedDocuments(h.key.date);
  int64_t vatTotal = 0, nonDeductible = 0;
  for (const VatLine& l : lines) {
    common::JournalRecord r;
    r.letter = sale ? RowLetter::SalesVat : RowLetter::PurchaseVat;
    r.kind = common::partyKindOf(l.kind);
    r.code = l.code;
    r.sub = l.sub;
    r.protocol = l.protocol;
    (sale ? r.credit : r.debit) = Cents::of(l.taxable);
    r.vatCode = l.vatCode;
    r.vat = Cents::of(l.vat);
    r.descr = party;
    if (suspended) r.vatStatus = "VSOSP";
    else r.vatStatus = l.vatStatus.rfind("VSOSP", 0) == 0 ? "" : l.vatStatus;
    out.rows.push_back(r);
    vatTotal += Cents::of(l.vat).count();
    // For example, VAT of 22.00 plus 5.00 on a code containing 'I' gives vatTotal 2700 and
    // nonDeductible 500. That makes deductibleVat 2200 and produces two R rows, of 22.00 and 5.00.
    if (l.vatCode.find('I') != std::string::npos) nonDeductible += Cents::of(l.vat).count();
    const char flag = vatFlagChar(l.vatCode);
    // Reverse charge is collected only for purchases and split payment only for sales, in both
    // cases only when linked is set.
    if (linked && !sale && (flag == 'R' || flag == 'E' || flag == 'X')) {
      out.reverseCharge = true;
      out.reverseTaxable += Cents::of(l.taxable).count();
      out.reverseVat += Cents::of(l.vat).count();
      out.reverseLines.push_back(l);
    }
    if (linked && sale && flag == 'Y') {
      out.splitPayment = true;
      out.splitVat += Cents::of(l.vat).count();
    }
  }
  out.deductibleVat = vatTotal - nonDeductible;
  // Each automatic row goes on the same side as the VAT lines and carries the party as
  // description.
  auto vatRow = [&](const std::string& account, int64_t amount) {
    common::JournalRecord r;
    r.letter = RowLetter::Row;
    r.kind = PartyKind::Account;
    r.code = account;
    (sale ? r.credit : r.debit) = Cents::whole(amount);
    r.descr = party;
    out.rows.push_back(r);
  };
  if (out.deductibleVat != 0) vatRow(vatAccount, out.deductibleVat);
  if (nonDeductible != 0) vatRow(nonDeductibleAccount, nonDeductible);
  if (head.vatCode == "*")
    for (const common::JournalRecord& b : h.withholdingRow) out.rows.push_back(b);
  return out;
}

// The first field whose name matches wins. A name not present reads as an empty Value, and
// `letter` then overrides whatever the fields gave.
common::JournalRecord journalRowOf(RowLetter letter, const std::vector<std::pair<std::string, Value>>& fields) {
  common::JournalRecord r = common::journalRecordOf([&fields](const char* name) {
    for (const auto& [field, value] : fields)
      if (field == name) return value;
    return Value();
  });
  r.letter = letter;
  return r;
}

}  // namespace kob::invoices
