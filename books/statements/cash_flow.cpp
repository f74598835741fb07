// The cash flow of a cash account.
#include "books/statements/cash_flow.h"

#include "books/common/journal_row.h"
#include "platform/core/text.h"

namespace kob::statements {

using common::MovField;

namespace {

constexpr int kByDate = 1;     // mov1: date + type + number + row
constexpr int kByAccount = 2;  // mov2: account + date + document

// One journal row as the cash flow reads it.
struct JournalRow {
  FlowLine line;
  Cents vat;
  std::string counterpart;  // CPARTE: kind + code
};

FlowLine lineOf(const common::JournalRecord& r) {
  FlowLine l;
  // The account takes the record's protocol field; copied and the brought-forward line replace it
  // with the cash account.
  l.account = r.protocol;
  l.date = r.date;
  l.type = r.type;
  l.number = r.number;
  l.cls = std::string(1, r.cls);
  l.letter = common::fieldText(r.letter);
  l.kind = common::fieldText(r.kind);
  l.code = r.code;
  l.descr = r.descr;
  l.refDate = r.refDate;
  l.refType = r.refType;
  l.refNumber = r.refNumber;
  l.debit = r.debit;
  l.credit = r.credit;
  return l;
}

JournalRow readRow(dbf::WorkArea& mov) {
  const common::JournalRecord r = common::journalRecordOf(mov);
  return {lineOf(r), r.vat, r.counterpart};
}

std::string documentKey(Date d, const std::string& type, const std::string& number) {
  // The key is dtos of the date, then the type padded to 2, then the number padded to 6, the
  // leading fields of order 1.
  return d.dtos() + padRight(type, 2) + padRight(number, 6);
}

// Every row of a document, in row order.
std::vector<JournalRow> documentRows(dbf::WorkArea& mov, Date d, const std::string& type, const std::string& number) {
  std::vector<JournalRow> out;
  const std::string key = documentKey(d, type, number);
  mov.setOrder(kByDate);
  // This is a soft seek followed by a stop at the first row of another document, so a document
  // that is not found gives an empty list.
  mov.seek(Value::text(key), true, false);
  for (; !mov.eof(); mov.skip(1)) {
    JournalRow r = readRow(mov);
    if (documentKey(r.line.date, r.line.type, r.line.number) != key) break;
    out.push_back(std::move(r));
  }
  return out;
}

// The line of a copied row: the statement set, the counterpart for the cash
// flow put in place of the row's account, debit and credit swapped.
FlowLine copied(const JournalRow& r, const std::string& account, bool swap) {
  FlowLine l = r.line;
  l.account = account;
  // Only a non-blank CPARTE replaces kind and code: kind becomes "G", and code becomes the
  // characters after the first, cut or padded to 6.
  if (!trimmed(r.counterpart).empty()) {
    l.kind = "G";
    l.code = padRight(r.counterpart.size() > 1 ? r.counterpart.substr(1) : "", 6).substr(0, 6);
  }
  // Seen from the cash account, a debit on the paid document is a credit here, so the sides are
  // swapped.
  if (swap) std::swap(l.debit, l.credit);
  return l;
}

// The closing documents of 31 December ("BC", and "WC", "W " of the second
// series) move every balance to the closing account: no cash came or went.
bool closingDocument(const std::string& type) { return type == "BC" || type == "WC" || type == "W "; }

bool isVatAnalysis(const JournalRow& r) { return r.line.letter == "I" || r.line.letter == "J"; }

// The VAT-analysis rows of the paid document, each with its share of the
// payment `row`; none when the document has none.
std::vector<FlowLine> paidShares(dbf::WorkArea& mov, const JournalRow& row, const std::string& account) {
  std::vector<JournalRow> vatRows;
  for (JournalRow& r : documentRows(mov, row.line.refDate, row.line.refType, row.line.refNumber))
    if (isVatAnalysis(r)) vatRows.push_back(std::move(r));
  std::vector<FlowLine> out;
  if (vatRows.empty()) return out;
  std::vector<Cents> amounts;
  Cents total;
  for (JournalRow& r : vatRows) {
    (r.line.debit != Cents() ? r.line.debit : r.line.credit) += r.vat;
    amounts.push_back(r.line.debit + r.line.credit);
    total += amounts.back();
  }
  const Cents paid = row.line.debit + row.line.credit;
  // A payment at or above the total gives each row its gross amount; a smaller one is split, e.g.
  // gross 100.00 and 50.00 paid 75.00 gives 50.00 and 25.00.
  const std::vector<Cents> shares = paid < total ? paymentShares(amounts, paid) : amounts;
  for (size_t i = 0; i < vatRows.size(); ++i) {
    FlowLine l = copied(vatRows[i], account, true);
    (l.debit != Cents() ? l.debit : l.credit) = shares[i];
    // The reference becomes the VAT row's own document, while the date, type and number become
    // those of the payment.
    l.refDate = vatRows[i].line.date;
    l.refType = vatRows[i].line.type;
    l.refNumber = vatRows[i].line.number;
    l.date = row.line.date;
    l.type = row.line.type;
    l.number = row.line.number;
    out.push_back(std::move(l));
  }
  return out;
}

// The lines of one payment document of the cash account.
void documentLines(dbf::WorkArea& mov, const JournalRow& own, const std::string& code, int year,
                   std::vector<FlowLine>& out) {
  const std::string account = "G" + code;
  // Opening rows BA and WA are copied as one line, without a swap or a breakdown.
  if (own.line.type == "BA" || own.line.type == "WA") {
    out.push_back(copied(own, account, false));
    return;
  }
  for (const JournalRow& r : documentRows(mov, own.line.date, own.line.type, own.line.number)) {
    // The cash account's own row and the rows lettered D or B are skipped.
    if ((r.line.kind == "G" && r.line.code == code) || r.line.letter == "D" || r.line.letter == "B") continue;
    // Only a reference dated in `year` or later is broken down; an empty or older reference keeps
    // the row as booked.
    const bool current = !r.line.refDate.empty() && r.line.refDate.year() >= year;
    std::vector<FlowLine> shares = current ? paidShares(mov, r, account) : std::vector<FlowLine>{};
    if (shares.empty())
      out.push_back(copied(r, account, true));
    else
      out.insert(out.end(), shares.begin(), shares.end());
  }
}

}  // namespace

FlowLine flowLineOf(dbf::WorkArea& row) { return lineOf(common::journalRecordOf(row)); }

std::vector<std::string> cashAccounts(dbf::WorkArea& pdc) {
  std::vector<std::string> out;
  pdc.setOrder(1);
  for (pdc.goTop(); !pdc.eof(); pdc.skip(1))
    if (trimmed(pdc.text("CODICE")).size() == 6 && pdc.text("CFLOW") == "S") out.push_back(pdc.text("CODICE"));
  return out;
}

std::vector<FlowLine> cashAccountLines(dbf::WorkArea& mov, const std::string& code, Date first, Date last, int year) {
  const std::string account = "G" + padRight(code, 6);
  std::vector<JournalRow> own;
  mov.setOrder(kByAccount);
  mov.seek(Value::text(account), true, false);
  // In order 2 the rows of the account are contiguous, and the loop stops at the first row of
  // another account.
  for (; !mov.eof() && mov.text(MovField::kKind) + mov.text(MovField::kCode) == account; mov.skip(1))
    if (mov.text(MovField::kClass) != "S" && common::rowLetterAt(mov) != common::RowLetter::OpenItem &&
        !closingDocument(mov.text(MovField::kType)))
      own.push_back(readRow(mov));
  std::vector<FlowLine> out;
  // Order 2 sorts by date after the account, so a first row before `first` means earlier rows
  // exist; their sums become the single "RIPOR." line.
  if (!own.empty() && own.front().line.date < first) {
    FlowLine forward;
    forward.account = account;
    forward.number = "RIPOR.";
    for (const JournalRow& r : own)
      if (r.line.date < first) {
        forward.debit += r.line.debit;
        forward.credit += r.line.credit;
      }
    out.push_back(forward);
  }
  // The rows of one document are consecutive in order 2, so each document is expanded only once;
  // documentLines moves the journal to order 1, which is harmless because `own` was collected
  // first.
  std::string last_handled;
  for (const JournalRow& r : own) {
    if (r.line.date < first || r.line.date > last) continue;
    const std::string key = documentKey(r.line.date, r.line.type, r.line.number);
    if (key == last_handled) continue;
    last_handled = key;
    documentLines(mov, r, padRight(code, 6), year, out);
  }
  return out;
}

std::vector<Cents> paymentShares(const std::vector<Cents>& amounts, Cents paid) {
  Cents total;
  for (Cents a : amounts) total += a;
  std::vector<Cents> out;
  Cents given;
  for (size_t i = 0; i < amounts.size(); ++i) {
    // The last share takes the remainder, e.g. amounts 30.00 and 70.00 paid 50.00 give 15.00 and
    // 35.00; with a zero total all shares are 0 but the last, which gets all of `paid`.
    const Cents share = i + 1 == amounts.size() ? paid - given
                        : total == Cents()      ? Cents()
                                                : Cents::of(amounts[i].amount() * paid.amount() / total.amount());
    out.push_back(share);
    given += share;
  }
  return out;
}

}  // namespace kob::statements
