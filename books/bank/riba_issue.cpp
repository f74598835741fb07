// The bank-receipt selection, file, presentation entry and withdrawal.
#include "books/bank/riba_issue.h"

#include <algorithm>
#include <map>

#include "books/bank/bank_text.h"
#include "books/bank/riba_records.h"
#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/journal_save.h"
#include "books/journal/numbering.h"
#include "books/warehouse/due_dates.h"
#include "platform/core/text.h"
#include "platform/files/bounded_read.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/util/identifiers.h"

namespace kob::bank {
namespace {

constexpr const char* kMethod = "MP12";
// EMIRIB becomes "T" once the file holds the invoice and "S" when the presentation is posted; a
// withdrawal blanks it.
constexpr const char* kIssued = "S";
constexpr const char* kWritten = "T";
constexpr const char* kPresentation = "Emissione Ri.Ba. del ";
constexpr const char* kReceiptRow = "Ri.Ba. del ";
constexpr int kByRef = 5;  // mov5: cdocum+ndocum+DToS(ddocum)+contip+codice

// The payment's code record is "P" + code padded to 3; it pays by receipt when 4 characters of
// FILLER from position 9 equal kMethod, and a missing record means false.
bool paidByReceipt(Runtime& rt, const std::string& payment) {
  const std::optional<std::string> f = common::codeRecordField(rt, "P" + padRight(payment, 3), "FILLER");
  return f && textPart(*f, 9, 4) == kMethod;
}

// The customer's record in `ana`, standing on it; false when missing.
bool seekCustomer(dbf::WorkArea& ana, const std::string& code) {
  ana.setOrder(1);
  return ana.seek(Value::text("C" + code), false, false) && ana.found();
}

RibaInvoice invoiceOf(dbf::WorkArea& mag) {
  RibaInvoice i;
  i.type = mag.text("CAUS");
  i.number = mag.text("NDOC");
  i.date = mag.date("DATA");
  i.customer = mag.text("CODICE");
  i.amount = Cents::of(mag.number("DARE"));
  i.payment = mag.text("CODPAG");
  i.record = mag.recno();
  return i;
}

std::string folderLess(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Tries at the presentation's number when other workstations take it first.
constexpr int kNumberAttempts = 3;
// The bank-receipt file kept with the presentation entry: records of 120
// characters, far fewer than this bound holds.
constexpr uint64_t kMaxRibaFileBytes = 16u * 1024u * 1024u;

}  // namespace

std::vector<Date> RibaIssue::dueDates(Runtime& rt, const std::string& payment, Date from) {
  std::vector<Date> out;
  for (const Date d : warehouse::dueDates(rt, payment, from))
    if (!d.empty()) out.push_back(d);
  // Empty dates are dropped and with none left the start date is used, so callers can take front()
  // and always get one instalment.
  if (out.empty()) out.push_back(from);
  return out;
}

RibaList RibaIssue::candidates(Runtime& rt, const RibaRange& range, bool issued) {
  RibaList out;
  data::TableVisit mag(rt, "mag");
  data::TableVisit ana(rt, "ana");
  if (!mag || !ana) {
    out.failed = true;
    out.message = "Archivi delle fatture non aperti.";
    return out;
  }
  // The type is padded to 2 and numbers compared as text, so range.from and range.to need NDOC's
  // width and padding.
  const std::string type = padRight(range.type, 2);
  mag->setOrder(journal::Numbering::kByNumber);
  for (mag->seek(Value::text(type + range.from), true, false);
       !mag->eof() && mag->text("CAUS") == type && mag->text("NDOC") <= range.to; mag->skip(1)) {
    const bool isIssued = mag->text("EMIRIB") == kIssued;
    // The issued list takes only "S"; the other takes everything else, "T" included.
    if (issued != isIssued) continue;
    RibaInvoice inv = invoiceOf(*mag);
    // Only new issues need a payment by receipt; a missing customer gives a note and no line.
    if (!issued && !paidByReceipt(rt, inv.payment)) continue;
    if (!seekCustomer(*ana, inv.customer)) {
      out.notes.push_back("Cliente " + inv.customer + " non presente in archivio");
      continue;
    }
    inv.name = ana->text("RAGSOC");
    inv.firstDue = dueDates(rt, inv.payment, inv.date).front();
    out.invoices.push_back(std::move(inv));
  }
  // New issues go by first due date; stable_sort keeps number order among equal dates.
  if (!issued)
    std::stable_sort(out.invoices.begin(), out.invoices.end(),
                     [](const RibaInvoice& a, const RibaInvoice& b) { return a.firstDue < b.firstDue; });
  return out;
}

int RibaIssue::nextSequence(Runtime& rt, Date today) {
  data::TableVisit mov(rt, "mov");
  // Starts at 1 and adds each head posted today with today's presentation text, so two earlier
  // presentations give 3.
  int n = 1;
  if (!mov) return n;
  const std::string text = kPresentation + today.format("dd/mm/yyyy");
  mov->setOrder(journal::Numbering::kByDate);
  for (mov->seek(Value::text(today.dtos()), true, false); !mov->eof(); mov->skip(1)) {
    const common::JournalRecord r = common::journalRecordOf(*mov);
    // Under the date order the first row of a later day ends the walk.
    if (r.date != today) break;
    if (r.letter == common::RowLetter::Head && trimRight(r.descr) == text) ++n;
  }
  return n;
}

namespace {

Creditor creditorOf(Runtime& rt, const RibaIssueRequest& req) {
  Creditor c;
  c.sia = req.sia;
  c.iban = req.iban;
  c.name1 = common::codeRecordField(rt, "A000", "DESCR").value_or("");
  c.name2 = common::codeRecordField(rt, "A000", "FILLER").value_or("");
  const std::string vat(trimRight(common::codeRecordField(rt, "A002", "DESCR").value_or("")));
  // The VAT number comes from DESCR of "A002", or from its FILLER when DESCR is blank.
  c.vat = vat.empty() ? common::codeRecordField(rt, "A002", "FILLER").value_or("") : vat;
  return c;
}

Disposition dispositionOf(dbf::WorkArea& ana, const RibaInvoice& inv) {
  Disposition d;
  d.invoiceNumber = inv.number;
  d.invoiceDate = inv.date;
  d.name = ana.text("RAGSOC");
  d.name2 = ana.text("ULTRAG");
  const std::string vat(trimRight(ana.text("PARIVA")));
  d.vatOrFiscal = vat.empty() ? ana.text("CODFIS") : vat;
  d.address = ana.text("INDIRI");
  d.postcode = ana.text("CAP");
  d.town = ana.text("CITTA");
  d.province = ana.text("PROV");
  d.iban = trimmed(ana.text("IBAN"));
  return d;
}

}  // namespace

common::Outcome RibaIssue::creditorIban(Runtime& rt, const std::string& iban) {
  // Trimmed and upper-cased first; it must be a valid Italian IBAN and equal the first 27
  // characters of DESCR of a "N" record of `tabe`.
  const std::string typed = upperAscii(trimmed(iban));
  if (typed.empty()) return common::Outcome::refused("Indicare il codice IBAN del conto aziendale (F2 = elenco conti).");
  if (!util::isValidItalianIban(typed))
    return common::Outcome::refused("Codice IBAN non valido: " + typed +
                                    "\nUn IBAN italiano ha 27 caratteri e cifre di controllo esatte.");
  data::TableVisit tabe(rt, "tabe");
  if (!tabe) return common::Outcome::refused("Archivio dei conti bancari aziendali non aperto.");
  tabe->setOrder(1);
  for (tabe->seek(Value::text("N"), true, false); !tabe->eof() && tabe->text("TIPO") == "N"; tabe->skip(1))
    if (upperAscii(trimmed(textPart(tabe->text("DESCR"), 0, 27))) == typed) return common::Outcome::done();
  return common::Outcome::refused("Il codice IBAN " + typed +
                                  "\nnon \xE8 di un conto bancario aziendale (F2 = elenco conti).");
}

RibaFileResult RibaIssue::writeFile(Runtime& rt, const RibaIssueRequest& req, const std::vector<RibaInvoice>& chosen,
                                    const common::Confirm& overwrite) {
  RibaFileResult out;
  if (common::Outcome creditor = creditorIban(rt, req.iban); !creditor.ok()) {
    // Only the Outcome part of `out` takes the refusal; its lists stay empty.
    static_cast<common::Outcome&>(out) = creditor;
    return out;
  }
  files::FileSystem& fs = rt.service<files::FileSystem>();
  // Overwriting is asked only when the file exists; a refusal writes nothing.
  if (fs.exists(req.file) && !overwrite("Il file " + req.file + " esiste gi\xE0.\nSovrascriverlo?")) {
    out.failed = true;
    out.message = "File non scritto: esiste gi\xE0.";
    return out;
  }
  data::TableVisit ana(rt, "ana");
  data::TableVisit mag(rt, "mag");
  if (!ana || !mag) return {common::Outcome::refused("Archivi delle fatture non aperti."), 0, {}, {}, {}};
  // Characters 5 to 9 of the IBAN as given, the bank's ABI code in the Italian layout.
  const std::string abi = textPart(req.iban, 5, 5);
  RibaRecords file(creditorOf(rt, req), req.today, supportName(req.sia, abi, req.today, nextSequence(rt, req.today)));
  // The "T" marks are gathered here and written only after the file is on disk.
  data::Document states;
  for (const RibaInvoice& inv : chosen) {
    if (!seekCustomer(*ana, inv.customer)) {
      out.skipped.push_back("Cliente " + inv.customer + " non presente in archivio");
      continue;
    }
    Disposition d = dispositionOf(*ana, inv);
    if (!util::isValidItalianIban(d.iban)) {
      out.skipped.push_back("Impossibile emettere RiBa per cliente senza codice IBAN:\n" + std::string(trimRight(d.name)));
      continue;
    }
    const std::vector<Date> due = dueDates(rt, inv.payment, inv.date);
    // The invoice amount is split over its due dates, one disposition per instalment, numbered
    // from 1.
    const std::vector<Cents> parts = instalments(inv.amount, static_cast<int>(due.size()));
    d.instalments = static_cast<int>(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
      d.instalment = static_cast<int>(k + 1);
      d.due = due[k];
      d.amount = parts[k];
      file.add(d);
    }
    // The total and written list take the whole invoice amount; the posting uses both.
    out.total += inv.amount;
    out.written.push_back(inv);
    states.replace(mag->alias(), inv.record, {{"EMIRIB", Value::text(kWritten)}});
  }
  out.dispositions = file.dispositions();
  if (out.dispositions == 0) {
    std::error_code ec;
    // With nothing to write, a file already at that path, even one the user agreed to overwrite,
    // is removed.
    if (fs.exists(req.file)) (void)fs.eraseIfPresent(req.file, ec);
    out.failed = true;
    out.message = "Nessuna fattura selezionata per emissione RiBa";
    return out;
  }
  std::error_code ec;
  if (!fs.writeAll(req.file, file.finish(out.total), ec)) {
    out.failed = true;
    out.message = "Impossibile scrivere il file " + req.file + ": " + ec.message();
    return out;
  }
  // When the marks cannot be saved the file is erased again, so no file stands for unmarked
  // invoices.
  const common::Outcome marked = common::Outcome::of(data::DocumentWriter(rt).write(states));
  if (!marked.ok()) {
    (void)fs.eraseIfPresent(req.file, ec);
    static_cast<common::Outcome&>(out) = marked;
    out.message = "Stato delle fatture non aggiornato, file rimosso: " + marked.message;
  }
  return out;
}

namespace {

// The presentation document of the written file under `number`: the
// receipts' account against each invoice's customer.
std::vector<common::JournalRecord> presentationRows(Runtime& rt, const RibaIssueRequest& req, const RibaFileResult& file,
                                                    const std::string& account, const std::string& number) {
  const std::string day = req.today.format("dd/mm/yyyy");
  common::JournalRecord head;
  head.date = req.today;
  head.type = "P ";
  head.cls = 'P';
  head.number = number;
  head.letter = common::RowLetter::Head;
  head.kind = common::PartyKind::Account;
  head.code = account;
  // The head debits the receipts' account with the whole total and each row credits one customer
  // with its invoice amount, so the document balances.
  head.debit = file.total;
  head.descr = kPresentation + day;
  head.user = journal::JournalSave::user(rt);
  std::vector<common::JournalRecord> rows = {head};
  for (const RibaInvoice& inv : file.written) {
    common::JournalRecord r = head;
    r.letter = common::RowLetter::Row;
    r.kind = common::PartyKind::Customer;
    r.code = inv.customer;
    r.debit = Cents();
    r.credit = inv.amount;
    // seekReceiptRow finds the row again by this kReceiptRow prefix and by the invoice refs below.
    r.descr = kReceiptRow + day + " - Rif. " + inv.type + inv.number;
    r.refDate = inv.date;
    r.refType = inv.type;
    r.refNumber = inv.number;
    rows.push_back(std::move(r));
  }
  return rows;
}

// The presentation posted under the next number of "P ": the document, the
// invoices issued and the file attached to the document, in one write.
common::Outcome postPresentation(Runtime& rt, const RibaIssueRequest& req, const RibaFileResult& file,
                                 const std::string& account, const std::string& contents, std::string& number) {
  // The number is taken here and handed back so book can tell whether another workstation took it.
  number = journal::Numbering::next(rt, "P ", req.today);
  journal::Posting posting;
  posting.documents.emplace_back();
  posting.documents.back().added = presentationRows(rt, req, file, account, number);
  for (const RibaInvoice& inv : file.written) posting.others.replace("mag", inv.record, {{"EMIRIB", Value::text(kIssued)}});
  // Keyed by TIPO "P", SUBCODE "P " and the number, which withdrawal seeks as "PP " + number.
  posting.others.append("all", {{"TIPO", Value::text("P")},
                                {"SUBCODE", Value::text("P ")},
                                {"CODICE", Value::text(number)},
                                {"TIPOFILE", Value::text("txt")},
                                {"DESCR", Value::text(folderLess(req.file))},
                                {"ITEM", Value::text(contents)}});
  // Document, "S" marks and attachment go in one posting.
  return journal::JournalGateway::post(rt, posting);
}

}  // namespace

common::Outcome RibaIssue::book(Runtime& rt, const RibaIssueRequest& req, const RibaFileResult& file) {
  // Without the automatic account nothing is read or posted.
  const std::string account = journal::DocumentTypes::autoAccount(rt, "033", false);
  if (trimmed(account).empty())
    return common::Outcome::refused("Emissione RiBa impossibile:\nmanca il conto automatico effetti attivi");
  // The file just written is read back within kMaxRibaFileBytes to be attached.
  const files::BoundedRead read = files::readBounded(rt.service<files::FileSystem>(), req.file, kMaxRibaFileBytes);
  if (!read.ok()) return common::Outcome::refused(read.reason);
  const std::optional<std::string>& contents = read.bytes;
  // The number is checked under the journal's locks; when another
  // workstation took it meanwhile, the next one is tried.
  common::Outcome out;
  for (int attempt = 1; attempt <= kNumberAttempts; ++attempt) {
    std::string number;
    out = postPresentation(rt, req, file, account, *contents, number);
    // Another try follows only when the post failed and the next number has moved past the one
    // tried: number 12 fails, next is now 13, so 13 is tried, three tries at most.
    if (out.ok() || journal::Numbering::next(rt, "P ", req.today) == number) break;
  }
  // The final failure's message ends with the note that the document was not saved.
  if (!out.ok()) out.endWith("Documento non memorizzato.");
  return out;
}

namespace {

// A presentation document losing receipt rows: its head as read, with the
// change counter, and the rows going.
struct HeadCut {
  // Zero marks rows whose head was not found.
  uint32_t record = 0;
  common::JournalRecord head;
  Value counter;
  // The sum of the credits of the rows going.
  Cents cut;
  std::vector<uint32_t> rows;
};

// The presentation row of an invoice: a row of a plain document that
// refers to the invoice with its customer and carries the receipt's text.
bool seekReceiptRow(dbf::WorkArea& mov, const RibaInvoice& inv) {
  mov.setOrder(kByRef);
  // Matches order kByRef: invoice type, number, yyyymmdd date, "C" and customer.
  const std::string key = inv.type + inv.number + inv.date.dtos() + "C" + inv.customer;
  for (mov.seek(Value::text(key), true, false); !mov.eof(); mov.skip(1)) {
    const common::JournalRecord r = common::journalRecordOf(mov);
    // The order keeps matching rows together, so the first differing row ends the search.
    if (r.refType + r.refNumber + r.refDate.dtos() + "C" + r.code != key) return false;
    // Only a row of a "P " document whose text begins with kReceiptRow qualifies; rfind at 0 tests
    // the prefix.
    if (r.type == "P " && r.letter == common::RowLetter::Row && r.descr.rfind(kReceiptRow, 0) == 0) return true;
  }
  return false;
}

// The head row of the document of `row`, standing on it.
bool seekHead(dbf::WorkArea& mov, const common::JournalRecord& row) {
  mov.setOrder(journal::Numbering::kByNumber);
  return mov.seek(Value::text(row.type + row.number + row.date.dtos()), false, false) && mov.found();
}

// The document of one presentation after the withdrawal: its receipt rows
// removed, its head reduced or, once nothing is left, removed with the
// attachment.
journal::PostedDocument withdrawal(const HeadCut& h, dbf::WorkArea& all, data::Document& others) {
  journal::PostedDocument d;
  d.removed = h.rows;
  // Rows without a found head are removed and nothing else changes.
  if (h.record == 0) return d;
  d.head = std::make_pair(h.record, h.counter);
  // A partial withdrawal lowers the head's debit: 1,000.00 less 300.00 withdrawn leaves 700.00;
  // once the cut reaches the debit the head and its attachment go.
  if (h.cut < h.head.debit) {
    common::JournalRecord reduced = h.head;
    reduced.debit = h.head.debit - h.cut;
    d.rewritten.emplace_back(h.record, reduced);
    return d;
  }
  d.removed.push_back(h.record);
  all.setOrder(1);
  if (all.seek(Value::text("PP " + h.head.number), false, false) && all.found()) others.erase("all", all.recno());
  return d;
}

}  // namespace

common::Outcome RibaIssue::withdraw(Runtime& rt, const std::vector<RibaInvoice>& chosen) {
  data::TableVisit mov(rt, "mov");
  data::TableVisit all(rt, "all");
  if (!mov || !all) return common::Outcome::refused("Archivi della prima nota non aperti.");
  journal::Posting posting;
  std::map<uint32_t, HeadCut> heads;  // by head record; 0 for rows whose head is missing
  for (const RibaInvoice& inv : chosen) {
    // Every chosen invoice loses its mark, even when no receipt row is found.
    posting.others.replace("mag", inv.record, {{"EMIRIB", Value::text("")}});
    if (!seekReceiptRow(*mov, inv)) continue;
    const common::JournalRecord row = common::journalRecordOf(*mov);
    // The row's record is taken before seekHead moves `mov`.
    const uint32_t rowRecord = mov->recno();
    const bool headFound = seekHead(*mov, row);
    // Rows are grouped by head record, so invoices of one presentation reduce one head once.
    HeadCut& h = heads[headFound ? mov->recno() : 0];
    if (headFound && h.record == 0) {
      h.record = mov->recno();
      h.head = common::journalRecordOf(*mov);
      h.counter = mov->value(common::MovField::kCounter);
    }
    h.rows.push_back(rowRecord);
    h.cut += row.credit;
  }
  // One document change per head, all sent in a single posting.
  for (const auto& [record, h] : heads) posting.documents.push_back(withdrawal(h, *all, posting.others));
  return journal::JournalGateway::post(rt, posting);
}

}  // namespace kob::bank
