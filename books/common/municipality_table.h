// MunicipalityTable: writes the municipalities table `com` (DBF, fields CODICE
// C6, COMUNE C35, PROVINCIA C2, CATASTO C4, CODREG C3, CODNAZ C3, CAP C5,
// PREF C4) from the rows of a municipalities source. Municipalities and
// regions get CODNAZ "IT"; PREF (telephone prefix) is left blank, the source
// has none. The indexes of the table are the table layer's business: it
// builds them from the data dictionary on the first open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "books/common/municipality_source.h"
#include "platform/core/error.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::common {

class MunicipalityTable {
 public:
  static std::vector<dbf::FieldDef> fields();

  // Creates the table at `path` (replacing it) with one record per row.
  // False with `err` set when the table cannot be created or written, or a
  // row does not fit its fields.
  static bool write(files::FileSystem& fs, std::string_view path, const std::vector<MunicipalityRow>& rows,
                    Ref<ErrorObject>& err);

  // Creates COMMONDATAPATH("com") from the shipped source when the table is
  // missing there or has no records (an empty table made from the data
  // dictionary by an earlier open; its index file is removed with it); true
  // when the table has its records afterwards. Errors go to the runtime's
  // handler.
  static bool ensure(Runtime& rt);

 private:
  // True when the table exists with records, or exists and cannot be read.
  static bool hasRecords(files::FileSystem& fs, const std::string& path);
};

}  // namespace kob::common
