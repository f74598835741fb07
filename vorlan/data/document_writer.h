// DocumentWriter: the all-or-nothing writer of multi-row documents (journal
// documents, invoices, deletions, imports, year-end entries), over one or
// several open tables (for instance mov, prg and a register table).
//
// Contract of write(document):
//   1. Validate: every alias is open and writable, every field exists and
//      every value fits its field (type and width), every record to replace
//      or delete exists. A problem here is a fault of the caller: it is
//      raised through the error handler (subsystem "VORLAN", subcode
//      kInvalid) and nothing is touched.
//   2. Lock (document_locks.h): tables that get new rows whole, otherwise
//      each record changed, in a fixed order, through the wait-and-ask loop.
//      A refusal (the user cancelled, or was not to be asked) returns
//      LockRefused with the Italian text; nothing was written.
//   3. Check under the locks: every record to replace or delete is still
//      there and not deleted by another workstation (else Rejected), the
//      values of computed updates (Document::update) are computed and
//      validated as in 1 (else Invalid, raised), then the caller's checks
//      (addCheck) run in the order added; the first Italian text returned
//      stops the write with Rejected. Nothing was written.
//   4. Write every change in the document's order, the rows of each shared
//      table as one group (one update of each index file: its journal holds
//      every row's intent, its changed pages are written once at the end),
//      then commit every table (records, header and index pages handed to
//      the files).
//   5. Release the locks taken in 2 and put each work area back on the
//      record it stood on (the end-of-file record stays there).
// Any failure before the first write changes nothing. A failure during 4
// stops at once: the outcome (Writing) lists what was written, and an error
// object saying so in Italian, with the engine's cause, is raised through the
// handler (subcode kWrite, the file and OS code of the cause). Locks are
// released on every path, an unwinding handler's included.
//
// Before write() a caller may ask validate() for the problem text without any
// report (an import naming the bad row, for instance).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::data {

enum class WriteStage { Done, Invalid, LockRefused, Rejected, Writing };

struct WriteOutcome {
  WriteStage stage = WriteStage::Done;
  std::string message;            // Italian; empty when done
  Ref<ErrorObject> error;         // what was raised (Invalid, Writing)
  size_t written = 0;             // changes written, from the first
  std::vector<uint32_t> recnos;   // per change: the record written (new rows: their number), 0 when not reached
  bool ok() const { return stage == WriteStage::Done; }
};

// The refusal of a write without its opening words "Documento non
// registrato: " (for a caller that says itself what was not done).
std::string writerReason(const std::string& message);

struct WriterOptions {
  double lockSeconds = 5;  // each lock: tries for this long (0: for ever), then asks Retry/Cancel
  bool askOnLock = true;   // false: a lock not had in time gives up without asking
  bool lockWholeTables = false;  // lock every table whole, even where record locks would do
};

class DocumentWriter {
 public:
  static constexpr int kInvalid = 2101;
  static constexpr int kWrite = 2102;

  // A check run under the locks before the first write: "" lets the write go
  // on, an Italian text stops it.
  using Check = std::function<std::string(Runtime&)>;

  explicit DocumentWriter(Runtime& rt, WriterOptions options = {}) : rt_(rt), options_(options) {}

  DocumentWriter& addCheck(Check check) {
    checks_.push_back(std::move(check));
    return *this;
  }
  // The problem step 1 finds, in Italian ("" when none); reports nothing.
  std::string validate(const Document& doc) const;
  [[nodiscard]] WriteOutcome write(const Document& doc);

 private:
  struct FieldShape;
  struct Target;
  std::string resolve(const Document& doc, std::vector<Target>& targets) const;
  // `before`: an earlier row whose field numbers may serve this one.
  std::string resolveFields(Target& t, const FieldValues& values, const std::string& alias,
                            const Target* before) const;
  std::string recheck(const Document& doc, std::vector<Target>& targets, WriteStage& stage);
  WriteOutcome& refuse(WriteOutcome& out, WriteStage stage, const std::string& problem);
  bool writeRows(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out,
                 Ref<ErrorObject>& cause, std::string& where);
  bool writeGroupedRows(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out,
                        Ref<ErrorObject>& cause, std::string& where);
  bool commitTables(const std::vector<Target>& targets, Ref<ErrorObject>& cause, std::string& where);
  static void keepWrittenRows(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out);
  std::string settleAfterFailure(const Document& doc, const std::vector<Target>& targets, WriteOutcome& out);
  WriteOutcome& failWrite(const Document& doc, WriteOutcome& out, const Ref<ErrorObject>& cause,
                          const std::string& where);

  Runtime& rt_;
  WriterOptions options_;
  std::vector<Check> checks_;
};

}  // namespace kob::data
