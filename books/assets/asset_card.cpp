// SCHEDA: the card of an asset.
#include "books/assets/asset_card.h"

#include <algorithm>
#include <cstdlib>

#include "books/assets/asset_data.h"
#include "books/assets/print_arrays.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/report/report_functions.h"

namespace kob::assets {

namespace {

std::string label(int from, int year) {
  // Both forms are 18 characters long with four-digit years: "Anno 2019->2021   " and "Anno 2021"
  // followed by nine spaces.
  if (from > 0 && from < year) return "Anno " + std::to_string(from) + "->" + std::to_string(year) + "   ";
  return "Anno " + std::to_string(year) + std::string(9, ' ');
}

std::string partyName(Runtime& rt, const std::string& kind, const std::string& code) {
  data::TableVisit ana(rt, "ana");
  if (!ana || trimmed(code).empty()) return {};
  ana->setOrder(1);
  // The key is the kind followed by the code padded to 6. "F" with "12" looks up "F12    ". The
  // name is blank when the table cannot be opened, the code is blank, or no record is found.
  if (!ana->seek(Value::text(kind + padRight(code, 6)), false, false) || !ana->found()) return {};
  return std::string(trimRight(ana->text("RAGSOC")));
}

Value fnScheda(Runtime& rt, Args&) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (!csp) return Value::logical(false);
  data::TableVisit visit(*csp);
  csp->setOrder(1);
  const std::string code = rt.service<Variables>().text("COD");
  // Prints only when the asset COD is found in order 1, to device "*". The function returns false
  // in every case.
  if (csp->seek(Value::text(padRight(code, 6)), false, false) && csp->found()) printCard(rt, Value::text("*"), {});
  return Value::logical(false);
}

}  // namespace

std::string rateText(Cents quota, Cents depreciable) {
  // A zero depreciable amount gives six blanks instead of a division.
  if (depreciable == Cents()) return std::string(6, ' ');
  // The quota as a percentage of the depreciable amount, 6 wide with 2 decimals and a decimal
  // comma. A quota of 1500.00 on 10000.00 gives 15,00.
  std::string t = formatFixed(quota.amount() * 100 / depreciable.amount(), 6, 2);
  std::replace(t.begin(), t.end(), '.', ',');
  return t;
}

int cardEntryYear(dbf::WorkArea& csp) {
  // DATINI is used when set, otherwise DATAPROT. With both empty the year is 0, and no span label
  // is made.
  const Date entry = csp.date("DATINI").empty() ? csp.date("DATAPROT") : csp.date("DATINI");
  return entry.empty() ? 0 : entry.year();
}

std::vector<CardRow> cardRows(dbf::WorkArea& sfa, const std::string& code, int entryYear, Cents depreciable,
                              int year) {
  std::vector<CardRow> rows;
  std::vector<int> years;
  data::TableVisit visit(sfa);
  sfa.setOrder(1);
  const std::string key = padRight(code, 6);
  Cents fund;
  // The asset's rows are walked in order 1 until the code changes or a row's year passes the card
  // year. fund accumulates the quotas, and residual is what remains of the depreciable amount.
  for (sfa.seek(Value::text(key), true, false); !sfa.eof() && sfa.text("CODICE") == key; sfa.skip(1)) {
    const int y = std::atoi(sfa.text("ANNO").c_str());
    if (y > year) break;
    CardRow r;
    r.quota = sfa.cents("QUOTA");
    fund += r.quota;
    r.fund = fund;
    r.residual = depreciable - fund;
    r.rate = rateText(r.quota, depreciable);
    r.label = label(rows.empty() ? entryYear : 0, y);
    rows.push_back(r);
    years.push_back(y);
  }
  // Only the last kCardRows rows are kept. The first kept row's label then spans from the earliest
  // year (the entry year or the first row's year) to its own year. With three rows dropped from
  // 2015 on, it reads "Anno 2015->2018".
  if (rows.size() > kCardRows) {
    const size_t drop = rows.size() - kCardRows;
    const int from = std::min(entryYear > 0 ? entryYear : years.front(), years.front());
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
    rows.front().label = label(from, years[drop]);
  }
  return rows;
}

bool printCard(Runtime& rt, const Value& device, const std::string& file) {
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  dbf::WorkArea* sfa = data::openArea(rt, "sfa");
  if (!csp || !sfa) return false;
  const int year = std::atoi(rt.service<Variables>().text("CODAN").c_str());
  const std::vector<CardRow> rows =
      cardRows(*sfa, csp->text("CODICE"), cardEntryYear(*csp), csp->cents("VALAMMF"), year);
  // With no depreciation rows nothing is printed, and the function returns false.
  if (rows.empty()) return false;
  const std::optional<Category> c = findCategory(rt, csp->text("CATEGO"));
  // The private variables last until the function returns, so the layout can read them during
  // dataPrint.
  PrivateScope scope(rt);
  scope.declare("AA", textColumn(rows, &CardRow::label, kCardRows));
  scope.declare("AL", textColumn(rows, &CardRow::rate, kCardRows));
  scope.declare("QQ", amountColumn(rows, &CardRow::quota, kCardRows));
  scope.declare("FF", amountColumn(rows, &CardRow::fund, kCardRows));
  scope.declare("SS", amountColumn(rows, &CardRow::residual, kCardRows));
  scope.declare("COEF", Value::text(coefficientText(c)));
  scope.declare("CATNOME", Value::text(c ? c->name : std::string()));
  scope.declare("FORNOME", Value::text(partyName(rt, "F", csp->text("CODFOR"))));
  scope.declare("nRiga", Value::number(1));
  report::PrintRequest request;
  request.layout = "stsche";
  request.device = device;
  request.file = file;
  request.message = "Scheda cespite";
  // True when dataPrint returns 0.
  return report::dataPrint(rt, request) == 0;
}

void registerAssetCard(Runtime& rt) { rt.functions().add("SCHEDA", fnScheda); }

}  // namespace kob::assets
