// Typed readers of the fixed-asset tables.
#include "books/assets/asset_data.h"

#include <cstdlib>

#include "books/common/code_record.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::assets {

namespace {

// A slice of FILLER padded to `width`. A FILLER too short for it gives blanks, so a blank FILLER
// yields blank accounts.
std::string part(const std::string& text, size_t pos, size_t width) {
  if (pos >= text.size()) return std::string(width, ' ');
  return padRight(text.substr(pos, width), width);
}

}  // namespace

// FILLER is read as characters 0-4 for the coefficient, 5-10 for the asset account, 11-16 for the
// expense account and 17-22 for the fund account. This is the layout categoryFiller writes.
Category categoryOf(std::string code, const std::string& descr, const std::string& filler) {
  Category c;
  c.code = padRight(code, 3);
  c.name = std::string(trimRight(descr));
  c.coefficient = parseNumber(trimmed(part(filler, 0, 5)));
  c.assetAccount = part(filler, 5, 6);
  c.expenseAccount = part(filler, 11, 6);
  c.fundAccount = part(filler, 17, 6);
  return c;
}

std::string categoryFiller(double coefficient, const std::string& asset, const std::string& expense,
                           const std::string& fund) {
  // 5 + 6 + 6 + 6 = 23 characters, each account padded even when shorter.
  return formatFixed(coefficient, 5, 2) + padRight(asset, 6) + padRight(expense, 6) + padRight(fund, 6);
}

std::string coefficientText(const std::optional<Category>& c) {
  return c ? formatFixed(c->coefficient, 6, 2) : std::string(6, ' ');
}

bool definitiveYear(Runtime& rt) { return common::codeRecordChar(rt, "A101", "DESCR", 4) == 'S'; }

std::optional<Category> findCategory(Runtime& rt, std::string_view code) {
  // The key is the kind letter followed by the code padded to 3, so a code of "A1" is looked up as
  // "Q" + "A1 ".
  const std::string key = std::string(1, kCategoryKind) + padRight(std::string(code), 3);
  const auto fields = common::codeRecordFields(rt, key, {"DESCR", "FILLER"});
  if (!fields) return std::nullopt;
  return categoryOf(std::string(code), (*fields)[0], (*fields)[1]);
}

std::string categoryAccountLine(Runtime& rt, std::string_view category, int n) {
  const std::optional<Category> c = findCategory(rt, category);
  if (!c) return {};
  // Any `n` other than 1 or 2 gives the fund account.
  const std::string& account = n == 1 ? c->assetAccount : n == 2 ? c->expenseAccount : c->fundAccount;
  std::string name;
  data::TableVisit pdc(rt, "pdc");
  // Without an open `pdc`, or with an account missing from it, the line is the account followed by
  // a lone blank.
  if (pdc) {
    pdc->setOrder(1);
    if (pdc->seek(Value::text(account), false, false) && pdc->found()) name = std::string(trimRight(pdc->text("DENOMI")));
  }
  return account + " " + name;
}

Cents fundBefore(dbf::WorkArea& sfa, std::string_view code, int year) {
  data::TableVisit visit(sfa);
  sfa.setOrder(1);
  const std::string key = padRight(std::string(code), 6);
  Cents sum;
  // Walks every quota record of the code. ANNO is read with atoi, so only years up to `year` - 1
  // are summed, and a blank ANNO counts as 0 and is summed.
  for (sfa.seek(Value::text(key), true, false); !sfa.eof() && sfa.text("CODICE") == key; sfa.skip(1)) {
    if (std::atoi(sfa.text("ANNO").c_str()) <= year - 1) sum += sfa.cents("QUOTA");
  }
  return sum;
}


Value amountValue(Cents c) { return Value::number(c.amount(), 13, 2); }

QuotaInput quotaInputOf(dbf::WorkArea& csp, int year) {
  QuotaInput in;
  in.year = year;
  in.cost = csp.cents("STORICO");
  in.depreciable = csp.cents("VALAMM");
  in.realisable = csp.cents("REALIZZO");
  in.protocolDate = csp.date("DATAPROT");
  in.entryDate = csp.date("DATINI");
  in.disposalDate = csp.date("DATFIN");
  const std::string type = csp.text("CALCAMM");
  // A blank calculation type counts as "S".
  in.type = type.empty() || type[0] == ' ' ? 'S' : type[0];
  in.correction = csp.number("COEFFCOR");
  return in;
}

}  // namespace kob::assets
