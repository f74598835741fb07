// A model table of the common folder read once.
#include "books/statements/common_model.h"

#include "books/common/data_paths.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_open.h"

namespace kob::statements {

common::Outcome readCommonModel(Runtime& rt, const std::string& table, const std::string& file, const std::string& what,
                                const std::function<void(dbf::WorkArea&)>& read) {
  const std::string folder = common::DataPaths(rt).common();
  files::FileSystem& fs = rt.service<files::FileSystem>();
  if (!fs.exists(fs.onDisk(folder + file + ".dbf")))
    return common::Outcome::refused(what + " non trovato:\n" + folder + file + ".dbf");
  auto& areas = rt.service<dbf::WorkAreas>();
  const int selected = areas.currentNumber();
  const std::string alias = "model_" + file;
  if (!data::getAreaAlias(rt, table, alias, folder, file, false, false))
    return common::Outcome::refused(what + " non accessibile:\n" + folder + file + ".dbf");
  dbf::WorkArea& model = *areas.find(alias);
  read(model);
  areas.close(model.number());
  areas.select(selected);
  return common::Outcome::done();
}

}  // namespace kob::statements
