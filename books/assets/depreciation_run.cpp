// The year's quotas and the year-end values of the assets, in one write.
#include "books/assets/depreciation_run.h"

#include <map>
#include <string>

#include "books/assets/asset_data.h"
#include "platform/core/text.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::assets {

namespace {

// The removal of the quota records of the year: identity blanked, then deleted.
void removeYear(dbf::WorkArea& sfa, const std::string& year, data::Document& doc) {
  data::TableVisit visit(sfa);
  sfa.setOrder(2);
  for (sfa.seek(Value::text(year), true, false); !sfa.eof() && sfa.text("ANNO") == year; sfa.skip(1)) {
    doc.replace("sfa", sfa.recno(), {{"CODICE", Value::text("")}, {"ANNO", Value::text("")}});
    doc.erase("sfa", sfa.recno());
  }
}

class CategoryCache {
 public:
  explicit CategoryCache(Runtime& rt) : rt_(rt) {}
  double coefficient(const std::string& code) {
    auto it = rates_.find(code);
    if (it == rates_.end()) {
      const std::optional<Category> c = findCategory(rt_, code);
      it = rates_.emplace(code, c ? c->coefficient : 0.0).first;
    }
    return it->second;
  }

 private:
  Runtime& rt_;
  std::map<std::string, double> rates_;
};

void addAsset(dbf::WorkArea& csp, dbf::WorkArea& sfa, const RunDate& when, CategoryCache& categories,
              data::Document& doc) {
  QuotaInput in = quotaInputOf(csp, when.year);
  in.runDate = when.date;
  in.yearLength = when.yearLength;
  in.previousFund = fundBefore(sfa, csp.text("CODICE"), when.year);
  in.coefficient = categories.coefficient(csp.text("CATEGO"));
  const QuotaResult r = computeQuota(in);
  data::FieldValues fields = {{"VALAMMF", amountValue(r.depreciableNet)}, {"FONDOFF", amountValue(r.fund)},
                              {"VALCONF", amountValue(r.residual)},       {"FONDOFFD", amountValue(r.disposedFund)},
                              {"STORICOD", amountValue(r.disposedCost)}};
  if (r.typeAfter != in.type) fields.emplace_back("CALCAMM", Value::text(std::string(1, r.typeAfter)));
  doc.replace("csp", csp.recno(), std::move(fields));
  if (!r.quotaRecord) return;
  doc.append("sfa", {{"CODICE", Value::text(csp.text("CODICE"))},
                     {"ANNO", Value::text(std::to_string(when.year))},
                     {"DATA", Value::date(when.date)},
                     {"QUOTA", amountValue(r.quota)}});
}

}  // namespace

common::Outcome DepreciationRun::run(Runtime& rt, const RunDate& when) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return common::Outcome::refused("Archivi dei cespiti non aperti.");
  data::Document doc;
  removeYear(*sfa, std::to_string(when.year), doc);
  CategoryCache categories(rt);
  {
    data::TableVisit visit(*csp);
    csp->setOrder(1);
    for (csp->goTop(); !csp->eof(); csp->skip(1)) addAsset(*csp, *sfa, when, categories, doc);
  }
  if (doc.empty()) return common::Outcome::done();
  data::WriterOptions options;
  options.askOnLock = false;
  return common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
}

}  // namespace kob::assets
