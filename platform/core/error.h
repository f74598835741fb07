// Error objects: what failed, where, and what the handler may do about it.
//
// Library code raises an ErrorObject through the Runtime's handler stack
// (Runtime::raise); a handler may return a value to the failing operation or
// unwind, which throws ErrorUnwind carrying the same object. Nothing in the
// platform prints or exits on its own.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/value.h"

namespace kob {

// General error codes of the runtime (the classic EG_ numbers).
namespace eg {
constexpr int kArg = 1;
constexpr int kBound = 2;
constexpr int kStrOverflow = 3;
constexpr int kNumOverflow = 4;
constexpr int kZeroDiv = 5;
constexpr int kNumErr = 6;
constexpr int kSyntax = 7;
constexpr int kCompliCated = 8;
constexpr int kMem = 11;
constexpr int kNoFunc = 12;
constexpr int kNoMethod = 13;
constexpr int kNoVar = 14;
constexpr int kNoAlias = 15;
constexpr int kNoVarMethod = 16;
constexpr int kCreate = 20;
constexpr int kOpen = 21;
constexpr int kClose = 22;
constexpr int kRead = 23;
constexpr int kWrite = 24;
constexpr int kPrint = 25;
constexpr int kUnsupported = 30;
constexpr int kLimit = 31;
constexpr int kCorruption = 32;
constexpr int kDataType = 33;
constexpr int kDataWidth = 34;
constexpr int kNoTable = 35;
constexpr int kNoOrder = 36;
constexpr int kShared = 37;
constexpr int kUnlocked = 38;
constexpr int kReadOnly = 39;
constexpr int kAppendLock = 40;
constexpr int kLock = 41;
}  // namespace eg

// Severity levels.
namespace es {
constexpr int kWhocares = 0;
constexpr int kWarning = 1;
constexpr int kError = 2;
constexpr int kCatastrophic = 3;
}  // namespace es

class ErrorObject : public Object {
 public:
  std::string_view className() const override { return "ERROR"; }

  // One line for logs and messages: "Error BASE/1003 Variable does not exist: X".
  std::string summary() const;

  int genCode = 0;
  int subCode = 0;
  int osCode = 0;
  int severity = es::kError;
  int tries = 0;
  bool canRetry = false;
  bool canDefault = false;
  bool canSubstitute = false;
  std::string subsystem = "BASE";
  std::string description;
  std::string operation;
  std::string fileName;
  std::vector<Value> args;
  // For errors raised while compiling or evaluating an expression: its text
  // and the 0-based byte position of the fault (-1 when unknown).
  std::string expression;
  int position = -1;
};

// Thrown when a handler unwinds. Catch it by reference; the object is shared.
class ErrorUnwind : public std::exception {
 public:
  explicit ErrorUnwind(Ref<ErrorObject> e);
  const char* what() const noexcept override { return what_.c_str(); }
  const Ref<ErrorObject>& error() const noexcept { return error_; }

 private:
  Ref<ErrorObject> error_;
  std::string what_;
};

// Shorthand to build an error object.
Ref<ErrorObject> makeError(int genCode, int subCode, std::string subsystem, std::string description,
                           std::string operation = {});

}  // namespace kob
