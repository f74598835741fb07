// A model table of the common folder read once.
#include "books/statements/common_model.h"

#include "books/common/data_paths.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"

namespace kob::statements {

// The file's existence is checked before opening, so a missing model gets its own message with the
// full path. The current work area number is saved and selected again after the model's area
// closes. `read` sees the model open under the alias "model_" plus the file name.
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

common::Outcome placeCommonModel(Runtime& rt, const std::string& table, const std::string& file,
                                 const std::vector<data::FieldValues>& rows, size_t& written) {
  // `written` is reset first, so any refusal or failure leaves it at 0.
  written = 0;
  const std::string folder = common::DataPaths(rt).common();
  auto& areas = rt.service<dbf::WorkAreas>();
  const int selected = areas.currentNumber();
  const std::string alias = "model_" + file;
  if (!data::getAreaAlias(rt, table, alias, folder, file, true, false))
    return common::Outcome::refused("Modello " + folder + file + ".dbf non accessibile");
  dbf::WorkArea& model = *areas.find(alias);
  // The model counts as empty when goTop fails or lands at end of file. Only an empty model
  // receives the rows; a non-empty one gets a document with nothing appended.
  const bool empty = !model.goTop() || model.eof();
  data::Document doc;
  if (empty)
    for (const data::FieldValues& r : rows) doc.append(alias, r);
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  areas.close(model.number());
  areas.select(selected);
  // `written` equals the row count only when the model was empty and the write succeeded.
  if (out.ok() && empty) written = rows.size();
  return out;
}

}  // namespace kob::statements
