// The opening stock of the year.
#include "books/stock/opening_stock.h"

#include "books/journal/document_types.h"
#include "books/stock/stock_tables.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"

namespace kob::stock {
namespace {

// Every opening row carries type "RI" and number "000001", which is how replace finds the old
// ones.
constexpr const char* kType = "RI";
constexpr const char* kNumber = "000001";

// Fields common to the head and the article rows: class "I", warehouse "01", the given day, row
// letter, kind and code.
data::FieldValues openingRow(Date day, const char* letter, const char* kind, const std::string& code) {
  return {{"DATA", Value::date(day)},  {"CAUS", Value::text(kType)},   {"NDOC", Value::text(kNumber)},
          {"CDOC", Value::text("I")},  {"RIGA", Value::text(letter)},  {"CONTIP", Value::text(kind)},
          {"CODICE", Value::text(code)}, {"NMAGAZ", Value::text("01")}};
}

}  // namespace

// Example: a closing quantity of 10 valued at 50.00 with a lot of 4 gives the lot 20.00. A lot of
// 12 (above 10), or a closing quantity of 0, gives 0, and the division is never reached.
std::vector<OpeningLine> OpeningStock::lines(dbf::WorkArea& oldMrt, dbf::WorkArea* oldLot) {
  std::vector<OpeningLine> out;
  data::TableVisit visit(oldMrt);
  for (oldMrt.goTop(); !oldMrt.eof(); oldMrt.skip(1)) {
    if (oldMrt.text("CONTIP") != "M") continue;
    const std::string article = oldMrt.text("CODICE");
    const double qfin = oldMrt.number("QFIN");
    const Cents fifo = oldMrt.cents("FIFO");
    bool hasLots = false;
    if (oldLot) {
      data::TableVisit lots(oldLot);
      oldLot->setOrder(1);
      for (oldLot->seek(Value::text(article), true, false); !oldLot->eof() && oldLot->text("CODART") == article;
           oldLot->skip(1)) {
        // Set even for lots of quantity 0, so an article whose lots are all 0 gets no line at all.
        hasLots = true;
        const double qty = oldLot->number("QUANT");
        if (qty == 0) continue;
        const Cents value = qfin == 0 || qfin < qty ? Cents() : Cents::of(qty * (fifo.amount() / qfin));
        out.push_back({article, oldLot->text("CODLOT"), qty, value, oldLot->date("SCADENZA")});
      }
    }
    // An article without lots gets one line only when its closing quantity is nonzero, valued at
    // its whole FIFO value.
    if (!hasLots && qfin != 0) out.push_back({article, "", qfin, fifo, Date()});
  }
  return out;
}

bool OpeningStock::wholeYear(dbf::WorkArea& oldMrs, int year) {
  data::TableVisit visit(oldMrs);
  const auto period = periodOf(oldMrs);
  // True only for a period of exactly 1 January to 31 December of `year`; a table with no period
  // gives false.
  return period && period->first == Date::fromYmd(year, 1, 1) && period->second == Date::fromYmd(year, 12, 31);
}

common::Outcome OpeningStock::replace(Runtime& rt, const std::vector<OpeningLine>& lines, int year, bool lots,
                                      const common::Confirm& confirm) {
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  dbf::WorkArea* lot = lots ? data::openArea(rt, "lot") : nullptr;
  // Missing tables refuse before either question is asked.
  if (!mag || (lots && !lot)) return common::Outcome::refused("Archivi del magazzino non aperti.");
  // The second question comes only after a yes to the first. A No to either returns done with
  // nothing changed.
  if (!confirm(kDeleteQuestion) || !confirm(kCreateQuestion)) return common::Outcome::done();
  const Date day = Date::fromYmd(year, 1, 1);
  data::Document doc;
  {
    data::TableVisit visit(mag);
    mag->setOrder(1);
    for (mag->goTop(); !mag->eof(); mag->skip(1))
      if (mag->text("CAUS") == kType) doc.erase(mag->alias(), mag->recno());
  }
  Cents total;
  for (const OpeningLine& l : lines) total += l.value;
  // The head row's AVERE is the sum of all line values, against the debit value of each article
  // row.
  data::FieldValues head = openingRow(day, "A", "G", journal::DocumentTypes::autoAccount(rt, "012", false));
  head.push_back({"AVERE", Value::number(total.amount(), 12, 2)});
  head.push_back({"DESCR", Value::text("Rimanenze iniziali")});
  doc.append(mag->alias(), head);
  for (const OpeningLine& l : lines) {
    data::FieldValues row = openingRow(day, "R", "M", l.article);
    row.push_back({"CODLOT", Value::text(l.lot)});
    row.push_back({"QUANT", Value::number(l.qty, 11, 2)});
    row.push_back({"DARE", Value::number(l.value.amount(), 12, 2)});
    row.push_back({"DESCR", Value::text("Rimanenze iniziali")});
    doc.append(mag->alias(), row);
    if (!lot || l.lot.empty()) continue;
    data::TableVisit visit(lot);
    lot->setOrder(1);
    // A lot record is added only when the article padded to 6 plus the lot code is not found.
    if (!lot->seek(Value::text(padRight(l.article, 6) + l.lot), false, false) || !lot->found())
      doc.append(lot->alias(), {{"CODART", Value::text(l.article)}, {"CODLOT", Value::text(l.lot)},
                                {"SCADENZA", Value::date(l.expiry)}});
  }
  // Erasures, rows and new lots go out in this single write, and the outcome follows its result.
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

}  // namespace kob::stock
