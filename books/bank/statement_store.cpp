// The stored bank statements.
#include "books/bank/statement_store.h"

#include "books/common/journal_row.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::bank {
namespace {

// nextProtocol, find, save and remove set this order before looking up a protocol; nextProtocol
// relies on it so that goBottom reaches the highest code.
constexpr int kEcdByCode = 1;     // ecd1: codice
constexpr int kEcdByAccount = 2;  // ecd2: codcc+codice
// Because the key starts with codecd, a seek on the protocol alone reaches the statement's first
// row; remove and rows then walk on until CODECD changes.
constexpr int kEcrOfStatement = 1;  // ecr1: codecd+DToS(data)+riga

// DOCUMENTO is not read back, so a head taken from the table carries only the description and the
// column layout, never the workbook.
StatementHead storedHead(dbf::WorkArea& ecd) {
  StatementHead h;
  h.protocol = ecd.text("CODICE");
  h.account = ecd.text("CODCC");
  h.note = ecd.text("NOTE");
  h.file = ecd.text("NOMEFILE");
  h.columns = ecd.text("COLONNE");
  h.numcc = ecd.text("NUMCC");
  h.startRow = static_cast<int>(ecd.number("STARTRIGA"));
  return h;
}

common::Outcome tablesNotOpen() { return common::Outcome::refused("Archivi degli estratti conto non aperti."); }

// The removal of the journal document a statement row made: every row of
// its date, type and number.
journal::PostedDocument documentRemoval(dbf::WorkArea& mov, dbf::WorkArea& ecr) {
  journal::PostedDocument d;
  // The key joins the row's date as dtos text, its causal and its document number; the row's
  // causal is matched against the journal record's type.
  const std::string key = ecr.date("DATA").dtos() + ecr.text("CAUS") + ecr.text("NDOC");
  mov.setOrder(journal::Numbering::kByDate);
  for (mov.seek(Value::text(key), true, false); !mov.eof(); mov.skip(1)) {
    const common::JournalRecord r = common::journalRecordOf(mov);
    // Only records adjacent from the seek position are taken: the first one with another date,
    // type or number ends the walk.
    if (r.date.dtos() + r.type + r.number != key) break;
    d.removed.push_back(mov.recno());
  }
  return d;
}

}  // namespace

std::string StatementStore::nextProtocol(Runtime& rt) {
  data::TableVisit ecd(rt, "ecd");
  if (!ecd) return "001";
  ecd->setOrder(kEcdByCode);
  ecd->goBottom();
  // An empty table gives 0, so the first protocol is "001"; a last code "007" gives "008".
  const int last = ecd->eof() ? 0 : std::atoi(trimmed(ecd->text("CODICE")).c_str());
  return zeroPadded(last + 1, 3);
}

std::optional<StatementHead> StatementStore::find(Runtime& rt, const std::string& protocol) {
  data::TableVisit ecd(rt, "ecd");
  if (!ecd) return std::nullopt;
  ecd->setOrder(kEcdByCode);
  if (!ecd->seek(Value::text(protocol), false, false) || !ecd->found()) return std::nullopt;
  return storedHead(*ecd);
}

std::optional<StatementHead> StatementStore::lastOf(Runtime& rt, const std::string& account) {
  data::TableVisit ecd(rt, "ecd");
  if (!ecd) return std::nullopt;
  ecd->setOrder(kEcdByAccount);
  std::optional<StatementHead> last;
  // The loop keeps overwriting `last`, so the account's record with the highest code wins; an
  // account with no statement gives nothing.
  for (ecd->seek(Value::text(account), true, false); !ecd->eof() && ecd->text("CODCC") == account; ecd->skip(1))
    last = storedHead(*ecd);
  return last;
}

common::Outcome StatementStore::save(Runtime& rt, const StatementHead& h, const std::optional<std::string>& workbook) {
  data::TableVisit ecd(rt, "ecd");
  if (!ecd) return tablesNotOpen();
  data::FieldValues fields = {{"CODICE", Value::text(h.protocol)},   {"CODCC", Value::text(h.account)},
                              {"NOTE", Value::text(h.note)},         {"NOMEFILE", Value::text(h.file)},
                              {"COLONNE", Value::text(h.columns)},   {"NUMCC", Value::text(h.numcc)},
                              {"STARTRIGA", Value::number(h.startRow, 2, 0)}};
  // DOCUMENTO is in the field list only when a workbook is given, as for a new statement.
  if (workbook) fields.push_back({"DOCUMENTO", Value::text(*workbook)});
  data::Document doc;
  ecd->setOrder(kEcdByCode);
  // An existing protocol has its record replaced, otherwise one is appended; either way it is a
  // single document write.
  if (ecd->seek(Value::text(h.protocol), false, false) && ecd->found()) doc.replace(ecd->alias(), ecd->recno(), fields);
  else doc.append(ecd->alias(), fields);
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

common::Outcome StatementStore::remove(Runtime& rt, const std::string& protocol, bool documents) {
  data::TableVisit ecd(rt, "ecd");
  data::TableVisit ecr(rt, "ecr");
  data::TableVisit mov(rt, "mov");
  // All three tables must open, even when `documents` is false.
  if (!ecd || !ecr || !mov) return tablesNotOpen();
  journal::Posting posting;
  ecr->setOrder(kEcrOfStatement);
  for (ecr->seek(Value::text(protocol), true, false); !ecr->eof() && ecr->text("CODECD") == protocol; ecr->skip(1)) {
    // Only rows already booked (a non-blank NDOC) have journal records to gather; a gathering that
    // finds none is dropped.
    if (documents && !trimmed(ecr->text("NDOC")).empty()) {
      journal::PostedDocument d = documentRemoval(*mov, *ecr);
      if (!d.removed.empty()) posting.documents.push_back(std::move(d));
    }
    posting.others.erase(ecr->alias(), ecr->recno());
  }
  ecd->setOrder(kEcdByCode);
  if (ecd->seek(Value::text(protocol), false, false) && ecd->found()) posting.others.erase(ecd->alias(), ecd->recno());
  // A protocol with neither rows nor a head leaves nothing to write, and that still counts as
  // done.
  if (posting.others.empty()) return common::Outcome::done();
  // Without journal documents the erasures go straight to the writer; with them the whole posting
  // goes through JournalGateway together.
  if (posting.documents.empty()) return common::Outcome::of(data::DocumentWriter(rt).write(posting.others));
  return journal::JournalGateway::post(rt, posting);
}

StatementStore::RowCount StatementStore::rows(Runtime& rt, const std::string& protocol) {
  RowCount n;
  data::TableVisit ecr(rt, "ecr");
  if (!ecr) return n;
  ecr->setOrder(kEcrOfStatement);
  for (ecr->seek(Value::text(protocol), true, false); !ecr->eof() && ecr->text("CODECD") == protocol; ecr->skip(1)) {
    ++n.rows;
    // A row waits while it has no document number and lacks its CONTIP or its CODICE; a table that
    // cannot open reports zero rows.
    n.waiting += trimmed(ecr->text("NDOC")).empty() &&
                 (trimmed(ecr->text("CONTIP")).empty() || trimmed(ecr->text("CODICE")).empty());
  }
  return n;
}

}  // namespace kob::bank
