// TableReader: one table of a company folder opened for reading only, no
// index, no lock taken, nothing written; walks its live records in natural
// order and gives their fields by name (each name looked up once). Used by
// the readers that take a whole year's tables as they are on disk (the
// checker of the books, the opening of the next year).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"

namespace kob::books {

class TableReader {
 public:
  // `path`: the table without its extension.
  TableReader(files::FileSystem& fs, const std::string& path);
  bool ok() const { return table_ != nullptr; }
  // Why the table could not be opened or read, in Italian.
  std::string problem() const;

  // Calls `visit` on each live record; false on a read error.
  bool each(const std::function<void(TableReader&)>& visit);
  uint32_t recno() const { return table_->recno(); }
  // The records of the table, deleted ones included.
  uint32_t count() { return table_->recCount(); }
  // The table's layout and the current record's bytes (deletion flag first).
  const dbf::DbfLayout& layout() const { return table_->layout(); }
  const std::string& recordBytes() const { return table_->recordBytes(); }
  // A field's value; empty when the table has no such field. `field` is
  // the caller's name constant (looked up once per pointer).
  Value value(const char* field);
  std::string text(const char* field);
  // The text without trailing blanks.
  std::string trimmed(const char* field);
  double number(const char* field) { return value(field).asNumber(); }
  Date date(const char* field) { return value(field).asDate(); }

 private:
  std::unique_ptr<dbf::Table> table_;
  Ref<ErrorObject> err_;
  std::unordered_map<const char*, int> fields_;
};

// A table that may be missing (a company without parties yet), walked when
// present; false with `problem` ("... dell'archivio <what>: ...") when it
// cannot be read.
bool readOptionalTable(files::FileSystem& fs, const std::string& path, const std::string& what, std::string& problem,
                       const std::function<void(TableReader&)>& visit);

}  // namespace kob::books
