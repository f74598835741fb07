// The write of a planned transformation: one posting through the journal's
// gateway of the invoices' journal documents with every change of `mag`
// (new documents, the sources' rows), under the save lock and the file
// locks of the tables, after the numbers are checked once more under those
// locks.
#include <string>
#include <utility>

#include "books/journal/journal_gateway.h"
#include "books/warehouse/document_transform.h"

namespace kob::warehouse {

namespace {

// Each issued number is still free, and no later-dated document holds it.
std::string numbersStillFree(Runtime& rt, const TransformPlan& plan, Date date) {
  for (const IssuedDocument& doc : plan.issued)
    if (freeNumber(rt, plan.target, doc.number, date) != doc.number) return kDateSequence;
  return {};
}

std::string closingNote(const TransformResult& r) {
  return "\xA7\xA7Operazione terminata correttamente\xA7\xA7Sono stati emessi i documenti\xA7" "dal n. " + r.first +
         " al n. " + r.last + "\xA7\xA7per un totale di n. " + std::to_string(r.count) + " documenti\xA7\xA7";
}

// The posting of the plan; the changes of `mag` are moved into it (and
// back once it is written or refused).
journal::Posting postingOf(TransformPlan& plan, Date date) {
  journal::Posting p;
  for (const IssuedDocument& doc : plan.issued) {
    if (doc.journal.empty()) continue;
    p.documents.emplace_back();
    p.documents.back().added = doc.journal;
  }
  p.others = std::move(plan.changes);
  p.checks.push_back([&plan, date](Runtime& r) { return numbersStillFree(r, plan, date); });
  p.options.lockWholeTables = true;
  p.options.askOnLock = false;
  p.options.lockSeconds = 2;
  return p;
}

void count(const TransformPlan& plan, TransformResult& result) {
  result.first = plan.issued.front().number;
  result.last = plan.issued.back().number;
  result.count = static_cast<int>(plan.issued.size());
}

}  // namespace

TransformResult writeTransform(Runtime& rt, const TransformRequest& request, TransformPlan& plan) {
  TransformResult result;
  if (!plan.ok()) {
    static_cast<common::Outcome&>(result) = plan;
    return result;
  }
  if (plan.issued.empty()) return result;
  count(plan, result);
  journal::Posting posting = postingOf(plan, request.date);
  const common::Outcome out = journal::JournalGateway::post(rt, posting);
  plan.changes = std::move(posting.others);
  if (!out.ok()) {
    static_cast<common::Outcome&>(result) = out;
    return result;
  }
  result.message = closingNote(result);
  return result;
}

TransformResult runTransform(Runtime& rt, const TransformRequest& request, const std::vector<SourceDocument>& ticked) {
  TransformPlan plan = planTransform(rt, request, ticked);
  if (!plan.ok() || plan.issued.empty() || request.definitive) return writeTransform(rt, request, plan);
  TransformResult result;
  count(plan, result);
  result.issued = std::move(plan.issued);
  return result;
}

}  // namespace kob::warehouse
