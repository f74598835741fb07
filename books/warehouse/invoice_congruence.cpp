// The congruence of the warehouse invoices with the journal, and the
// journal documents written from the warehouse rows.
#include "books/warehouse/invoice_congruence.h"

#include <cstdlib>

#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "books/warehouse/invoice_journal.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/mag_record.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {

namespace {

using F = common::MovField;
using common::JournalRecord;
using common::RowLetter;

// A figure of width 10 with two decimals, as the report lines show it.
std::string amount10(Cents c) { return formatFixed(c.amount(), 10, 2); }

// The key type + number + date in `dtos` form as date + type + number.
std::string byDate(const std::string& key) { return key.substr(8) + key.substr(0, 8); }

// The rows of the warehouse document `key` (type + number + date), in row order.
std::vector<MagRecord> warehouseRows(Runtime& rt, const std::string& key) {
  std::vector<MagRecord> rows;
  data::TableVisit mag(rt, "mag");
  // A key is type (2) + number (6) + date (8). A shorter key gives no rows.
  if (!mag || key.size() < 16) return rows;
  const std::string prefix = byDate(key);
  mag->setOrder(mag_order::kByDate);
  for ((void)mag->seek(Value::text(prefix), true, false); !mag->eof(); mag->skip(1)) {
    // The seek lands on the first record at or after the prefix. The loop stops at the first row
    // whose date, type and number differ from it.
    if (mag->date(F::kDate).dtos() + mag->text(F::kType) + mag->text(F::kNumber) != prefix) break;
    rows.push_back(recordOf(*mag));
  }
  return rows;
}

// The rows of the journal document `key` (type + number + date), in row order.
std::vector<JournalRecord> journalRows(Runtime& rt, const std::string& key) {
  std::vector<JournalRecord> rows;
  data::TableVisit mov(rt, "mov");
  if (!mov || key.size() < 16) return rows;
  const std::string prefix = byDate(key);
  mov->setOrder(journal::Numbering::kByDate);
  for ((void)mov->seek(Value::text(prefix), true, false); !mov->eof(); mov->skip(1)) {
    JournalRecord r = common::journalRecordOf(*mov);
    if (r.date.dtos() + r.type + r.number != prefix) break;
    rows.push_back(std::move(r));
  }
  return rows;
}

// The pointer is into `rows` and is valid only while that vector lives.
const MagRecord* firstOf(const std::vector<MagRecord>& rows, RowLetter letter) {
  for (const MagRecord& r : rows)
    if (r.text(F::kLetter) == common::fieldText(letter)) return &r;
  return nullptr;
}
const JournalRecord* firstOf(const std::vector<JournalRecord>& rows, RowLetter letter) {
  for (const JournalRecord& r : rows)
    if (r.letter == letter) return &r;
  return nullptr;
}

Cents totalOf(const MagRecord& r) { return r.cents(F::kDebit) + r.cents(F::kCredit); }
Cents totalOf(const JournalRecord& r) { return r.debit + r.credit; }

// The journal head of type + number as type + number + date, or nothing.
std::string journalKey(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return {};
  mov->setOrder(journal::Numbering::kByNumber);
  // The head must match type + number exactly, because the seek may land on a later document.
  if (!mov->seek(Value::text(type + number), true, false) || mov->eof()) return {};
  const JournalRecord head = common::journalRecordOf(*mov);
  if (head.type + head.number != type + number) return {};
  return head.type + head.number + head.date.dtos();
}

// The missing range of numbers from `expected` to `found` - 1.
std::string missingRange(const std::string& type, long expected, long found) {
  // Example: expected 5 and found 8 report the documents from 5 to 7.
  return "NON TROVATI IN ARCHIVIO MOVIMENTI MAGAZZINO I DOCUMENTI DA " + type + documentNumber(expected) + " A " + type +
         documentNumber(found - 1);
}

// A warehouse row that has no journal row: a description.
bool descriptionOnly(const MagRecord& r) {
  return r.text(F::kKind) == common::fieldText(common::PartyKind::Description) ||
         r.text(F::kLetter) == common::fieldText(RowLetter::Description);
}

}  // namespace

std::vector<std::string> documentDifferences(Runtime& rt, const std::string& key) {
  std::vector<std::string> out;
  const std::vector<MagRecord> mag = warehouseRows(rt, key);
  // The journal document is looked up by type and number alone, so it is found even when its date
  // differs from the warehouse date. When there is none, the warehouse key is used as it is.
  const std::string journal = journalKey(rt, key.substr(0, 2), key.substr(2, 6));
  const std::vector<JournalRecord> mov = journalRows(rt, journal.empty() ? key : journal);
  const MagRecord* mh = firstOf(mag, RowLetter::Head);
  const JournalRecord* jh = firstOf(mov, RowLetter::Head);
  // Without a head row on both sides nothing is compared, and the list stays empty.
  if (!mh || !jh) return out;
  const std::string shown = key.substr(0, 8);
  const std::string magParty = mh->text(F::kKind) + mh->text(F::kCode), movParty = common::fieldText(jh->kind) + jh->code;
  if (magParty != movParty)
    out.push_back(shown + " : INTESTATARIO FATTURA DIFFERENTE - Mag: " + magParty + "  Mov: " + movParty);
  if (totalOf(*mh) != totalOf(*jh))
    out.push_back(shown + " : TOTALE FATTURA NON COINCIDENTE  - Mag: " + amount10(totalOf(*mh)) + "  Mov: " +
                  amount10(totalOf(*jh)));
  // The VAT row is checked only when the warehouse document has a Row-letter row. Only the first
  // such row on each side is compared.
  if (const MagRecord* mv = firstOf(mag, RowLetter::Row)) {
    const JournalRecord* jv = firstOf(mov, RowLetter::Row);
    if (!jv)
      out.push_back(shown + " : RIGA IVA MANCANTE IN CONTABILITA'");
    else if (totalOf(*mv) != totalOf(*jv))
      out.push_back(shown + " : IMPOSTA IVA NON COINCIDENTE  - Mag: " + amount10(totalOf(*mv)) + "  Mov: " +
                    amount10(totalOf(*jv)));
  }
  return out;
}

JournalCopy planJournalCopy(Runtime& rt, const std::string& key) {
  JournalCopy copy;
  const std::vector<MagRecord> rows = warehouseRows(rt, key);
  const MagRecord* head = firstOf(rows, RowLetter::Head);
  if (!head) {
    static_cast<common::Outcome&>(copy) = common::Outcome::refused("Documento " + key.substr(0, 8) + " non trovato.");
    return copy;
  }
  // The document counts as sales only when the head's class is "V".
  const bool sales = head->text(F::kClass) == "V";
  const std::string party = head->text(F::kKind) + head->text(F::kCode);
  for (const MagRecord& r : rows) {
    if (descriptionOnly(r)) continue;
    std::string missing;
    JournalRecord j = invoiceJournalRow(rt, r, sales, missing);
    // One row that `invoiceJournalRow` cannot convert refuses the whole document and drops the
    // rows gathered so far.
    if (!missing.empty()) {
      copy.rows.clear();
      static_cast<common::Outcome&>(copy) =
          common::Outcome::refused("Documento " + key.substr(0, 8) + ": " + missing);
      return copy;
    }
    // The head row takes the warehouse head's description; every other row takes the party (kind +
    // code) instead. `addTotalled` then merges the rows into `copy.rows`.
    j.descr = j.letter == RowLetter::Head ? head->text(F::kDescr) : party;
    addTotalled(copy.rows, j);
  }
  return copy;
}

common::Outcome writeJournalCopy(Runtime& rt, const JournalCopy& copy) {
  // A refused plan is returned as its own outcome, and nothing is posted.
  if (!copy.ok()) return copy;
  journal::Posting posting;
  posting.documents.emplace_back();
  posting.documents.back().added = copy.rows;
  posting.options.lockWholeTables = true;
  return journal::JournalGateway::post(rt, posting);
}

common::Outcome copyToJournal(Runtime& rt, const std::string& key) { return writeJournalCopy(rt, planJournalCopy(rt, key)); }

void checkInvoiceType(Runtime& rt, const std::string& type, CongruenceReport& report) {
  std::vector<std::string> keys;
  {
    data::TableVisit mag(rt, "mag");
    if (!mag) return;
    mag->setOrder(mag_order::kHeadsByType);
    for ((void)mag->seek(Value::text(type), true, false); !mag->eof() && mag->text(F::kType) == type; mag->skip(1))
      keys.push_back(mag->text(F::kType) + mag->text(F::kNumber) + mag->date(F::kDate).dtos());
  }
  // Numbering is checked in key order. Example: numbers 1, 2, 2, 5 give expected 2 and then 3. The
  // second 2 is reported as repeated. At 5, the documents 3 to 4 are reported missing, and
  // expected becomes 6.
  long expected = 1;
  for (const std::string& key : keys) {
    const long number = std::atol(key.substr(2, 6).c_str());
    if (number < expected) {
      // The dtos date sits at offsets 8 (year), 12 (month) and 14 (day), so it prints as
      // dd/mm/yyyy.
      report.lines.push_back("NUMERO RIPETUTO IN ARCHIVIO MOVIMENTI MAGAZZINO: DOCUMENTO " + key.substr(0, 8) +
                             " DEL " + key.substr(14, 2) + "/" + key.substr(12, 2) + "/" + key.substr(8, 4));
      continue;
    }
    // A gap is only reported, and the document found is still checked.
    if (number != expected) report.lines.push_back(missingRange(type, expected, number));
    expected = number + 1;
    if (!journalKey(rt, type, key.substr(2, 6)).empty()) {
      for (std::string& line : documentDifferences(rt, key)) report.lines.push_back(std::move(line));
      continue;
    }
    report.lines.push_back("NON TROVATO IN ARCHIVIO MOVIMENTI CONTABILI IL DOCUMENTO " + key.substr(0, 8));
    // A document missing from the journal is reported and then copied into it. The first copy that
    // fails becomes the report's outcome and ends the whole check.
    const common::Outcome written = copyToJournal(rt, key);
    if (!written.ok()) {
      static_cast<common::Outcome&>(report) = written;
      return;
    }
  }
}

}  // namespace kob::warehouse
