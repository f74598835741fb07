// Writing the documents and parties of an import.
#include "books/importers/import_writer.h"

#include <map>
#include <tuple>

#include "books/journal/month_freeze.h"
#include "books/journal/numbering.h"
#include "books/journal/save_lock.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::importers {

namespace {

using common::JournalRecord;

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

// What happens to one document under the lock.
struct Written {
  enum Kind { Done, Duplicate, Refused } kind = Done;
  std::string reason;
};

Written refusedWith(std::string why) { return {Written::Refused, std::move(why)}; }

// The numbers drawn, the duplicates and conflicts found, under the lock.
Written settleNumbers(const ImportContext& ctx, std::vector<JournalRecord>& rows) {
  std::map<DocKey, std::string> drawn;
  for (JournalRecord& r : rows) {
    const DocKey k = keyOf(r);
    if (journal::MonthFreeze::frozen(ctx.rt, r.date.month()))
      return refusedWith("mese " + r.date.format("mm/yyyy") + " congelato");
    if (!std::get<1>(k).empty()) {
      if (journal::Numbering::storedDate(ctx.rt, r.type, r.number)) return {Written::Duplicate, {}};
      if (auto conflict = journal::Numbering::dateOrderConflict(ctx.rt, r.type, r.number, r.date)) return refusedWith(*conflict);
      continue;
    }
    auto it = drawn.find(k);
    if (it == drawn.end()) it = drawn.emplace(k, journal::Numbering::next(ctx.rt, r.type, r.date)).first;
    r.number = it->second;
  }
  return {};
}

// Rows already written by a write that failed half way, removed again.
std::string removeWritten(const ImportContext& ctx, const data::WriteOutcome& out) {
  data::Document undo;
  for (size_t i = 0; i < out.written && i < out.recnos.size(); ++i)
    if (out.recnos[i] != 0) undo.erase("mov", out.recnos[i]);
  if (undo.empty()) return {};
  const data::WriteOutcome back = data::DocumentWriter(ctx.rt, writerOptions()).write(undo);
  return back.ok() ? "Le righe gi\xE0 scritte del documento sono state cancellate."
                   : "Le righe gi\xE0 scritte del documento non sono state cancellate: " + data::writerReason(back.message);
}

Written writeOne(const ImportContext& ctx, const ImportDocument& d) {
  journal::SaveLock lock(ctx.rt);
  if (common::Outcome held = lock.take(); !held.ok()) return refusedWith(held.message);
  std::vector<JournalRecord> rows = d.rows;
  Written w = settleNumbers(ctx, rows);
  if (w.kind != Written::Done) return w;
  data::Document doc;
  for (JournalRecord& r : rows) {
    if (trimmed(r.user).empty()) r.user = ctx.user;
    doc.append("mov", common::fieldValues(r));
  }
  data::DocumentWriter writer(ctx.rt, writerOptions());
  if (std::string problem = writer.validate(doc); !problem.empty()) return refusedWith(problem);
  const data::WriteOutcome out = writer.write(doc);
  if (out.ok()) return w;
  std::string why = data::writerReason(out.message);
  if (out.stage == data::WriteStage::Writing) {
    const std::string removed = removeWritten(ctx, out);
    if (!removed.empty()) why += "\n" + removed;
  }
  return refusedWith(why);
}

}  // namespace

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
