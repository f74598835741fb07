// SettingsTable: the records of the open code table `tabe` addressed as
// "A003" (kind letter and code), for the company settings.
//
// Contract:
// - Every call leaves the selected work area as it found it.
// - create() appends a missing record with only TIPO and CODICE, under its
//   own lock, released at once.
// - lock() takes one record's lock in one attempt (appending a missing
//   record, which the append locks); nothing is waited for or asked. The
//   locks taken stay until release(), which frees every lock of the table.
// - Network mode off: every lock succeeds at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/company/settings/settings_records.h"
#include "platform/lang/runtime.h"

namespace kob::dbf {
class WorkArea;
}

namespace kob::company {

class SettingsTable {
 public:
  // Over `tabe` when it is open; nothing otherwise.
  static std::optional<SettingsTable> opened(Runtime& rt);

  // DESCR and FILLER of the record; nothing when it does not exist.
  std::optional<RecordTexts> read(std::string_view record);
  // The record number of the record; nothing when it does not exist.
  std::optional<uint32_t> recordNumber(std::string_view record);
  // Every record of the list that exists.
  RecordMap readAll(const std::vector<std::string>& records);
  bool create(std::string_view record);
  // Positions on the record and locks it (appending it when missing);
  // false when the lock or the append is refused.
  bool lock(std::string_view record);
  // Rewrites DESCR and FILLER of the record lock() positioned on.
  void write(const RecordTexts& texts);
  void release();

  dbf::WorkArea& area() { return *area_; }

 private:
  SettingsTable(Runtime& rt, dbf::WorkArea& area) : rt_(&rt), area_(&area) {}
  bool seek(std::string_view record);
  void setKey(std::string_view record);
  int slot(const char* field) const;
  std::string text(const char* field);

  Runtime* rt_;
  dbf::WorkArea* area_;
};

}  // namespace kob::company
