// The journal export of the other package made into documents.
#include "books/importers/passcx_journal.h"

#include "books/common/amount_text.h"
#include "books/importers/outside_fields.h"
#include "books/importers/passcx_accounts.h"
#include "platform/core/text.h"

namespace kob::importers::passcx {

namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// Positions from..to of the line.
std::string at(std::string_view line, size_t from, size_t to) { return columns(line, from, to); }

// "5" when the flag is set, then the rate code, right-aligned in 3.
std::string vatCodeOf(std::string_view flag, std::string_view rate) {
  // The flag column only adds a leading "5" when it holds something other than blanks, and the
  // rate is trimmed; for example flag "X" with rate " 22" gives "522", while a blank flag with
  // rate "4" gives "4", padded to "  4" below.
  std::string code = (trimmedView(flag).empty() ? "" : "5") + trimmed(rate);
  // A code of three or more characters is returned whole and never cut; shorter codes are
  // right-aligned with leading spaces, so a blank flag and blank rate give "   ".
  return code.size() >= 3 ? code : std::string(3 - code.size(), ' ') + code;
}

// Positive on the debit side, negative on the credit side.
void bookSigned(JournalRecord& r, Cents amount) {
  // Cents() is zero, so a zero amount lands on the debit side; for example -1500 becomes credit
  // 1500.
  if (amount < Cents()) r.credit = -amount;
  else r.debit = amount;
}

// Used only to word the imbalance refusal in close().
std::string money(Cents c) { return common::italianAmount(c.count()); }

}  // namespace

// Each source line goes through one JournalReader; afterwards the file's blank-line position and
// unread count are copied into the plan, and the lines the source file already rejected are
// refused after the reader's own refusals.
JournalResult readJournal(const SourceFile& file, const JournalLookups& lookups) {
  JournalReader reader(lookups, file.name);
  for (const SourceLine& l : file.lines) reader.read(l);
  JournalResult out = reader.finish();
  out.plan.blankLineAt = file.blankLineAt;
  out.plan.linesLeftUnread = file.linesLeftUnread;
  for (const SourceLine& l : file.refused) out.plan.refuse(l.number, l.text);
  return out;
}

JournalReader::JournalReader(const JournalLookups& lookups, const std::string& file) : look_(lookups) {
  out_.plan.file = file;
}

void JournalReader::read(const SourceLine& l) {
  // An empty line is read as kind ' ' and refused below as an unknown kind.
  const char kind = l.text.empty() ? ' ' : l.text[0];
  if (kind == 'T') return header(l);
  // A "D" line only stores positions 2-25 for the next customer row; it is accepted even outside a
  // document and is never refused.
  if (kind == 'D') {
    description_ = trimmed(at(l.text, 2, 25));
    return;
  }
  if (kind != 'C' && kind != 'I') return refuse(l.number, "tipo di riga sconosciuto \"" + std::string(1, kind) + "\"");
  if (!doc_) return refuse(l.number, "riga fuori da un documento (manca la riga \"T\")");
  // Once a document is broken, its remaining "C" and "I" lines are dropped silently, so only its
  // first problem is reported.
  if (doc_->broken) return;
  if (kind == 'C') account(l);
  else vat(l);
}

JournalResult JournalReader::finish() {
  close();
  return std::move(out_);
}

void JournalReader::refuse(int line, const std::string& why) {
  // Only the first refusal at or after the open document's "T" line breaks the document and names
  // it; later refusals, and those with no open document, are recorded as plain line refusals.
  if (doc_ && !doc_->broken && line >= doc_->line) {
    doc_->broken = true;
    out_.plan.refuse(line, "documento " + label() + " non importato: " + why);
    return;
  }
  out_.plan.refuse(line, why);
}

// Dereferences doc_, so it may only be called while a document is open.
std::string JournalReader::label() const { return documentLabel(doc_->type, doc_->number, doc_->date); }

void JournalReader::header(const SourceLine& l) {
  // Closing first means a "T" line both ends the previous document and starts the next one.
  close();
  doc_.emplace(Doc{});  // a nested type: clang reads it as not default-constructible here
  Doc& d = *doc_;
  d.line = l.number;
  const std::string kind = at(l.text, 10, 10);
  const std::optional<Date> date = compactDate(at(l.text, 2, 9));
  const std::optional<Date> refDate = compactDate(at(l.text, 31, 38));
  // An unreadable date leaves an empty Date so that label() still works; the checks below refuse
  // it once the type is known.
  d.date = date.value_or(Date());
  d.refDate = refDate.value_or(Date());
  d.refNumber = trimmed(at(l.text, 25, 30));
  // Column 10 holds the kind: "A" is a purchase, "V", "C" and "S" are sales (with "S" typed "VS"),
  // and a blank column is a general-journal document.
  if (kind == "A") {
    d.kind = Kind::Purchase, d.type = "A ", d.cls = 'A';
  } else if (kind == "V" || kind == "C" || kind == "S") {
    d.kind = Kind::Sale, d.type = kind == "S" ? "VS" : "V ", d.cls = 'V';
  } else if (trimmed(kind).empty()) {
    d.kind = Kind::General, d.type = "P ", d.cls = 'P';
  } else {
    // An unknown kind refuses the document before any date is checked, and its kind stays General.
    return refuse(l.number, "tipo di documento sconosciuto \"" + kind + "\"");
  }
  if (!date || d.date.empty()) return refuse(l.number, "data di registrazione non valida \"" + at(l.text, 2, 9) + "\"");
  if (d.date.year() != look_.year)
    return refuse(l.number, "data di registrazione " + d.date.format("dd/mm/yyyy") + " fuori dall'anno " +
                                std::to_string(look_.year));
  if (!refDate) return refuse(l.number, "data del documento non valida \"" + at(l.text, 31, 38) + "\"");
  // General documents keep an empty number. An invoice takes positions 71-76, zero-padded to six
  // digits, so "42" becomes "000042".
  if (d.kind == Kind::General) return;
  const std::string number = trimmed(at(l.text, 71, 76));
  if (!digitsOnly(number)) return refuse(l.number, "numero di registrazione non valido \"" + number + "\"");
  d.number = zeroPadded(std::stoll(number), 6);
}

// Every record of the document starts from this copy of its head: date, type, class and number.
JournalRecord JournalReader::base() const {
  JournalRecord r;
  r.date = doc_->date;
  r.type = doc_->type;
  r.cls = doc_->cls;
  r.number = doc_->number;
  return r;
}

std::optional<std::string> JournalReader::partyNumber(const SourceLine& l, PartyKind kind) {
  // Up to five digits are taken from positions 5-9 and padded to six, so "123" becomes "000123",
  // which is the form the party lookup is asked about.
  const std::string number = trimmed(at(l.text, 5, 9));
  if (!digitsOnly(number)) {
    refuse(l.number, "numero di cliente o fornitore non valido \"" + number + "\"");
    return std::nullopt;
  }
  const std::string code = zeroPadded(std::stoll(number), 6);
  if (look_.partyExists(kind, code)) return code;
  refuse(l.number,
         std::string(kind == PartyKind::Customer ? "cliente " : "fornitore ") + code + " non presente in anagrafica");
  return std::nullopt;
}

bool JournalReader::codeOf(const SourceLine& l, Held& out) {
  // accountKind decides, from the line and the two master codes, whether the row names a customer,
  // a supplier or a general account.
  out.kind = accountKind(l.text, kCustomersMaster, kSuppliersMaster);
  if (common::isParty(out.kind)) {
    const std::optional<std::string> code = partyNumber(l, out.kind);
    out.code = code.value_or("");
    return code.has_value();
  }
  const std::string account = at(l.text, 2, 9);
  out.code = chartCode(account);
  // An account that chartCode cannot convert is booked on the suspense account and listed in
  // out_.suspense instead of being refused, so its document still imports.
  if (out.code.empty()) {
    out.code = std::string(kSuspenseCode);
    out_.suspense.push_back({out_.plan.file, l.number,
                             "conto \"" + trimmed(account) + "\" non convertibile: registrato su " +
                                 std::string(kSuspenseCode) + " " + std::string(kSuspenseName)});
    return true;
  }
  // A converted code must also exist in the chart; otherwise the line and its document are
  // refused.
  if (look_.accountExists(out.code)) return true;
  refuse(l.number, "conto " + out.code + " non presente nel piano dei conti");
  return false;
}

// The first row of an invoice: its supplier or customer.
void JournalReader::partyRow(const SourceLine& l, Cents amount) {
  // For a supplier, the credit is the negated amount as read and carries the document's reference
  // date and number. For a customer, the debit is the amount as read and takes the pending "D"
  // description, which is cleared so that it serves only one sale.
  Doc& d = *doc_;
  const PartyKind kind = d.kind == Kind::Purchase ? PartyKind::Supplier : PartyKind::Customer;
  const std::optional<std::string> code = partyNumber(l, kind);
  // partyNumber has already refused the line, which also broke the document.
  if (!code) return;
  JournalRecord r = base();
  r.letter = RowLetter::Head;
  r.kind = kind;
  r.code = *code;
  if (kind == PartyKind::Supplier) {
    r.credit = -amount;
    r.refDate = d.refDate;
    r.refNumber = d.refNumber;
  } else {
    r.debit = amount;
    r.descr = description_;
    description_.clear();
  }
  // The party code is kept so that the VAT rows can be described as "F" or "C" followed by the
  // code.
  d.party = *code;
  d.rows.push_back(r);
}

void JournalReader::account(const SourceLine& l) {
  Doc& d = *doc_;
  const std::optional<Cents> amount = centsDigits(at(l.text, 10, 21));
  if (!amount) return refuse(l.number, "importo non valido \"" + trimmed(at(l.text, 10, 21)) + "\"");
  // In an invoice, the first "C" line always becomes the party row, whatever account it names.
  if (d.kind != Kind::General && d.rows.empty()) return partyRow(l, *amount);
  Held row;
  if (!codeOf(l, row)) return;
  row.amount = *amount;
  // An invoice's later account row is held rather than written, so that the following "I" lines
  // book on it. The previously held row is flushed first and is written with its own amount only
  // if no VAT line used it.
  if (d.kind != Kind::General) {
    flushHeld();
    d.held = row;
    return;
  }
  JournalRecord r = base();
  // In a general document the first row is the head and each later row a plain row, each signed by
  // bookSigned.
  r.letter = d.rows.empty() ? RowLetter::Head : RowLetter::Row;
  r.kind = row.kind;
  r.code = row.code;
  r.refDate = d.refDate;
  r.refNumber = d.refNumber;
  bookSigned(r, row.amount);
  d.rows.push_back(r);
}

void JournalReader::vat(const SourceLine& l) {
  Doc& d = *doc_;
  if (d.kind == Kind::General) return refuse(l.number, "riga IVA in un documento di prima nota");
  if (!d.held) return refuse(l.number, "riga IVA senza il conto a cui si riferisce");
  const std::optional<Cents> taxable = centsDigits(at(l.text, 5, 16));
  if (!taxable) return refuse(l.number, "imponibile non valido \"" + trimmed(at(l.text, 5, 16)) + "\"");
  const std::optional<Cents> tax = centsDigits(at(l.text, 17, 28));
  if (!tax) return refuse(l.number, "IVA non valida \"" + trimmed(at(l.text, 17, 28)) + "\"");
  // The flag is at position 29 and the rate at positions 30-33.
  const std::string code = vatCodeOf(at(l.text, 29, 29), at(l.text, 30, 33));
  if (trimmed(code).empty()) return refuse(l.number, "codice IVA mancante");
  JournalRecord r = base();
  r.kind = PartyKind::Account;
  r.code = d.held->code;
  r.vat = *tax;
  r.vatCode = code;
  // The tax goes into r.vat and not into debit or credit, so the balance check in close() compares
  // only taxable amounts, party rows and plain rows.
  if (d.kind == Kind::Purchase) {
    r.letter = RowLetter::PurchaseVat;
    r.debit = *taxable;
    r.descr = "F" + d.party;
  } else {
    r.letter = RowLetter::SalesVat;
    r.credit = *taxable;
    r.descr = "C" + d.party;
  }
  // Several VAT lines may book on the same held account; marking it used keeps flushHeld from also
  // writing it with its own amount.
  d.held->used = true;
  d.rows.push_back(r);
}

void JournalReader::flushHeld() {
  Doc& d = *doc_;
  // Nothing is written when nothing is held or when a VAT line has already booked on the held row;
  // otherwise that row becomes a plain row signed by its amount.
  if (!d.held || d.held->used) return;
  JournalRecord r = base();
  r.letter = RowLetter::Row;
  r.kind = d.held->kind;
  r.code = d.held->code;
  bookSigned(r, d.held->amount);
  d.rows.push_back(r);
  d.held.reset();
}

void JournalReader::close() {
  if (!doc_) return;
  // A broken document is discarded whole, without flushing its held row.
  if (!doc_->broken) flushHeld();
  Doc& d = *doc_;
  if (d.broken) {
    doc_.reset();
    return;
  }
  Cents debit, credit;
  for (const JournalRecord& r : d.rows) debit += r.debit, credit += r.credit;
  // The checks run in this order: no rows, then imbalance, then duplicate. For example, 12200
  // cents of debit against 12000 of credit refuses the document at its "T" line.
  if (d.rows.empty()) {
    refuse(d.line, "nessuna riga di conto");
  } else if (debit != credit) {
    refuse(d.line, "dare " + money(debit) + " e avere " + money(credit) + " differiscono");
  } else if (d.kind != Kind::General &&
             (look_.documentExists(d.type, d.number, d.date) || !seen_.insert({d.type, d.number, d.date}).second)) {
    ++out_.plan.duplicates;
  } else {
    out_.plan.documents.push_back({out_.plan.file, d.line, label(), d.rows});
  }
  doc_.reset();
}

}  // namespace kob::importers::passcx
