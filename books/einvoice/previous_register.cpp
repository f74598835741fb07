// Last year's e-invoice register under the alias oldfel.
#include "books/einvoice/previous_register.h"

#include "books/common/data_paths.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_open.h"

namespace kob::einvoice {

// Does nothing when oldfel is already open, when CODAN is not four digits, or when last year's
// folder does not exist. The company folder name is the last component of the normalized default
// path after its last character is dropped. Last year's path is built from CODAN less one and that
// name. The selected area is put back after opening.
PreviousRegister::PreviousRegister(Runtime& rt) : rt_(rt) {
  dbf::WorkAreas& areas = rt.service<dbf::WorkAreas>();
  if (areas.find("oldfel")) return;
  const std::string year = common::DataPaths::variableText(rt, "CODAN");
  std::string folder = common::DataPaths::normalize(rt.settings().defaultPath);
  if (year.size() != 4 || !digitsOnly(year) || folder.size() < 2) return;
  folder.pop_back();
  const std::string name = folder.substr(folder.rfind('/') + 1);
  const std::string previous = common::DataPaths(rt).build(std::to_string(std::stoi(year) - 1), name);
  if (!rt.service<files::FileSystem>().exists(previous)) return;
  const int selected = areas.currentNumber();
  opened_ = data::getAreaAlias(rt, "fel", "oldfel", previous, "", false, false);
  areas.select(selected);
}

// Closes oldfel only when this object opened it, so an area opened elsewhere stays open. The
// result of the close is ignored.
PreviousRegister::~PreviousRegister() {
  if (!opened_) return;
  dbf::WorkAreas& areas = rt_.service<dbf::WorkAreas>();
  if (dbf::WorkArea* old = areas.find("oldfel")) (void)areas.close(old->number());
}

bool PreviousRegister::open() const { return rt_.service<dbf::WorkAreas>().find("oldfel") != nullptr; }

}  // namespace kob::einvoice
