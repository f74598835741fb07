// Printing documents that exist only in memory.
#include "books/warehouse/print_copy.h"

#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"

namespace kob::warehouse {

// Closes `mag`, opens the temporary copy under the alias "mag", appends each row field by field,
// commits and prints, so printDocuments reads the copy in place of `mag`; `mag` is reopened on
// every path, and a failure to reopen replaces even a successful print outcome.
PrintOutcome printFromCopy(Runtime& rt, const std::vector<MagRecord>& rows, const DocumentPrint& request) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* mag = areas.find("mag")) areas.close(mag->number());
  PrintOutcome out;
  if (data::getAreaAlias(rt, "mag", "mag", "", data::tempName(rt, "_tmp_fat"), true, false)) {
    dbf::WorkArea* copy = areas.find("mag");
    for (const MagRecord& row : rows) {
      (void)copy->append(false);
      for (const auto& [field, value] : row.fields) copy->put(field, value);
    }
    (void)copy->commit();
    out = printDocuments(rt, request);
    areas.close(copy->number());
  } else {
    static_cast<common::Outcome&>(out) = common::Outcome::refused("Impossibile creare l'archivio temporaneo di stampa.");
  }
  if (!data::getArea(rt, "mag", false, false)) {
    static_cast<common::Outcome&>(out) =
        common::Outcome::refused("Impossibile riaprire l'archivio movimenti di magazzino.");
  }
  return out;
}

}  // namespace kob::warehouse
