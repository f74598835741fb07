// Writing records of the code table outside a detail form (TESTACAUSALE, the
// automatic accounts): under the table's semaphore, each record locked
// (appended when missing), written, and released. Every failure is told by
// the lock helpers; nothing half-written stays locked.
#pragma once

#include <functional>
#include <string>

namespace kob {
class Runtime;
}

namespace kob::masterdata {

struct CodeRecord;

class CodeWriter {
 public:
  explicit CodeWriter(Runtime& rt) : rt_(rt) {}

  // Takes the semaphore of `tabe`; false when refused or the table is not
  // open. The semaphore is released by the destructor.
  bool begin();
  ~CodeWriter();
  CodeWriter(const CodeWriter&) = delete;
  CodeWriter& operator=(const CodeWriter&) = delete;

  // The record `kind` + `code`, locked (appended when missing and
  // `create`), changed by `change` and written. False when it is missing and
  // not to be created, or when it cannot be locked.
  bool write(const std::string& kind, const std::string& code, bool create,
             const std::function<void(CodeRecord&)>& change);

 private:
  Runtime& rt_;
  bool held_ = false;
};

}  // namespace kob::masterdata
