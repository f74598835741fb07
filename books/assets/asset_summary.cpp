// KOB_STXCAT: the summaries of the depreciable assets by category and by
// depreciation expense account.
#include "books/assets/asset_summary.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "books/assets/asset_data.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::assets {

namespace {

// Shown by KOB_STXCAT when csp has no record at all, in which case nothing is printed.
constexpr const char* kEmpty = "Archivio cespiti vuoto";

// Looks up the exact key, the code padded to 6 followed by the year, in order 1. A missing quota
// counts as zero.
Cents yearQuota(dbf::WorkArea& sfa, const std::string& code, int year) {
  data::TableVisit visit(sfa);
  sfa.setOrder(1);
  const std::string key = padRight(code, 6) + std::to_string(year);
  if (!sfa.seek(Value::text(key), false, false) || !sfa.found()) return Cents();
  return sfa.cents("QUOTA");
}

// The amounts of the current asset of `csp`.
SummaryAmounts assetAmounts(dbf::WorkArea& csp, dbf::WorkArea& sfa, int year) {
  const std::string code = csp.text("CODICE");
  const Date disposal = csp.date("DATFIN");
  // An empty DATFIN means in service. A disposal year before the run year counts as earlier, and
  // any other disposal as of the year. With a disposal in Y-1 and run year Y, previous is net of
  // FONDOFFD and disposed is zero.
  const bool earlier = !disposal.empty() && disposal.year() < year;
  const bool ofTheYear = !disposal.empty() && !earlier;
  const Cents previous = fundBefore(sfa, code, year);
  const Cents disposedFund = csp.cents("FONDOFFD");
  SummaryAmounts a;
  a.cost = csp.cents("STORICO") - csp.cents("STORICOD");
  a.quota = yearQuota(sfa, code, year);
  a.previous = earlier ? previous - disposedFund : previous;
  a.disposed = ofTheYear ? -disposedFund : Cents();
  // FONDOFFD is subtracted whatever the disposal date. With previous 600, quota 200, FONDOFFD 0
  // and cost 1000, fund is 800 and residual 200.
  a.fund = previous + a.quota - disposedFund;
  a.residual = a.cost - a.fund;
  return a;
}

// One asset's code, name and category, with its amounts, as the two summaries consume them.
struct AssetAmounts {
  std::string code, name, category;
  SummaryAmounts amounts;
};

// Every asset in category order (category, protocol date and number, code).
std::vector<AssetAmounts> assetsByCategory(Runtime& rt, int year) {
  std::vector<AssetAmounts> out;
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return out;
  data::TableVisit visit(*csp);
  // summaryByCategory groups consecutive assets, so it depends on this order keeping each
  // category's assets together.
  csp->setOrder(4);
  for (csp->goTop(); !csp->eof(); csp->skip(1))
    out.push_back({csp->text("CODICE"), std::string(trimRight(csp->text("DENOMI"))), csp->text("CATEGO"),
                   assetAmounts(*csp, *sfa, year)});
  return out;
}

// Returns an empty name when pdc is not open or the account is not found. The name is
// right-trimmed.
std::string accountName(Runtime& rt, const std::string& account) {
  data::TableVisit pdc(rt, "pdc");
  if (!pdc) return {};
  pdc->setOrder(1);
  if (!pdc->seek(Value::text(account), false, false) || !pdc->found()) return {};
  return std::string(trimRight(pdc->text("DENOMI")));
}

// Cuts or pads to exactly n characters. With n 4, "ab" gives "ab  " and "abcdef" gives "abcd".
std::string leftPart(const std::string& s, size_t n) { return padRight(s.substr(0, std::min(n, s.size())), n); }

// Builds one array value per summary line, in line order, so that index k of every column belongs
// to line k.
Value column(const std::vector<SummaryLine>& lines, Cents SummaryAmounts::*field) {
  std::vector<Value> out;
  for (const SummaryLine& l : lines) out.push_back(amountValue(l.amounts.*field));
  return Value::array(std::move(out));
}

// The private arrays are parallel by index and live only for this call. The result is true only
// when dataPrint returns 0.
bool print(Runtime& rt, const char* layout, const std::vector<SummaryLine>& lines, const std::string& device,
           const std::string& file) {
  std::vector<Value> kinds, texts;
  for (const SummaryLine& l : lines) {
    kinds.push_back(Value::text(std::string(1, l.kind)));
    texts.push_back(Value::text(l.text));
  }
  PrivateScope scope(rt);
  scope.declare("aTipo", Value::array(std::move(kinds)));
  scope.declare("aDesc", Value::array(std::move(texts)));
  scope.declare("aCosto", column(lines, &SummaryAmounts::cost));
  scope.declare("aQuota", column(lines, &SummaryAmounts::quota));
  scope.declare("aPrec", column(lines, &SummaryAmounts::previous));
  scope.declare("aDism", column(lines, &SummaryAmounts::disposed));
  scope.declare("aFondo", column(lines, &SummaryAmounts::fund));
  scope.declare("aRes", column(lines, &SummaryAmounts::residual));
  scope.declare("nRiga", Value::number(1));
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text(device);
  request.file = file;
  request.message = "Riepilogo ammortamenti";
  return report::dataPrint(rt, request) == 0;
}

// Does nothing if the tables cannot be opened. Otherwise it prints only for a non-empty csp and a
// chosen device, and closes every work area at the end, printed or not.
Value fnStxCat(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, "semnet\xA7pdc\xA7tabe\xA7sfa\xA7" "csp")) return Value();
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  bool empty = true;
  if (csp) {
    data::TableVisit visit(*csp);
    csp->goTop();
    empty = csp->eof();
  }
  if (empty) {
    forms::msgStop(rt, kEmpty);
  } else if (const std::optional<std::string> device = report::outputDevice(rt, "*")) {
    printSummaries(rt, Value::text(*device), {});
  }
  rt.service<dbf::WorkAreas>().closeAll();
  return Value();
}

}  // namespace

// Adds every amount field by field, so group and grand totals keep all six columns.
SummaryAmounts& SummaryAmounts::operator+=(const SummaryAmounts& o) {
  cost += o.cost;
  quota += o.quota;
  previous += o.previous;
  disposed += o.disposed;
  fund += o.fund;
  residual += o.residual;
  return *this;
}

// The inner loop advances i through one category's run, and each run gives its 'A' lines then a
// 'T'. Categories "01", "01", "02" give A, A, T, A, T, and then G.
std::vector<SummaryLine> summaryByCategory(Runtime& rt, int year) {
  std::vector<SummaryLine> out;
  const std::vector<AssetAmounts> assets = assetsByCategory(rt, year);
  SummaryLine total{'G', "Totali", {}};
  for (size_t i = 0; i < assets.size();) {
    const std::string category = assets[i].category;
    // An unknown category still gets its group, with a blank name padded to 20.
    const std::optional<Category> c = findCategory(rt, category);
    SummaryLine group{'T', category + " " + leftPart(c ? c->name : std::string(), 20), {}};
    for (; i < assets.size() && assets[i].category == category; ++i) {
      out.push_back({'A', assets[i].code + " " + leftPart(assets[i].name, 15), assets[i].amounts});
      group.amounts += assets[i].amounts;
    }
    out.push_back(group);
    total.amounts += group.amounts;
  }
  // With no assets the result stays empty, with not even a grand total, and printSummaries reads
  // that as nothing to print.
  if (!assets.empty()) out.push_back(total);
  return out;
}

std::vector<SummaryLine> summaryByAccount(Runtime& rt, int year) {
  std::vector<SummaryLine> out;
  const std::vector<AssetAmounts> assets = assetsByCategory(rt, year);
  std::map<std::string, SummaryAmounts> byAccount;
  for (const AssetAmounts& a : assets) {
    const std::optional<Category> c = findCategory(rt, a.category);
    // An asset whose category is missing is summed under an account of six spaces. The map returns
    // the accounts in ascending text order.
    byAccount[c ? c->expenseAccount : std::string(6, ' ')] += a.amounts;
  }
  SummaryLine total{'G', "Totali", {}};
  for (const auto& [account, amounts] : byAccount) {
    out.push_back({'A', account + " " + leftPart(accountName(rt, account), 17), amounts});
    total.amounts += amounts;
  }
  if (!assets.empty()) out.push_back(total);
  return out;
}

bool printSummaries(Runtime& rt, const Value& device, const std::string& file) {
  // The year is read from the private CODAN with atoi, so text that is not a number gives year 0.
  const int year = std::atoi(rt.service<Variables>().text("CODAN").c_str());
  const std::string code = device.isText() ? device.textCopy() : std::string();
  const std::vector<SummaryLine> byCategory = summaryByCategory(rt, year);
  if (byCategory.empty()) return false;
  // If the category print fails, the account summary is not printed. With an empty file name,
  // neither summary gets a suffix.
  if (!print(rt, "stregbs", byCategory, code, file.empty() ? file : file + "_cat")) return false;
  return print(rt, "stregbc", summaryByAccount(rt, year), code, file.empty() ? file : file + "_conti");
}

void registerAssetSummary(Runtime& rt) { rt.functions().add("KOB_STXCAT", fnStxCat); }

}  // namespace kob::assets
