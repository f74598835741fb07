// Importing and booking the rows of a bank statement.
#include "books/bank/statement_import.h"

#include <algorithm>

#include "books/bank/bank_text.h"
#include "books/bank/statement_rows.h"
#include "books/bank/xlsx_workbook.h"
#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/journal_save.h"
#include "books/journal/numbering.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::bank {
namespace {

// Stored after the four checksum bytes, so the CHECKSUM field holds five characters;
// importedElsewhere compares only its first four.
constexpr char kChecksumEnd = '\x01';
constexpr int kByDateRow = 1;       // ecr1: codecd+DToS(data)+riga
constexpr int kByChecksum = 3;      // ecr3: DToS(data)+checksum

// Whether the last stored row of that date and checksum belongs to another
// statement.
bool importedElsewhere(dbf::WorkArea& ecr, const std::string& protocol, Date date, const std::string& sum) {
  // Order 3 groups rows by date and then checksum, so every earlier row with this date and
  // checksum follows the seek contiguously.
  ecr.setOrder(kByChecksum);
  const std::string key = date.dtos() + sum;
  std::string owner;
  // The soft seek lands on the first key at or after date+sum. The loop stops at the first record
  // whose date or checksum prefix differs, leaving `owner` as the statement of the last matching
  // record.
  for (ecr.seek(Value::text(key), true, false); !ecr.eof(); ecr.skip(1)) {
    if (ecr.date("DATA") != date || ecr.text("CHECKSUM").substr(0, 4) != sum) break;
    owner = ecr.text("CODECD");
  }
  // No match means the row is new. A match whose last owner is this same protocol also returns
  // false, so this test does not skip that row.
  return !owner.empty() && owner != protocol;
}

data::FieldValues rowFields(const std::string& protocol, const StatementLine& l, const std::string& sum) {
  // CAUBAN and DESCR both take the line's `describe` cell and LONGDESCR takes its `causal` cell.
  // RIGA is the line number zero-padded to six digits, e.g. 12 gives "000012".
  return {{"CODECD", Value::text(protocol)},
          {"RIGA", Value::text(zeroPadded(l.row, 6))},
          {"CHECKSUM", Value::text(sum + kChecksumEnd)},
          {"DATA", Value::date(l.date)},
          {"CAUBAN", Value::text(l.describe)},
          {"LONGDESCR", Value::text(l.causal)},
          {"DARE", Value::number(l.storedDebit().amount(), 16, 2)},
          {"AVERE", Value::number(l.storedCredit().amount(), 16, 2)},
          {"DESCR", Value::text(l.describe)}};
}

// The count keeps its default of -1, which importedText and callers read as a file that could not
// be read.
StatementImport failed(std::string why) {
  StatementImport r;
  r.failed = true;
  r.message = std::move(why);
  return r;
}

}  // namespace

BankAccount bankAccount(Runtime& rt, const std::string& code) {
  BankAccount b;
  // The "N" prefix selects the code-table kind of company bank accounts. With no record, the
  // returned account has all fields empty, and book then refuses for the empty type.
  std::optional<std::vector<std::string>> f = common::codeRecordFields(rt, "N" + code, {"DESCR", "FILLER"});
  if (!f) return b;
  b.iban = trimmed((*f)[0]);
  // FILLER is cut by offset and length: characters 0-1 are the document type and 2-7 the bank's
  // chart account.
  b.type = textPart((*f)[1], 0, 2);
  b.account = textPart((*f)[1], 2, 6);
  return b;
}

StatementImport StatementImporter::run(Runtime& rt, const std::string& protocol, std::string_view bytes, Cents opening) {
  data::TableVisit ecd(rt, "ecd");
  data::TableVisit ecr(rt, "ecr");
  if (!ecd || !ecr) return failed("Archivi degli estratti conto non aperti.");
  ecd->setOrder(1);
  // A missing statement is a failure here, while prepare treats it as nothing to do.
  if (!ecd->seek(Value::text(protocol), false, false) || !ecd->found())
    return failed("Estratto conto " + protocol + " inesistente.");
  const BankAccount bank = bankAccount(rt, ecd->text("CODCC"));
  const std::string numcc = upperAscii(trimmed(ecd->text("NUMCC")));
  const StatementColumns columns = columnsOf(ecd->text("COLONNE"));
  const int startRow = static_cast<int>(ecd->number("STARTRIGA"));
  const Workbook wb = XlsxWorkbook::read(bytes);
  if (!wb.ok) return failed("Errore\n" + wb.problem);
  auto account = wb.byReference.find(numcc);
  if (account == wb.byReference.end()) return failed("Il file non contiene la cella indicata relativa al n. c/c");
  // Only the last six characters of the cell found under the `ecd` reference NUMCC are compared,
  // e.g. "IT00 123456" gives "123456". That cell must match the six IBAN characters that textPart
  // takes from offset 21.
  const std::string inFile = account->second.size() >= 6 ? account->second.substr(account->second.size() - 6)
                                                         : account->second;
  if (inFile != textPart(bank.iban, 21, 6))
    return failed("Estratto conto incompatibile con l'IBAN indicato.\n\nN. del c/c contenuto nel file: " + inFile);
  StatementRows rows = statementRows(wb, columns, startRow);
  // A single bad row in the sheet refuses the whole file, so none of the rows read before it are
  // written.
  if (!rows.problem.empty()) return failed(rows.problem);
  const int year = journal::DocumentTypes::currentYear(rt);
  data::Document doc;
  StatementImport out;
  out.count = 0;
  out.balance = opening;
  for (const StatementLine& l : rows.lines) {
    // Rows dated outside the current year are dropped silently and count neither in `count` nor in
    // the balance.
    if (l.date.year() != year) continue;
    const std::string sum = rowChecksum(l);
    if (importedElsewhere(*ecr, protocol, l.date, sum)) continue;
    doc.append(ecr->alias(), rowFields(protocol, l, sum));
    // The balance moves by debit minus credit, e.g. opening 1000.00, a row with debit 200.00 and
    // credit 0 gives 1200.00.
    out.balance += l.storedDebit() - l.storedCredit();
    ++out.count;
  }
  // Nothing new to store: count 0 and the balance equal to `opening`, with no write.
  if (doc.empty()) return out;
  common::Outcome written = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (!written.ok()) {
    // Only the Outcome base is overwritten, so the failure message travels with the result. The
    // count is reset to -1 even though rows were read.
    static_cast<common::Outcome&>(out) = written;
    out.count = -1;
  }
  return out;
}

std::string StatementImporter::importedText(Runtime& rt, const StatementImport& r) {
  return "Sono state importate " + std::to_string(r.count) + " righe di estratto conto.\n\n\nSaldo finale: \x80 " +
         trimmed(stdlib::transformText(rt, Value::number(r.balance.amount(), 16, 2), Picture::parse("@ZE 99,999,999,999.99"))) + "\n";
}

common::Outcome StatementImporter::prepare(Runtime& rt, const std::string& protocol) {
  data::TableVisit ecd(rt, "ecd");
  data::TableVisit ecr(rt, "ecr");
  data::TableVisit ecc(rt, "ecc");
  if (!ecd || !ecr || !ecc) return common::Outcome::refused("Archivi degli estratti conto non aperti.");
  ecd->setOrder(1);
  // Unlike run and book, an unknown protocol is not an error here, so the grid still opens with
  // nothing prepared.
  if (!ecd->seek(Value::text(protocol), false, false) || !ecd->found()) return common::Outcome::done();
  const std::string abi = bankAccount(rt, ecd->text("CODCC")).abi();
  data::Document doc;
  std::vector<std::string> added;
  ecr->setOrder(kByDateRow);
  ecc->setOrder(1);
  for (ecr->seek(Value::text(protocol), true, false); !ecr->eof() && ecr->text("CODECD") == protocol; ecr->skip(1)) {
    // Rows with both CAUS and NDOC set are already booked and take no part; the grid's copy skips
    // the same rows.
    if (!trimmed(ecr->text("CAUS")).empty() && !trimmed(ecr->text("NDOC")).empty()) continue;
    const std::string causal = ecr->text("CAUBAN");
    // The `ecc` key is the bank's ABI followed by the row's bank causal, so the same causal text
    // learns separately for each bank.
    const bool known = ecc->seek(Value::text(abi + causal), false, false) && ecc->found();
    // New `ecc` records are only written at the end. `added` prevents a second append for a causal
    // met again in later rows, which the seek could not yet find.
    if (!known && std::find(added.begin(), added.end(), causal) == added.end()) {
      doc.append(ecc->alias(), {{"ABI", Value::text(abi)}, {"CAUBAN", Value::text(causal)}});
      added.push_back(causal);
    }
    const std::string learned = known ? trimmed(ecc->text("CONTO")) : std::string();
    // An account already typed on the row wins over the causal's learned account; the learned one
    // is always applied with kind "G".
    if (!learned.empty() && trimmed(ecr->text("CODICE")).empty())
      doc.replace(ecr->alias(), ecr->recno(), {{"CONTIP", Value::text("G")}, {"CODICE", Value::text(learned)}});
  }
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

namespace {

common::JournalRecord rowRecord(dbf::WorkArea& ecr, const std::string& type, const std::string& number) {
  common::JournalRecord r;
  r.date = ecr.date("DATA");
  r.type = type;
  // Each journal record of a statement row is of class 'P'.
  r.cls = 'P';
  r.number = number;
  r.descr = ecr.text("DESCR");
  return r;
}

// The document of the statement row: the bank against the row's account.
std::vector<common::JournalRecord> rowDocument(dbf::WorkArea& ecr, const BankAccount& bank, const std::string& number,
                                               const std::string& user) {
  common::JournalRecord head = rowRecord(ecr, bank.type, number);
  head.letter = common::RowLetter::Head;
  head.kind = common::PartyKind::Account;
  head.code = bank.account;
  // The bank side is the mirror of the statement: the bank's credit column (AVERE) debits the bank
  // account. For example, DARE 150.00 and AVERE 0 give head credit 150.00 and row debit 150.00.
  head.debit = Cents::of(ecr.number("AVERE"));
  head.credit = Cents::of(ecr.number("DARE"));
  head.user = user;
  common::JournalRecord row = rowRecord(ecr, bank.type, number);
  row.letter = common::RowLetter::Row;
  row.kind = common::partyKindOf(ecr.text("CONTIP"));
  row.code = ecr.text("CODICE");
  row.debit = head.credit;
  row.credit = head.debit;
  row.refDate = ecr.date("DDOCUM");
  row.refType = ecr.text("CDOCUM");
  row.refNumber = ecr.text("NDOCUM");
  row.user = user;
  return {head, row};
}

// Under the locks: the statement row has made no document meanwhile.
std::string stillWaiting(Runtime& rt, uint32_t rec) {
  data::TableVisit ecr(rt, "ecr");
  // The row still counts as waiting only if the record can be reached, is not deleted and its NDOC
  // is still blank. Any other state becomes the refusal text that stops the posting.
  if (ecr && ecr->goTo(rec) && !ecr->deleted() && trimmed(ecr->text("NDOC")).empty()) return {};
  return "La riga dell'estratto conto \xE8 gi\xE0 stata registrata da un altro utente.";
}

// One row's document, its mark and what its causal learns, posted whole.
// The document's number is taken under the journal's locks; the row's mark
// carries the number taken.
common::Outcome bookRow(Runtime& rt, dbf::WorkArea& ecr, const BankAccount& bank, const std::string& user) {
  journal::Posting posting;
  posting.documents.emplace_back();
  // The reference is taken after the only emplace_back, so no later growth of `documents` can
  // invalidate it.
  journal::PostedDocument& document = posting.documents.front();
  document.takeNumber = true;
  // The number as it stands now names the document in a refusal; the one
  // written is taken under the locks.
  document.added = rowDocument(ecr, bank, journal::Numbering::next(rt, bank.type, ecr.date("DATA")), user);
  const uint32_t rec = ecr.recno();
  // The lambda reads `document.number` when it is run, not when it is built, so the mark gets
  // whatever number the posting holds at that moment rather than the one taken above.
  posting.others.update(ecr.alias(), rec, [&document, type = bank.type](dbf::WorkArea&) -> data::FieldValues {
    return {{"CAUS", Value::text(type)}, {"NDOC", Value::text(document.number)}};
  });
  const common::JournalRecord& row = document.added.back();
  // Only rows posted to a chart account teach their causal, and only when the causal's CONTO is
  // still empty, so a learned account is never overwritten.
  if (row.kind == common::PartyKind::Account) {
    data::TableVisit ecc(rt, "ecc");
    ecc->setOrder(1);
    if (ecc->seek(Value::text(bank.abi() + ecr.text("CAUBAN")), false, false) && ecc->found() &&
        trimmed(ecc->text("CONTO")).empty())
      posting.others.replace(ecc->alias(), ecc->recno(), {{"CONTO", Value::text(row.code)}});
  }
  // The check runs with the runtime the gateway passes and reopens `ecr` itself, rather than
  // relying on the caller's record position.
  posting.checks.push_back([rec](Runtime& r) { return stillWaiting(r, rec); });
  common::Outcome out = journal::JournalGateway::post(rt, posting);
  // The closing line is added only to refusals, after the gateway's own message.
  if (!out.ok()) out.endWith("Documento non memorizzato.");
  return out;
}

}  // namespace

common::Outcome StatementImporter::book(Runtime& rt, const std::string& protocol) {
  data::TableVisit ecd(rt, "ecd");
  data::TableVisit ecr(rt, "ecr");
  // `ecc` and `mov` are only checked for being open here; bookRow and the gateway use them.
  if (!ecd || !ecr || !data::openArea(rt, "ecc") || !data::openArea(rt, "mov"))
    return common::Outcome::refused("Archivi degli estratti conto non aperti.");
  ecd->setOrder(1);
  if (!ecd->seek(Value::text(protocol), false, false) || !ecd->found())
    return common::Outcome::refused("Estratto conto " + protocol + " inesistente.");
  const BankAccount bank = bankAccount(rt, ecd->text("CODCC"));
  const std::string suspended = "\n\nGenerazione movimenti contabili sospesa";
  // Both type and account come from the bank account's FILLER; either left blank stops all booking
  // before any row is touched.
  if (trimmed(bank.type).empty())
    return common::Outcome::refused("Non \xE8 stato valorizzato il tipo di documento\nnella tabella degli IBAN aziendali." + suspended);
  if (trimmed(bank.account).empty())
    return common::Outcome::refused("Non \xE8 stato valorizzato il codice conto banca\nnella tabella degli IBAN aziendali." + suspended);
  const std::string user = journal::JournalSave::user(rt);
  std::vector<uint32_t> waiting;
  ecr->setOrder(kByDateRow);
  // The record numbers are collected before any posting, so the scan of `ecr` ends before bookRow
  // starts writing marks to it.
  for (ecr->seek(Value::text(protocol), true, false); !ecr->eof() && ecr->text("CODECD") == protocol; ecr->skip(1))
    if (trimmed(ecr->text("NDOC")).empty() && !trimmed(ecr->text("CONTIP")).empty() && !trimmed(ecr->text("CODICE")).empty())
      waiting.push_back(ecr->recno());
  for (uint32_t rec : waiting) {
    // bookRow reads the row's fields from the current record, so the area must be positioned on it
    // first.
    ecr->goTo(rec);
    // Each row is its own posting. A refusal stops the rest, but rows booked before it stay
    // booked.
    if (common::Outcome done = bookRow(rt, *ecr, bank, user); !done.ok()) return done;
  }
  return common::Outcome::done();
}

}  // namespace kob::bank
