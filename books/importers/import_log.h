// ImportLog: the problems of an import kept as lines of a text file rather
// than shown one by one. At the end, when it holds anything, a line of 80
// "-" and "Importazione terminata il <date> alle <time>" close it; the file
// ("registro_" + the importer's name, ".txt", lines CR LF ended) is kept
// with the reports (report/kept_text.h): a box names it and offers to open
// it. A log with nothing in it ends with "Elaborazione terminata senza
// errori".
#pragma once

#include <string>
#include <vector>

#include "books/importers/import_plan.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::importers {

class ImportLog {
 public:
  explicit ImportLog(std::string importer) : importer_(std::move(importer)) {}

  void add(std::string line) { lines_.push_back(std::move(line)); }
  // Each refused line as "file, riga n: reason".
  void addRefused(const std::vector<RefusedLine>& refused);
  bool empty() const { return lines_.empty(); }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& importer() const { return importer_; }
  // The file's bytes, closed with the end lines of `day` and `time`.
  std::string text(Date day, const std::string& time) const;

 private:
  std::string importer_;
  std::vector<std::string> lines_;
};

inline constexpr const char* kNoErrors = "Elaborazione terminata senza errori";

// The screen's end of a log: written and opened when it holds anything,
// else the information box kNoErrors. Returns the file written ("" none);
// a file that cannot be written is said in a stop box.
std::string closeLog(Runtime& rt, const ImportLog& log);

}  // namespace kob::importers
