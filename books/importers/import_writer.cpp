// Writing the documents and parties of an import: each document posted
// through the journal's gateway, the rows a failed write left removed again.
#include "books/importers/import_writer.h"

#include <map>
#include <tuple>

#include "books/journal/document_types.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {

namespace {

using common::JournalRecord;
using common::MovField;

// One journal document inside an import document: type, number (empty:
// to be drawn) and date.
using DocKey = std::tuple<std::string, std::string, int32_t>;

DocKey keyOf(const JournalRecord& r) { return {padRight(r.type, 2), trimmed(r.number), r.date.julian()}; }

std::string keyLabel(const DocKey& k) {
  return documentLabel(std::get<0>(k), std::get<1>(k), Date::fromJulian(std::get<2>(k)));
}

data::WriterOptions writerOptions() {
  data::WriterOptions o;
  o.askOnLock = false;
  return o;
}

// What became of one document.
struct Written {
  enum Kind { Done, Duplicate, Refused } kind = Done;
  std::string reason;
};

Written refusedWith(std::string why) { return {Written::Refused, std::move(why)}; }

// The type and number are stored: in the year for an annual type, in the
// row's month for a monthly one.
bool storedAlready(Runtime& rt, const JournalRecord& r) {
  const std::optional<Date> stored = journal::Numbering::storedDate(rt, r.type, r.number);
  if (!stored) return false;
  const std::optional<journal::TypeInfo> info = journal::DocumentTypes::find(rt, r.type);
  return !info || info->annual() || stored->month() == r.date.month();
}

// The import document as a posting: one document of the journal per type,
// number and date, the user filled in; a document without a number takes
// the next one of its type under the locks.
journal::Posting postingOf(const ImportContext& ctx, const ImportDocument& d) {
  journal::Posting posting;
  posting.options = writerOptions();
  std::map<DocKey, size_t> index;
  for (JournalRecord r : d.rows) {
    if (trimmed(r.user).empty()) r.user = ctx.user;
    const auto [it, fresh] = index.emplace(keyOf(r), posting.documents.size());
    if (fresh) {
      posting.documents.emplace_back();
      posting.documents.back().takeNumber = trimmed(r.number).empty();
    }
    posting.documents[it->second].added.push_back(std::move(r));
  }
  return posting;
}

// The first row of each document that keeps the number it was given.
std::vector<JournalRecord> numberedHeads(const journal::Posting& posting) {
  std::vector<JournalRecord> out;
  for (const journal::PostedDocument& d : posting.documents)
    if (!d.takeNumber && !d.added.empty()) out.push_back(d.added.front());
  return out;
}

// The date, type and number of each document of the posting as written.
std::vector<JournalRecord> writtenHeads(const journal::Posting& posting) {
  std::vector<JournalRecord> out;
  for (const journal::PostedDocument& d : posting.documents) {
    if (d.added.empty() || (d.takeNumber && d.number.empty())) continue;
    out.push_back(d.added.front());
    if (d.takeNumber) out.back().number = d.number;
  }
  return out;
}

Written writeOne(const ImportContext& ctx, const ImportDocument& d) {
  journal::Posting posting = postingOf(ctx, d);
  const std::vector<JournalRecord> numbered = numberedHeads(posting);
  bool duplicate = false, writing = false;
  std::string conflict;
  // Under the locks, after the journal's own checks: a number given is not
  // stored meanwhile and keeps the date order of its type.
  posting.checks.push_back([&](Runtime& rt) -> std::string {
    for (const JournalRecord& r : numbered) {
      if (storedAlready(rt, r)) {
        duplicate = true;
        return "documento gi\xE0 presente";
      }
      if (auto found = journal::Numbering::dateOrderConflict(rt, r.type, r.number, r.date)) return conflict = *found;
    }
    writing = true;
    return {};
  });
  const common::Outcome out = journal::JournalGateway::post(ctx.rt, posting);
  if (out.ok()) return {};
  if (duplicate) return {Written::Duplicate, {}};
  if (!conflict.empty()) return refusedWith(conflict);
  if (!writing) {
    for (const JournalRecord& r : numbered)
      if (storedAlready(ctx.rt, r)) return {Written::Duplicate, {}};
    return refusedWith(out.message);
  }
  std::string why = out.message;
  if (const std::string removed = removeLeftRows(ctx, writtenHeads(posting)); !removed.empty()) why += "\n" + removed;
  return refusedWith(why);
}

// The live records of the document of `head` (its date, type and number).
std::vector<uint32_t> recordsOf(Runtime& rt, const JournalRecord& head) {
  std::vector<uint32_t> out;
  data::TableVisit mov(rt, "mov");
  if (!mov || head.date.empty()) return out;
  mov->setOrder(journal::Numbering::kByDate);
  const std::string key = head.date.dtos() + padRight(head.type, 2) + padRight(head.number, 6);
  for (mov->seek(Value::text(key), true, false); !mov->eof(); mov->skip(1)) {
    if (mov->value(MovField::kDate).asDate().dtos() + mov->text(MovField::kType) + mov->text(MovField::kNumber) != key)
      break;
    out.push_back(mov->recno());
  }
  return out;
}

}  // namespace

std::string removeLeftRows(const ImportContext& ctx, const std::vector<common::JournalRecord>& heads) {
  journal::Posting undo;
  undo.options = writerOptions();
  for (const JournalRecord& head : heads) {
    journal::PostedDocument left;
    left.removed = recordsOf(ctx.rt, head);
    if (!left.removed.empty()) undo.documents.push_back(std::move(left));
  }
  if (undo.documents.empty()) return {};
  const common::Outcome back = journal::JournalGateway::post(ctx.rt, undo);
  return back.ok() ? "Le righe gi\xE0 scritte del documento sono state cancellate."
                   : "Le righe gi\xE0 scritte del documento non sono state cancellate: " + back.message;
}

std::string documentProblem(const ImportContext& ctx, const ImportDocument& doc) {
  if (doc.rows.empty()) return "documento senza righe";
  std::map<DocKey, Cents> balance;
  for (const JournalRecord& r : doc.rows) {
    if (!insideCurrentYear(r.date, ctx)) return outsideYearReason(r.date, ctx);
    if (r.debit != Cents() && r.credit != Cents() && r.letter != common::RowLetter::Withholding)
      return "riga con importo sia in dare sia in avere";
    Cents& sum = balance[keyOf(r)];
    if (!common::outsideTotals(r.letter)) sum += r.debit - r.credit;
  }
  for (const auto& [key, sum] : balance)
    if (sum != Cents()) return "il documento " + keyLabel(key) + ": dare e avere differiscono di " + sum.italian();
  return {};
}

ImportCounts writePlan(const ImportContext& ctx, const ImportPlan& plan) {
  ImportCounts counts;
  counts.duplicates = plan.duplicates;
  counts.refused = plan.refused;
  for (const ImportDocument& d : plan.documents) {
    Written w;
    if (std::string problem = documentProblem(ctx, d); !problem.empty()) w = refusedWith(problem);
    else w = writeOne(ctx, d);
    switch (w.kind) {
      case Written::Done: ++counts.written; break;
      case Written::Duplicate: ++counts.duplicates; break;
      case Written::Refused: counts.refused.push_back({d.file, d.line, d.label + ": " + w.reason}); break;
    }
  }
  return counts;
}

common::Outcome writeParties(const ImportContext& ctx, const std::vector<data::FieldValues>& parties) {
  if (parties.empty()) return common::Outcome::done();
  data::Document doc;
  for (const data::FieldValues& p : parties) doc.append("ana", p);
  data::DocumentWriter writer(ctx.rt, writerOptions());
  writer.addCheck([&parties](Runtime& rt) -> std::string {
    data::TableVisit ana(rt, "ana");
    ana->setOrder(1);
    for (const data::FieldValues& p : parties) {
      std::string kind, code;
      for (const auto& [name, value] : p) {
        if (upperAscii(name) == "TIPO") kind = value.textCopy();
        if (upperAscii(name) == "CODICE") code = value.textCopy();
      }
      if (ana->seek(Value::text(padRight(kind, 1) + padRight(code, 6)), false, false) && ana->found())
        return "Anagrafica " + kind + " " + code + " gi\xE0 presente";
    }
    return {};
  });
  common::Outcome out = common::Outcome::of(writer.write(doc));
  if (!out.ok()) out.endWith("Anagrafiche non importate.");
  return out;
}

std::string nextPartyCode(dbf::WorkArea& ana, common::PartyKind kind) {
  data::TableVisit visit(ana);
  ana.setOrder(1);
  const std::string letter = common::fieldText(kind);
  const std::string after(1, static_cast<char>(letter[0] + 1));
  ana.seek(Value::text(after), true, false);
  if (ana.eof()) ana.goBottom();
  else ana.skip(-1);
  long long highest = 0;
  while (!ana.bof() && !ana.eof() && ana.text("TIPO") == letter) {
    const std::string code = trimmed(ana.text("CODICE"));
    long long n = 0;
    for (char c : code) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
    if (n < 999999) {
      highest = n;
      break;
    }
    ana.skip(-1);
  }
  return zeroPadded(highest + 1, 6);
}

}  // namespace kob::importers
