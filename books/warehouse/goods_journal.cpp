// GENERAMOVDAMAG: the journal rows of a goods invoice built from its goods rows.
#include "books/warehouse/goods_journal.h"

#include <map>
#include <tuple>

#include "books/warehouse/stock.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

// The counterpart account of an article, read from `art` in order 1 with the code padded to 6:
// CPARTV for a sales document, CPARTA otherwise. It gives "" when `art` is not open or has no such
// article.
std::string counterpart(Runtime& rt, const std::string& article, bool sales) {
  data::TableVisit art(rt, "art");
  if (!art) return "";
  art->setOrder(1);
  if (!art->seek(Value::text(padRight(article, 6)), false, false) || !art->found()) return "";
  return art->text(sales ? "CPARTV" : "CPARTA");
}

}  // namespace

std::vector<journal::EditRow> GoodsJournal::rows(Runtime& rt, const std::vector<MagEditRow>& goods,
                                                 const journal::DocumentKey& key) {
  const bool sales = isSalesSide(key.cls);
  using Group = std::tuple<std::string, std::string, std::string>;  // kind, account, VAT code
  std::map<Group, std::pair<Cents, Cents>> totals;
  std::vector<Group> order;
  for (const MagEditRow& r : goods) {
    // Description rows and rows with a blank kind add nothing to the journal.
    if (r.description() || trimRight(r.kind).empty()) continue;
    // An article with no counterpart gives an account of six spaces, so all such article rows of
    // one VAT code fall into a single "G" group.
    const Group g = r.article() ? Group{"G", padRight(counterpart(rt, r.code, sales), 6), r.vatCode}
                                : Group{r.kind, r.code, r.vatCode};
    // The map sums the groups, but it would yield them sorted. `order` keeps them in the order
    // they first appear, so the journal rows follow the goods rows.
    auto [it, fresh] = totals.try_emplace(g);
    if (fresh) order.push_back(g);
    // Amounts are summed in Cents. Example: two article rows with the same counterpart and VAT
    // code, at 10.00 and 5.50, give one row of 15.50.
    it->second.first += Cents::of(r.amount);
    it->second.second += Cents::of(r.vat);
  }
  std::vector<journal::EditRow> out;
  for (const Group& g : order) {
    journal::EditRow e;
    std::tie(e.kind, e.code, e.vatCode) = g;
    e.side = sales ? "A" : "D";
    // `totals[g]` always finds an entry here, because every group in `order` was inserted by
    // `try_emplace` above.
    e.amount = totals[g].first.amount();
    e.vat = totals[g].second.amount();
    e.refType = key.type;
    e.refNumber = key.number;
    e.refDate = key.date;
    out.push_back(std::move(e));
  }
  return out;
}

bool GoodsJournal::fill(Runtime& rt, const std::vector<MagEditRow>& goods, const journal::DocumentKey& key) {
  const std::vector<journal::EditRow> made = rows(rt, goods, key);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) return false;
  // `tmov` is emptied first, so afterwards it holds only this invoice's rows.
  tmov->zap();
  for (const journal::EditRow& e : made) journal::appendEditRow(*tmov, e);
  tmov->commit();
  tmov->goTop();
  return true;
}

}  // namespace kob::warehouse
