// The lot table kept in step with the rows of `mag`.
#include "books/warehouse/lots.h"

#include <set>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/journal/document_types.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

using common::MovField;
using LotKey = std::pair<std::string, std::string>;  // article, lot (padded)

// Articles are padded to 6 characters and lots to 15, matching the widths of the key fields.
std::string articleKey(std::string_view a) { return padRight(a, 6); }
std::string lotKey(std::string_view l) { return padRight(l, 15); }

// The record numbers of the rows of one lot of an article (order 10).
std::vector<uint32_t> lotRows(dbf::WorkArea& mag, const std::string& article, const std::string& lot) {
  // The lookup switches `mag` to lot order and leaves it there. It collects the lot's rows from
  // the exact seek until the article-plus-lot key changes.
  std::vector<uint32_t> out;
  mag.setOrder(mag_order::kByLot);
  const std::string key = article + lot;
  if (!mag.seek(Value::text(key), false, false) || !mag.found()) return out;
  for (; !mag.eof(); mag.skip(1)) {
    if (mag.text(MovField::kCode) + mag.text("CODLOT") != key) break;
    out.push_back(mag.recno());
  }
  return out;
}

bool inScope(const std::string& article, std::string_view single) {
  // A blank `single` puts every article in scope.
  return trimRight(single).empty() || article == articleKey(single);
}

}  // namespace

common::Outcome Lots::rebuild(Runtime& rt, std::string_view single) {
  data::TableVisit lot(rt, "lot");
  data::TableVisit mag(rt, "mag");
  if (!lot || !mag) return common::Outcome::refused("Archivi dei lotti non aperti.");
  data::Document doc;
  std::set<LotKey> kept;
  lot->setOrder(0);
  for (lot->goTop(); !lot->eof(); lot->skip(1)) {
    const LotKey k{lot->text("CODART"), lot->text("CODLOT")};
    if (!inScope(k.first, single)) continue;
    // A lot record is erased when it has no expiry date, when no `mag` row has its lot, or when
    // the same article and lot was already kept by an earlier record.
    if (lot->date("SCADENZA").empty() || lotRows(*mag, k.first, k.second).empty() || kept.count(k)) {
      doc.erase("lot", lot->recno());
      continue;
    }
    kept.insert(k);
    // A kept lot's quantity is recomputed from stock.
    doc.replace("lot", lot->recno(), {{"QUANT", Value::number(Stock::lot(rt, k.first, k.second), 12, 2)}});
  }
  WarehouseTypes types(rt);
  std::set<LotKey> added;
  mag->setOrder(mag_order::kByLot);
  const bool all = trimRight(single).empty();
  // The scan covers every row from the top, or starts at the single article and stops once past
  // it.
  for (all ? mag->goTop() : mag->seek(Value::text(articleKey(single)), true, false); !mag->eof(); mag->skip(1)) {
    const LotKey k{mag->text(MovField::kCode), mag->text("CODLOT")};
    if (!all && k.first != articleKey(single)) break;
    // Lots already in the table, lots already added, and rows of non-general types add nothing.
    if (kept.count(k) || added.count(k) || !types.of(mag->text(MovField::kType)).general()) continue;
    added.insert(k);
    doc.append("lot", {{"CODART", Value::text(k.first)},
                       {"CODLOT", Value::text(k.second)},
                       {"QUANT", Value::number(Stock::lot(rt, k.first, k.second), 12, 2)}});
  }
  // With nothing to change, the writer is not called.
  if (doc.empty()) return common::Outcome::done();
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

std::string Lots::renameRefusal(Runtime& rt, std::string_view article, std::string_view newLot) {
  if (trimRight(newLot).empty()) return "Codice lotto obbligatorio.";
  data::TableVisit mag(rt, "mag");
  if (!mag) return "Archivio di magazzino non aperto.";
  // The article is padded here, so the check matches the keys of `mag`'s rows.
  if (!lotRows(*mag, articleKey(article), lotKey(newLot)).empty())
    return "Codice lotto gi\xE0 presente nei movimenti dell'articolo.";
  return "";
}

common::Outcome Lots::rename(Runtime& rt, std::string_view article, std::string_view oldLot, std::string_view newLot) {
  data::TableVisit lot(rt, "lot");
  data::TableVisit mag(rt, "mag");
  if (!lot || !mag) return common::Outcome::refused("Archivi dei lotti non aperti.");
  const std::string a = articleKey(article), from = lotKey(oldLot), to = lotKey(newLot);
  // The new code is checked before the lot is looked up.
  if (std::string why = renameRefusal(rt, article, newLot); !why.empty()) return common::Outcome::refused(why);
  lot->setOrder(1);
  if (!lot->seek(Value::text(a + from), false, false) || !lot->found())
    return common::Outcome::refused("Lotto inesistente.");
  data::Document doc;
  doc.replace("lot", lot->recno(), {{"CODLOT", Value::text(to)}});
  // Opening stock is taken to be a row of type "RI" dated 1 January of the current year. Because
  // all changes are only gathered in `doc`, such a row refuses the whole rename with nothing
  // written.
  const Date opening = Date::fromYmd(journal::DocumentTypes::currentYear(rt), 1, 1);
  for (uint32_t rec : lotRows(*mag, a, from)) {
    mag->goTo(rec);
    if (mag->text(MovField::kType) == "RI" && mag->date(MovField::kDate) == opening)
      return common::Outcome::refused("Lotto con rimanenze iniziali:\nimpossibile modificarne il codice");
    doc.replace("mag", rec, {{"CODLOT", Value::text(to)}});
  }
  // The writer waits two seconds for locks without asking the user. A record it cannot lock
  // therefore refuses the whole write.
  data::WriterOptions options;
  options.lockSeconds = 2;
  options.askOnLock = false;
  return common::Outcome::of(data::DocumentWriter(rt, options).write(doc));
}

}  // namespace kob::warehouse
