// ImportPlan: what an importer makes of a whole file before anything is
// written: the documents to write, each with the file and line it comes
// from, the duplicates skipped, the lines refused with their reason, and the
// blank line that ended reading with the lines left after it. The checks
// every reader uses are here too: dates inside the current year, amounts
// read exactly in cents (never through a double).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/journal_row.h"
#include "books/importers/import_context.h"
#include "books/importers/import_source.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::importers {

struct RefusedLine {
  std::string file;
  int line = 0;
  std::string reason;  // Italian
};

// One unit written all-or-nothing: the rows of one journal document, or of
// a document with the payment written with it. Rows whose number is empty
// are numbered by the writer with the next number of their type for their
// date (one number for all such rows of a type and date).
struct ImportDocument {
  std::string file;
  int line = 0;
  std::string label;  // "P  000012 del 03/02/2026"
  std::vector<common::JournalRecord> rows;
};

struct ImportPlan {
  std::string file;
  std::vector<ImportDocument> documents;
  int duplicates = 0;
  std::vector<RefusedLine> refused;
  int blankLineAt = 0;
  int linesLeftUnread = 0;

  ImportPlan() = default;
  // A plan of the file read: its name and where reading stopped.
  explicit ImportPlan(const SourceFile& source);
  void refuse(int line, std::string reason);
};

// Lines that repeat what is already booked, one rule for every reader. The
// lines of a key are counted through the file; a line is skipped, and
// counted among the plan's duplicates, while the journal already holds at
// least as many documents of its key as lines of the key met so far. A key
// that names one document only (a type and number) makes its later lines in
// the same file repeats too; one that does not (a bank line: account, date,
// amount and the bank's reference) lets the file hold it more than once.
class RepeatFilter {
 public:
  bool skip(ImportPlan& plan, const std::string& key, int booked, bool oneDocument);

 private:
  std::map<std::string, int> met_;
};

// A document's label: type, number and date ("P  000012 del 03/02/2026");
// the number "(nuovo)" while the writer has still to draw it.
std::string documentLabel(std::string_view type, std::string_view number, Date date);

// Whether a date is a real date of the current year.
bool insideCurrentYear(Date date, const ImportContext& ctx);
// The refusal of a date outside the current year, naming it.
std::string outsideYearReason(Date date, const ImportContext& ctx);

// Amounts in cents written as digits ("000012345" -> 123.45), with blanks
// around and an optional leading "-"; blanks alone are zero. Nothing for
// any other text.
std::optional<Cents> centsDigits(std::string_view text);
// An amount written the Italian way: "." groups thousands (groups of three
// after the first), "," is the decimal point, at most two decimals
// ("-1.234,56"); nothing for an empty text or any other ("1.2.3,45").
std::optional<Cents> italianAmount(std::string_view text);
// A date "dd/mm/yyyy"; the empty date when it is not one.
Date dayMonthYear(std::string_view text);
// A date YYMMDD of the years 2000-2099; the empty date when it is not one.
Date yymmdd(std::string_view text);

// Positions `from` to `to` of a fixed-position line (1-based, both
// included); what the line lacks is blank.
std::string columns(std::string_view line, size_t from, size_t to);

}  // namespace kob::importers
