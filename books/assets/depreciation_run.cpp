// The year's quotas and the year-end values of the assets, in one write.
#include "books/assets/depreciation_run.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "books/assets/asset_data.h"
#include "platform/core/text.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::assets {

namespace {

// The quota records the year holds, by asset code (a second record of the
// same asset is left over, as is one of no asset).
struct StoredQuota {
  // recno addresses the record in the document. quota and date let writeQuota skip a rewrite that
  // would change nothing.
  uint32_t recno = 0;
  Cents quota;
  Date date;
};

class YearQuotas {
 public:
  // Reads the year's records in order 2. The first record per code goes into the map, and a later
  // duplicate goes straight to leftOver_ for removal.
  YearQuotas(dbf::WorkArea& sfa, const std::string& year) {
    data::TableVisit visit(sfa);
    sfa.setOrder(2);
    for (sfa.seek(Value::text(year), true, false); !sfa.eof() && sfa.text("ANNO") == year; sfa.skip(1)) {
      const StoredQuota q{sfa.recno(), sfa.cents("QUOTA"), sfa.date("DATA")};
      if (!byCode_.emplace(sfa.text("CODICE"), q).second) leftOver_.push_back(q.recno);
    }
  }
  // The stored record of `code`, taken out of the set.
  std::optional<StoredQuota> take(const std::string& code) {
    const auto it = byCode_.find(code);
    if (it == byCode_.end()) return std::nullopt;
    const StoredQuota q = it->second;
    // Erasing the taken record means removeRest sees only the records that no asset claimed, so it
    // must run after every asset.
    byCode_.erase(it);
    return q;
  }
  // The records no asset took: identity blanked, then deleted.
  void removeRest(data::Document& doc) {
    for (const auto& [code, q] : byCode_) leftOver_.push_back(q.recno);
    for (uint32_t recno : leftOver_) remove(doc, recno);
  }
  static void remove(data::Document& doc, uint32_t recno) {
    // CODICE and ANNO are blanked before the erase, as deleteAsset does for an asset's quotas.
    doc.replace("sfa", recno, {{"CODICE", Value::text("")}, {"ANNO", Value::text("")}});
    doc.erase("sfa", recno);
  }

 private:
  std::map<std::string, StoredQuota> byCode_;
  std::vector<uint32_t> leftOver_;
};

// Calls findCategory once per distinct code. A missing category is cached as coefficient 0.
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

// The year-end values of the current asset of `csp`, written only where
// they change.
void updateAsset(dbf::WorkArea& csp, const QuotaInput& in, const QuotaResult& r, data::Document& doc) {
  // If the type or any of the five amounts differs, all five are written, and CALCAMM is written
  // too only when the type changed. When only FONDOFF differs, the replace still carries five
  // fields.
  const std::pair<const char*, Cents> amounts[] = {{"VALAMMF", r.depreciableNet},
                                                   {"FONDOFF", r.fund},
                                                   {"VALCONF", r.residual},
                                                   {"FONDOFFD", r.disposedFund},
                                                   {"STORICOD", r.disposedCost}};
  data::FieldValues fields;
  bool changed = r.typeAfter != in.type;
  for (const auto& [name, value] : amounts) {
    fields.emplace_back(name, amountValue(value));
    changed = changed || csp.cents(name) != value;
  }
  if (r.typeAfter != in.type) fields.emplace_back("CALCAMM", Value::text(std::string(1, r.typeAfter)));
  if (changed) doc.replace("csp", csp.recno(), std::move(fields));
}

// The asset's quota record of the year: appended, overwritten where it
// changes, or removed when the asset gets none.
void writeQuota(const std::string& code, const RunDate& when, const QuotaResult& r, YearQuotas& stored,
                data::Document& doc) {
  // The stored record is taken even when no quota is due, so an asset with no quota loses its
  // record here instead of through removeRest.
  const std::optional<StoredQuota> old = stored.take(code);
  if (!r.quotaRecord) {
    if (old) YearQuotas::remove(doc, old->recno);
    return;
  }
  if (!old) {
    doc.append("sfa", {{"CODICE", Value::text(code)},
                       {"ANNO", Value::text(std::to_string(when.year))},
                       {"DATA", Value::date(when.date)},
                       {"QUOTA", amountValue(r.quota)}});
  } else if (old->quota != r.quota || old->date != when.date) {
    doc.replace("sfa", old->recno, {{"DATA", Value::date(when.date)}, {"QUOTA", amountValue(r.quota)}});
  }
}

void addAsset(dbf::WorkArea& csp, dbf::WorkArea& sfa, const RunDate& when, CategoryCache& categories,
              YearQuotas& stored, data::Document& doc) {
  // The stored input is completed with the run date, the year length, the fund before the year and
  // the category coefficient before computeQuota runs.
  QuotaInput in = quotaInputOf(csp, when.year);
  in.runDate = when.date;
  in.yearLength = when.yearLength;
  const std::string code = csp.text("CODICE");
  in.previousFund = fundBefore(sfa, code, when.year);
  in.coefficient = categories.coefficient(csp.text("CATEGO"));
  const QuotaResult r = computeQuota(in);
  updateAsset(csp, in, r, doc);
  writeQuota(code, when, r, stored, doc);
}

}  // namespace

// Loads the stored quotas first and walks the assets in order 1, then removes unclaimed records.
// An empty document means done with no write. The write never asks about locks.
common::Outcome DepreciationRun::run(Runtime& rt, const RunDate& when) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return common::Outcome::refused("Archivi dei cespiti non aperti.");
  data::Document doc;
  YearQuotas stored(*sfa, std::to_string(when.year));
  CategoryCache categories(rt);
  {
    data::TableVisit visit(*csp);
    csp->setOrder(1);
    for (csp->goTop(); !csp->eof(); csp->skip(1)) addAsset(*csp, *sfa, when, categories, stored, doc);
  }
  stored.removeRest(doc);
  if (doc.empty()) return common::Outcome::done();
  data::WriterOptions options;
  options.askOnLock = false;
  return common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
}

}  // namespace kob::assets
