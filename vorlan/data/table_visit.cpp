// TableVisit: the place of a table kept across a visit.
#include "vorlan/data/table_visit.h"

namespace kob::data {

dbf::WorkArea* openArea(Runtime& rt, std::string_view alias) { return rt.service<dbf::WorkAreas>().find(alias); }

// The visit selects the alias's open area and remembers which area was current; with Keep::place
// it also records filter, order and record, which the destructor puts back.
TableVisit::TableVisit(Runtime& rt, std::string_view alias, Keep keep) : areas_(&rt.service<dbf::WorkAreas>()) {
  previous_ = areas_->currentNumber();
  area_ = areas_->find(alias);
  if (!area_) return;
  areas_->select(area_->number());
  if (keep == Keep::place) remember();
}

TableVisit::TableVisit(dbf::WorkArea* area) : area_(area) {
  if (area_) remember();
}

TableVisit::~TableVisit() {
  if (restore_) putBack();
  if (areas_) areas_->select(previous_);
}

void TableVisit::remember() {
  restore_ = true;
  filterText_ = area_->filterText();
  filter_ = area_->filterBlock();
  order_ = area_->order();
  keepPosition();
}

// At end of file the record is kept as 0, which putBack turns into a move to the end-of-file
// record.
void TableVisit::keepPosition() { recno_ = area_->eof() ? 0 : area_->recno(); }

void TableVisit::putBack() {
  // The filter is set again only when its text differs from the remembered one.
  if (area_->filterText() != filterText_) area_->setFilter(filterText_, filter_);
  area_->setOrder(order_);
  if (recno_ > 0) {
    area_->goTo(recno_);
  } else {
    // The count read once (other workstations may have added records): the
    // end-of-file record follows it.
    area_->table().recCount();
    area_->goTo(0);
  }
}

// Skips deleted records when the deleted setting is on, and records the filter rejects; false only
// when a move fails or lands at end of file, while each() returning false stops early with true.
bool visitByNumber(dbf::WorkArea& area, const std::function<bool()>& each) {
  const bool hideDeleted = area.runtime().settings().deleted;
  const uint32_t count = area.table().recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (!area.goTo(r) || area.eof()) return false;
    if (hideDeleted && area.deleted()) continue;
    if (const dbf::Evaluator& filter = area.filterBlock(); filter && !filter().asLogical()) continue;
    if (!each()) break;
  }
  return true;
}

}  // namespace kob::data
