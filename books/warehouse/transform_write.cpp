// The write of a planned transformation: one all-or-nothing write of every
// new document, the sources' changes and the journal rows of the invoices,
// under the file locks of `mag` and `mov`, after the numbers are checked
// once more under those locks.
#include <string>

#include "books/warehouse/document_transform.h"
#include "vorlan/data/document_writer.h"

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

}  // namespace

TransformResult runTransform(Runtime& rt, const TransformRequest& request, const std::vector<SourceDocument>& ticked) {
  TransformResult result;
  TransformPlan plan = planTransform(rt, request, ticked);
  if (!plan.ok()) {
    static_cast<common::Outcome&>(result) = plan;
    return result;
  }
  if (plan.issued.empty()) return result;
  result.first = plan.issued.front().number;
  result.last = plan.issued.back().number;
  result.count = static_cast<int>(plan.issued.size());
  if (!request.definitive) {
    result.issued = std::move(plan.issued);
    return result;
  }
  data::WriterOptions options;
  options.lockWholeTables = true;
  options.askOnLock = false;
  options.lockSeconds = 2;
  data::DocumentWriter writer(rt, options);
  const Date date = request.date;
  writer.addCheck([&plan, date](Runtime& r) { return numbersStillFree(r, plan, date); });
  const data::WriteOutcome out = writer.write(plan.changes);
  if (!out.ok()) {
    static_cast<common::Outcome&>(result) = common::Outcome::of(out);
    return result;
  }
  result.message = closingNote(result);
  return result;
}

}  // namespace kob::warehouse
