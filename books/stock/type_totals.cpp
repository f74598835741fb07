// The totals of the article rows per document type.
#include "books/stock/type_totals.h"

#include <map>

#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::stock {
namespace {

// Sums are kept as whole numbers of hundredths and cents, so adding many rows loses nothing to
// floating point.
struct TypeSums {
  int64_t qty = 0, debit = 0, credit = 0;  // hundredths, cents
};

}  // namespace

int writeTypeTotals(dbf::WorkArea& mag, dbf::WorkArea& tcau, Date from, Date to, TotalsBy by) {
  // A std::map keyed on the padded code and the two-character type keeps the keys sorted, which is
  // what writes `tcau` in key order.
  std::map<std::pair<std::string, std::string>, TypeSums> sums;
  const int order = mag.order();
  const uint32_t at = mag.recno();
  // Order 0 visits each row once, whatever index the caller had set; the caller's order and record
  // are put back after the scan.
  mag.setOrder(0);
  for (mag.goTop(); !mag.eof(); mag.skip(1)) {
    const Date d = mag.date("DATA");
    if (mag.text("CONTIP") != "M" || d < from || d > to) continue;
    const std::string key = by == TotalsBy::Article ? padRight(mag.text("CODICE"), 7) : padRight(mag.text("CLIFOR"), 7);
    TypeSums& s = sums[{key, padRight(mag.text("CAUS"), 2)}];
    s.qty += mag.cents("QUANT").count();
    s.debit += mag.cents("DARE").count();
    s.credit += mag.cents("AVERE").count();
  }
  mag.setOrder(order);
  (void)mag.goTo(at);
  // `tcau` is emptied first, so it holds only this run's totals; a failing empty, append or commit
  // returns -1.
  if (!tcau.zap()) return -1;
  for (const auto& [key, s] : sums) {
    if (!tcau.append(false)) return -1;
    tcau.put("CODICE", Value::text(key.first));
    tcau.put("CAUS", Value::text(key.second));
    // Only per-article totals carry a quantity; party totals leave QUANT as the append made it.
    if (by == TotalsBy::Article) tcau.put("QUANT", Value::number(Cents::whole(s.qty).amount(), 14, 2));
    tcau.put("DARE", Value::number(Cents::whole(s.debit).amount(), 15, 2));
    tcau.put("AVERE", Value::number(Cents::whole(s.credit).amount(), 15, 2));
  }
  if (!tcau.commit()) return -1;
  tcau.goTop();
  return static_cast<int>(sums.size());
}

}  // namespace kob::stock
