// Moving records between tables: copy-to, append-from, total on a key, copy
// structure (plain and extended) and create-from a field list. Fields are
// matched by name; FOR and WHILE are expression texts over the source's
// fields. Only the visible records of the source are taken (filter, DELETED
// setting); with a WHILE condition the walk starts at the current record and
// stops when it turns false, otherwise it covers the whole source from the top.
// Errors are raised through the Runtime, as every work-area operation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/work_areas.h"

namespace kob::dbf {

struct TransferOptions {
  std::vector<std::string> fields;  // empty: all fields
  std::string forCond;
  std::string whileCond;
};

class TableTransfer {
 public:
  explicit TableTransfer(WorkAreas& areas) : areas_(areas) {}

  // Creates `path` with the chosen fields of `src` and copies its records.
  // Returns the records copied (-1 on a handled error).
  long copyTo(WorkArea& src, std::string_view path, const TransferOptions& request);
  // Appends the records of table `path` into `dst`, fields by name.
  long appendFrom(WorkArea& dst, std::string_view path, const TransferOptions& request);
  // One record per run of equal `keyText` values of `src` in its controlling
  // order: the run's first record with the `sumFields` (numeric) summed.
  long total(WorkArea& src, std::string_view path, std::string_view keyText,
             const std::vector<std::string>& sumFields, const TransferOptions& request);
  // A new empty table with the chosen fields of `src`.
  bool copyStructure(WorkArea& src, std::string_view path, const std::vector<std::string>& fields);
  // A table listing the fields of `src` (FIELD_NAME C10, FIELD_TYPE C1,
  // FIELD_LEN N3, FIELD_DEC N3), one record per field.
  bool copyStructureExtended(WorkArea& src, std::string_view path);
  // Creates `path` from a table in the extended layout above.
  bool createFrom(std::string_view path, std::string_view fieldListTable);

 private:
  std::vector<FieldDef> chosenFields(WorkArea& src, const std::vector<std::string>& names);
  template <class F>
  long walk(WorkArea& src, const TransferOptions& request, F&& each);

  WorkAreas& areas_;
};

}  // namespace kob::dbf
