// Direct writes of code-table records under the semaphore and record locks.
#include "books/masterdata/codes_writer.h"

#include "books/masterdata/code_records.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/data/table_open.h"

namespace kob::masterdata {

// Fails when `tabe` is not open. `semnet` is opened on demand, and the selected area is put back
// either way. `held_` records whether the "TABE" semaphore was obtained, and `write` and the
// destructor both depend on it.
bool CodeWriter::begin() {
  auto& areas = rt_.service<dbf::WorkAreas>();
  if (!codeTable(rt_)) return false;
  if (!areas.find("semnet")) {
    const int old = areas.currentNumber();
    const bool ok = data::getArea(rt_, "semnet", false, false);
    if (areas.area(old)) areas.select(old);
    if (!ok) return false;
  }
  held_ = rt_.service<data::Semaphores>().wait("TABE");
  return held_;
}

// The semaphore is signalled only when `begin` took it.
CodeWriter::~CodeWriter() {
  if (held_) rt_.service<data::Semaphores>().signal();
}

// `tabe` is selected for the whole call, because `recLock`, `appendBlank` and the record helpers
// take only the runtime. The lookup uses order 1 on kind + code, and the caller's order is
// restored before locking. `change` edits the record as currently read (blank after an append),
// and the result is written, made stable and then released.
bool CodeWriter::write(const std::string& kind, const std::string& code, bool create,
                       const std::function<void(CodeRecord&)>& change) {
  dbf::WorkArea* tabe = codeTable(rt_);
  if (!tabe || !held_) return false;
  dbf::WorkAreas::Selection sel(rt_.service<dbf::WorkAreas>(), tabe->number());
  const int order = tabe->order();
  tabe->setOrder(1);
  const bool found = tabe->seek(Value::text(kind + code), false, false) && tabe->found();
  tabe->setOrder(order);
  if (!found && !create) return false;
  if (found ? !data::recLock(rt_) : !data::appendBlank(rt_)) return false;
  CodeRecord r = currentCode(*tabe);
  change(r);
  writeCode(*tabe, kind, code, r.descr, r.filler);
  data::recStable(rt_);
  data::recSignal(rt_);
  return true;
}

}  // namespace kob::masterdata
