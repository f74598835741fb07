// STATMOV: the counts of documents and rows of the current company.
#include "books/company/settings/settings_stats.h"

#include "books/common/journal_row.h"
#include "platform/core/picture.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/wait_window.h"

namespace kob::company {

using common::MovField;

namespace {

// Text of the wait window that show() keeps open while the counts run.
constexpr const char* kWait = "Attendere prego \xA7\xA7 elaborazione in corso ..... ";

// Opens a table for the count (when not open) and closes it again at the end.
class CountedTable {
 public:
  // Remembers the selected area in old_ so the destructor can reselect it. An already open table
  // is used as it is and never closed here; otherwise getArea opens it and opened_ records that
  // the destructor must close it. When neither works area_ stays null, so callers must check
  // area() before calling each().
  CountedTable(Runtime& rt, const char* name) : areas_(rt.service<dbf::WorkAreas>()), old_(areas_.currentNumber()) {
    area_ = areas_.find(name);
    if (!area_ && data::getArea(rt, name, false, false)) {
      area_ = areas_.find(name);
      opened_ = area_ != nullptr;
    }
  }
  // Closes only what this object opened, then reselects the earlier area only while an area with
  // that number still exists.
  ~CountedTable() {
    if (opened_) areas_.close(area_->number());
    if (areas_.area(old_)) areas_.select(old_);
  }
  CountedTable(const CountedTable&) = delete;
  CountedTable& operator=(const CountedTable&) = delete;

  dbf::WorkArea* area() const { return area_; }

  // Visits every record that is not deleted, in record order, keeping the
  // table's order and record where they were.
  template <class Visit>
  uint64_t each(Visit visit) {
    // Requires a non-null area_; the table is selected for the walk.
    dbf::WorkAreas::Selection sel(areas_, area_->number());
    const int order = area_->order();
    const uint32_t back = area_->recno();
    uint64_t n = 0;
    // Order 0 walks in physical record order, so each record is seen once whatever index was
    // active; the saved order and record are put back afterwards.
    area_->setOrder(0);
    for (area_->goTop(); !area_->eof(); area_->skip(1))
      if (!area_->deleted()) {
        ++n;
        visit(*area_);
      }
    area_->setOrder(order);
    area_->goTo(back);
    return n;
  }

 private:
  dbf::WorkAreas& areas_;
  int old_;
  dbf::WorkArea* area_ = nullptr;
  bool opened_ = false;
};

// A non-text value gives "", so comparisons with "A" or "V" simply fail.
std::string fieldText(dbf::WorkArea& a, int pos) {
  Value v = a.get(pos);
  return v.isText() ? v.textCopy() : std::string();
}

bool warehouseTableExists(Runtime& rt) {
  const Value* code = rt.service<Variables>().find("CODAZ");
  // For example, CODAZ "001" gives "mag001.dbf"; a missing or non-text CODAZ gives "mag.dbf".
  const std::string name = "mag" + (code && code->isText() ? code->textCopy() : std::string()) + ".dbf";
  return rt.service<files::FileSystem>().exists(data::filePath(rt, name));
}

std::string counted(Runtime& rt, uint64_t n) {
  // The picture has room for eight digits.
  return Picture::parse("@E 99,999,999").format(Value::number(static_cast<double>(n)), rt.settings());
}

}  // namespace

std::optional<MovementCounts> MovementStats::count(Runtime& rt) {
  MovementCounts c;
  {
    // The inner block ends the journal's CountedTable, closing the journal if it was opened here,
    // before the warehouse table is opened.
    CountedTable journal(rt, "mov");
    if (!journal.area()) return std::nullopt;
    // fieldPos is 1-based while get() takes 0-based positions, hence the minus one.
    const int riga = journal.area()->fieldPos(MovField::kLetter) - 1;
    const int cdoc = journal.area()->fieldPos(MovField::kClass) - 1;
    // rows counts every live journal row; the visitor counts as documents only rows with letter
    // "A", split by class into purchases, sales and the rest.
    c.rows = journal.each([&](dbf::WorkArea& a) {
      if (fieldText(a, riga) != "A") return;
      const std::string cls = fieldText(a, cdoc);
      if (cls == "A")
        ++c.purchases;
      else if (cls == "V")
        ++c.sales;
      else
        ++c.others;
    });
  }
  if (warehouseTableExists(rt)) {
    CountedTable warehouse(rt, "mag");
    if (warehouse.area()) c.warehouseRows = warehouse.each([](dbf::WorkArea&) {});
  }
  return c;
}

std::string MovementStats::report(Runtime& rt, const MovementCounts& c) {
  std::string out = "STATISTICHE MOVIMENTI AZIENDA\xA7\xA7";
  out += "N. Fatture di acquisto" + counted(rt, c.purchases) + "\xA7";
  out += "N. Fatture di vendita " + counted(rt, c.sales) + "\xA7";
  out += "N. Documenti di PN    " + counted(rt, c.others) + "\xA7";
  out += "N. Movimenti Contabili" + counted(rt, c.rows);
  // The warehouse line appears only when there is at least one live warehouse row, so a missing or
  // empty table adds nothing.
  if (c.warehouseRows > 0) out += "\xA7N. Movimenti Magazzino" + counted(rt, c.warehouseRows);
  return out;
}

bool MovementStats::show(Runtime& rt) {
  std::optional<MovementCounts> c;
  {
    // The wait window's scope ends before the alert, so it is gone before the box appears.
    forms::WaitWindow wait(rt, kWait);
    c = count(rt);
  }
  // When the journal could not be opened no box and no message are shown.
  if (c) forms::Alert(rt, {report(rt, *c), forms::alertButtons(1), 1, rt.service<forms::ColourSlots>().slot(10)}).run();
  return false;
}

}  // namespace kob::company
