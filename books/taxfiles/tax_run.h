// TaxFileRun: one tax file for several companies of the current year.
//
//   1. The file name typed by the user is checked (no "/", no ".."); the
//      file goes to the sub-folder ("ivatel", "f24tel") of the data root.
//   2. Version test: every company of the year becomes current and TESTVER
//      runs on its archives; a failing test, or TESTVER not in the program,
//      ends the run before anything is collected.
//   3. Every company of the year, in folder order, becomes current with its
//      tables open ("in use" when they cannot be opened: noted, skipped;
//      those the generator reads in record order alone without their index
//      files);
//      one whose person in charge (A999 DESCR 1-8) differs from the one
//      asked is passed over; the generator gives its records and the status
//      changes that go with them, or refuses, which ends the run.
//   4. The head record (made knowing the companies written), the records
//      and the tail are written to a temporary file of the folder, renamed
//      to the name asked once whole; a file of that name that holds them
//      already is left as it is. No company written: no file.
//   5. Only then each written company's status changes are written, one
//      all-or-nothing write per company, with the tables they change open
//      (as asked: "*" opens one exclusively).
// The company current before is current again at the end, on every path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/company_folders.h"
#include "books/common/outcome.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document_writer.h"

namespace kob::taxfiles {

struct TaxFileRequest {
  std::string folder;       // "ivatel" or "f24tel"
  std::string fileName;     // as typed
  std::string responsible;  // blank: every company
  std::string tables;       // opened in each company, joined by "\xA7" ("*" in front: exclusively)
  std::string onlyCode;     // not blank: that company alone
  // The names of `tables` the generator only reads, in record order (no
  // seek, no order): opened without their index files while the companies
  // are collected ("\xA7"-joined).
  std::string readInOrder;
};

struct CompanyPart {
  std::string folder;                // the company's folder
  std::vector<std::string> records;  // framed, in file order
  std::string framed;                // more records framed one after another, written after `records`
  data::Document statuses;           // written once the file is whole
};

struct TaxFileResult : common::Outcome {
  std::string path;                    // the file written; "" when none
  std::vector<std::string> processed;  // the companies written, in file order
  std::vector<std::string> notes;      // companies skipped, with why
};

// A head or tail record, or why it cannot be made (the field named).
struct EdgeRecord {
  std::string record;   // framed; "" when it cannot be made
  std::string problem;  // "" when made

  static EdgeRecord of(std::string record, std::string problem) {
    if (!problem.empty()) record.clear();
    else if (record.empty()) problem = "record non valido";
    return {std::move(record), std::move(problem)};
  }
};

class TaxFileRun {
 public:
  // The current company's part; nothing when it has nothing to send. A
  // part without records (in `records` or `framed`) keeps only its status
  // changes, written at the end of a run that went through. A refusal ends
  // the run.
  using Collect = std::function<common::Outcome(Runtime&, const common::CompanyFolder&, std::optional<CompanyPart>&)>;
  // The head or tail record for the parts written, or why it cannot be made.
  using Edge = std::function<EdgeRecord(const std::vector<CompanyPart>&)>;

  static TaxFileResult run(Runtime& rt, const TaxFileRequest& request, const Collect& collect, const Edge& head,
                           const Edge& tail);

  // The archive version test (TESTVER) of the current company, `folder`.
  static common::Outcome versionTest(Runtime& rt, const std::string& folder);
  // The folder of the files (data root + folder + "/").
  static std::string folderPath(Runtime& rt, std::string_view folder);
  // Why a typed file name is refused; "" when it is fine.
  static std::string nameProblem(std::string_view fileName);
  // "Operazione eseguita correttamente..." with the companies processed.
  static std::string doneMessage(const std::vector<std::string>& processed);
};

}  // namespace kob::taxfiles
