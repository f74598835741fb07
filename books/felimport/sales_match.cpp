// The check that a package file is the invoice of a register record.
#include "books/felimport/sales_match.h"

#include <optional>
#include <vector>

#include "books/common/journal_row.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/signed_envelope.h"
#include "books/felimport/customer_import.h"
#include "books/felimport/invoice_facts.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::felimport {
namespace {

// An empty date gives blanks and slashes of the same ten-character width as "dd/mm/yyyy", so the
// entry text keeps its layout when there is no date.
std::string dayText(Date d) { return d.empty() ? "  /  /    " : d.format("dd/mm/yyyy"); }

// What is compared of an invoice.
struct Facts {
  std::string number;
  Date date;
  std::string customer;  // the journal's customer code, or the buyer's identifier
};

// The journal's head row of the document, when the journal holds it.
std::optional<common::JournalRecord> journalHead(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return std::nullopt;
  mov->setOrder(journal::Numbering::kByNumber);
  // The key is the type and number joined exactly as the register stores them, untrimmed; landing
  // at end of table means no head row.
  if (!mov->seek(Value::text(type + number), true, false) || mov->eof()) return std::nullopt;
  common::JournalRecord head = common::journalRecordOf(*mov);
  // The seek can stop on a neighbouring key, so the row is taken only when its own type and number
  // join to the same text as the key asked for.
  if (head.type + head.number != type + number) return std::nullopt;
  return head;
}

// The VAT number wins whenever it is present. Only the fiscal code is upper-cased, so two VAT
// numbers that differ only in case count as different buyers.
std::string buyerOf(const InvoiceFacts& f) {
  const std::string vat = trimmed(f.buyerVat());
  return vat.empty() ? upperAscii(trimmed(f.buyerFiscalCode())) : vat;
}

// The invoice of the file the record stores, when it holds one readable
// invoice.
std::optional<Facts> storedFacts(dbf::WorkArea& fel) {
  std::optional<std::string> stored = einvoice::FelRegister::storedFile(fel);
  if (!stored) return std::nullopt;
  // A signed envelope is unwrapped first. When no invoice can be taken out of it, `stored` becomes
  // empty and the check below returns nothing.
  if (einvoice::SignedEnvelope::isSigned(*stored)) stored = einvoice::SignedEnvelope::invoiceXml(*stored);
  einvoice::XmlDocument doc;
  std::string problem;
  if (!stored || !doc.parse(*stored, problem)) return std::nullopt;
  const InvoiceFacts f(doc);
  const std::vector<xml::Node> bodies = f.bodies();
  // A stored file with no bodies or with several cannot stand for one journal document.
  if (bodies.size() != 1) return std::nullopt;
  return Facts{trimmed(f.number(bodies.front())), f.date(bodies.front()), buyerOf(f)};
}

// No bounds check: callers keep i below s.size().
bool digitAt(const std::string& s, size_t i) { return s[i] >= '0' && s[i] <= '9'; }

// "numero", "numero, data", "numero, data, cliente".
std::string listed(const std::vector<std::string>& items) {
  // Joins with ", " and no trailing separator; an empty list gives "".
  std::string out;
  for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
  return out;
}

}  // namespace

// Example: "FT-45/2026" against "000045" reduces the wanted number to "45"; the groups "45" and
// "2026" are tried in order, and "45" matches. An empty journal number, or one with any non-digit,
// never fits.
bool SalesMatch::numberFits(const std::string& invoiceNumber, const std::string& journalNumber) {
  const std::string wanted = trimmed(journalNumber);
  if (wanted.empty() || !digitsOnly(wanted)) return false;
  const size_t first = wanted.find_first_not_of('0');
  // An all-zero journal number reduces to "0", so it matches a group such as "00" that reduces the
  // same way.
  const std::string value = first == std::string::npos ? "0" : wanted.substr(first);
  for (size_t i = 0; i < invoiceNumber.size();) {
    if (!digitAt(invoiceNumber, i)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < invoiceNumber.size() && digitAt(invoiceNumber, end)) ++end;
    std::string group = invoiceNumber.substr(i, end - i);
    const size_t lead = group.find_first_not_of('0');
    // Leading zeros are stripped on both sides, so "0045" in the invoice equals "000045" in the
    // journal.
    group = lead == std::string::npos ? "0" : group.substr(lead);
    if (group == value) return true;
    i = end;
  }
  return false;
}

SalesMatchResult SalesMatch::compare(Runtime& rt, dbf::WorkArea& fel, const einvoice::XmlDocument& doc) {
  SalesMatchResult r;
  // The raw field texts are used for the journal lookup. Only the words shown to the user use the
  // trimmed forms.
  const std::string type = fel.text("CAUS"), number = fel.text("NDOC");
  r.entry = trimmed(type) + " " + trimmed(number);
  const InvoiceFacts facts(doc);
  const std::vector<xml::Node> bodies = facts.bodies();
  // Leaves `same` false with a reason, before any lookup is done.
  if (bodies.size() != 1) {
    r.reason = "il file non contiene una sola fattura";
    return r;
  }
  const std::string fileNumber = trimmed(facts.number(bodies.front()));
  const Date fileDate = facts.date(bodies.front());
  std::vector<std::string> differs;
  // The journal is tried first. The stored file is read only when the journal has no head row, and
  // the record is refused only when neither exists.
  if (const std::optional<common::JournalRecord> head = journalHead(rt, type, number)) {
    r.entry += " del " + dayText(head->date);
    // The number is checked loosely against the digit groups, because the journal keeps only a
    // zero-padded number.
    if (!numberFits(fileNumber, head->number)) differs.push_back("numero");
    if (head->date != fileDate) differs.push_back("data");
    const std::optional<std::string> customer = CustomerImport(rt, doc).find();
    // The head must be a customer row, and the code that the customer import finds for the file
    // must equal its code after trimming. Finding no customer counts as a difference.
    if (head->kind != common::PartyKind::Customer || !customer || trimmed(*customer) != trimmed(head->code))
      differs.push_back("cliente");
  } else if (const std::optional<Facts> stored = storedFacts(fel)) {
    r.entry += " del " + dayText(stored->date);
    // Here both numbers come from invoice files, so they are compared as exact trimmed texts.
    if (stored->number != fileNumber) differs.push_back("numero");
    if (stored->date != fileDate) differs.push_back("data");
    // An empty stored buyer never matches, even when the file's buyer is empty too.
    if (stored->customer.empty() || stored->customer != buyerOf(facts)) differs.push_back("cliente");
  } else {
    r.reason = "il documento " + r.entry + " non \xE8 in prima nota e il registro non ne conserva il file: "
               "impossibile verificare che sia la stessa fattura";
    return r;
  }
  // Every difference is listed in the fixed order numero, data, cliente, e.g. "diversi: numero,
  // data".
  if (!differs.empty()) {
    r.reason = "nome di " + r.entry + " nel registro; diversi: " + listed(differs);
    return r;
  }
  // Reached only when the record was found and nothing differs.
  r.same = true;
  return r;
}

}  // namespace kob::felimport
