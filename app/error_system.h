// ErrorSystem: the central error handler (ERRORSYS / DEFERROR). Installed
// once at start, it receives every error that no inner handler takes:
//   - with the hand-back flag, the error unwinds to the caller's recovery;
//   - an open error with sharing violation (general code 21, OS code 32) or
//     a refused append lock (general code 40), default allowed: the
//     network-error flag is set and the operation gets false;
//   - the framework's error of a key's handler that failed unexpectedly
//     (subcode util::kKeyFault, default allowed): shown ("ERRORE!!!") and
//     its log block written as below, then false; the form goes on;
//   - the framework's error of a form's expression that failed (subcode
//     util::kFormFault, default allowed): its description ("Errore nella
//     maschera, campo ...") shown with the log file's name, the log block
//     written as below, then false; the form goes on;
//   - anything else is fatal: screenshot <program>_err.png, the message
//     (title "ERRORE!!!", or "ATTENZIONE" for warnings), the log block in
//     <program>_err.log and <program>_lasterr.log, every table closed, the
//     offer to send the log when a diagnostics address is set, the logout,
//     and the run ends with exit code 1 (ProgramExit is thrown).
// The log folder is the application object's, or the executable's folder +
// "log/" before it exists. A Runtime service: rt.service<ErrorSystem>().
//
// Settings read (rt.settings().others): "DIAGURL" the diagnostics address
// (empty: no offer; not https://: no offer, and the user is told why),
// "DIAGCAFILE" a CA file trusted for it.
#pragma once

#include <optional>
#include <string>

#include "platform/core/error.h"
#include "platform/lang/runtime.h"
#include "platform/net/http_client.h"

namespace kob::app {

class ErrorSystem {
 public:
  explicit ErrorSystem(Runtime& rt);
  ErrorSystem(const ErrorSystem&) = delete;
  ErrorSystem& operator=(const ErrorSystem&) = delete;

  // ERRORSYS: installs the handler on the runtime's handler stack, where it
  // stays for the life of the service (once; later calls do nothing). The
  // program installs it before anything else, so it is the outermost.
  void install();
  bool installed() const { return scope_.has_value(); }

  // DEFERROR: what the failing operation gets; nothing to unwind. The fatal
  // path does not return.
  std::optional<Value> handle(ErrorObject& e, bool handBack = false);
  [[noreturn]] void fatal(ErrorObject& e);
  // The message and the log block of an error the run survives.
  void report(ErrorObject& e);

  // The running executable (default: the process's own).
  void setExecutable(std::string fullPath) { exePath_ = std::move(fullPath); }
  const std::string& executable() const { return exePath_; }
  // Base name of the executable without its extension.
  std::string programName() const;
  // The log folder as the handler uses it now.
  std::string logFolder();

  // The last fatal error's files, for whoever reports the end of the run.
  const std::string& lastLogFile() const { return lastLog_; }
  // The outcome of the last diagnostics upload, when one was made.
  const std::optional<net::HttpResult>& lastUpload() const { return lastUpload_; }

 private:
  std::string userText();
  bool offerUpload(const std::string& logFile, const std::string& imageFile);
  void endSession();

  Runtime& rt_;
  std::optional<Runtime::HandlerScope> scope_;
  std::string exePath_;
  std::string lastLog_;
  std::optional<net::HttpResult> lastUpload_;
};

}  // namespace kob::app
