// The situation of one warehouse.
#include "books/stock/warehouse_situation.h"

#include "books/stock/stock_tables.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::stock {
namespace {

bool warehouseClass(char c) { return c != '\0' && std::string("AVCSIOQ").find(c) != std::string::npos; }

// Empty text gives a blank, so an empty class or letter fails its test.
char firstChar(const std::string& s) { return s.empty() ? ' ' : s[0]; }

bool passes(dbf::WorkArea& mag, WarehouseTypes& types, const WarehouseFilter& f) {
  if (mag.text("CONTIP") != "M" || !warehouseClass(firstChar(mag.text("CDOC"))) || !countedLetter(firstChar(mag.text("RIGA"))))
    return false;
  const Date d = mag.date("DATA");
  if ((!f.from.empty() && d < f.from) || (!f.to.empty() && d > f.to)) return false;
  // Both sides are padded to two characters, so "1" equals "1 ".
  if (!trimmed(f.warehouse).empty() && padRight(mag.text("NMAGAZ"), 2) != padRight(f.warehouse, 2)) return false;
  if (!trimmed(f.article).empty() && padRight(mag.text("CODICE"), 6) != padRight(f.article, 6)) return false;
  // A blank type accepts any document type; otherwise the row's type must be of that warehouse
  // type.
  return f.type == ' ' || types.of(mag.text("CAUS")) == f.type;
}

// Amounts are added as cents and quantities as hundredths. Rows of type "RI" add only to the
// opening amounts, never to the period's debit, credit, in or out.
void add(dbf::WorkArea& mag, StockAmounts& s) {
  const int64_t debit = mag.cents("DARE").count();
  const int64_t credit = mag.cents("AVERE").count();
  const int64_t qty = hundredths(mag.number("QUANT"));
  if (mag.text("CAUS") == "RI") {
    s.openDebit += debit;
    s.openQty += qty;
    s.openCredit += credit;
    return;
  }
  s.debit += debit;
  s.credit += credit;
  const char cls = firstChar(mag.text("CDOC"));
  const bool in = cls == 'A' || cls == 'C' || (cls != 'V' && cls != 'S' && debit != 0);
  (in ? s.qtyIn : s.qtyOut) += qty;
}

}  // namespace

std::map<PartyKey, StockAmounts> WarehouseSituation::read(dbf::WorkArea& mag, WarehouseTypes& types,
                                                          const WarehouseFilter& f, bool byParty) {
  std::map<PartyKey, StockAmounts> sums;
  const int order = mag.order();
  const uint32_t at = mag.recno();
  // The scan runs in natural order; the caller's order and record are restored after it.
  mag.setOrder(0);
  for (mag.goTop(); !mag.eof(); mag.skip(1)) {
    if (!passes(mag, types, f)) continue;
    // The article is padded to 6 and the party to 7; the party is empty when `byParty` is false,
    // so all of an article's rows share one key.
    add(mag, sums[{padRight(mag.text("CODICE"), 6), byParty ? padRight(mag.text("CLIFOR"), 7) : std::string()}]);
  }
  mag.setOrder(order);
  (void)mag.goTo(at);
  return sums;
}

bool WarehouseSituation::write(dbf::WorkArea& table, const std::map<PartyKey, StockAmounts>& sums, bool byParty) {
  // The table is emptied first; a failing empty, append or commit returns false.
  if (!table.zap()) return false;
  for (const auto& [key, s] : sums) {
    if (!table.append(false)) return false;
    table.put("CONTIP", Value::text("M"));
    table.put("CODICE", Value::text(key.first));
    // The party is written without its first character, for example "C001234" as "001234".
    if (byParty) table.put("CLIFOR", Value::text(key.second.substr(key.second.empty() ? 0 : 1)));
    putAmounts(table, s);
  }
  return table.commit();
}

}  // namespace kob::stock
