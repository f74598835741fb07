// The central error handler.
#include "app/error_system.h"

#include <unistd.h>

#include <filesystem>

#include "app/app_registry.h"
#include "app/diagnostics_upload.h"
#include "app/error_log.h"
#include "app/error_text.h"
#include "app/message_box.h"
#include "app/program_version.h"
#include "app/screenshot.h"
#include "platform/console/console.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/program_exit.h"
#include "vorlan/util/framework_error.h"

namespace kob::app {
namespace {

// General and OS codes marking a file held elsewhere: an open refused with a sharing violation, or
// a refused append lock.
constexpr int kOpenError = 21;
constexpr int kSharingViolation = 32;
constexpr int kAppendLock = 40;

// The running executable from the /proc/self/exe link; when it cannot be read, the bare name
// "kob", so programName still yields a usable log file name.
std::string selfPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("kob") : p.string();
}

// A text setting from the named others; a missing name or a non-text value gives an empty string,
// which offerUpload treats as not set.
std::string settingText(Runtime& rt, const char* name) {
  auto it = rt.settings().others.find(name);
  return it != rt.settings().others.end() && it->second.isText() ? it->second.textCopy() : std::string();
}

// Runs a step of the fatal path; an error or a missing key inside it does
// not stop the rest.
template <class F>
void guarded(F&& step) {
  // Only ErrorUnwind and InputExhausted are swallowed; any other exception still leaves both the
  // step and the caller.
  try {
    step();
  } catch (const ErrorUnwind&) {
  } catch (const InputExhausted&) {
  }
}

}  // namespace

ErrorSystem::ErrorSystem(Runtime& rt) : rt_(rt), exePath_(selfPath()) {}

void ErrorSystem::install() {
  if (scope_) return;
  // The installed callback always passes handBack as false, so only direct callers of handle can
  // get the hand-back.
  scope_.emplace(rt_, [this](Runtime&, ErrorObject& e) { return handle(e, false); });
}

std::string ErrorSystem::programName() const { return std::filesystem::path(exePath_).stem().string(); }

std::string ErrorSystem::logFolder() {
  // A non-empty log path of the application object wins; otherwise "log/" beside the executable,
  // e.g. /opt/app/kob gives /opt/app/log/.
  if (VrlApp* app = rt_.service<AppRegistry>().app(false); app && !app->cLogPath.empty()) return app->cLogPath;
  return std::filesystem::path(exePath_).parent_path().string() + "/log/";
}

std::optional<Value> ErrorSystem::handle(ErrorObject& e, bool handBack) {
  if (handBack) return std::nullopt;
  // A sharing violation needs both code 21 and OS code 32, while code 40 alone counts; either way
  // the default must be allowed before the network flag is set and false returned.
  bool shared = e.genCode == kOpenError && e.osCode == kSharingViolation;
  if ((shared || e.genCode == kAppendLock) && e.canDefault) {
    rt_.service<dbf::WorkAreas>().setNetErr(true);
    return Value::logical(false);
  }
  // Key and form faults of the framework are survived: reported, logged, and the operation gets
  // false.
  if (e.canDefault && e.subsystem == "Vorlan" && (e.subCode == util::kKeyFault || e.subCode == util::kFormFault)) {
    report(e);
    return Value::logical(false);
  }
  fatal(e);
}

void ErrorSystem::report(ErrorObject& e) {
  // The parts are joined by the \xA7 separator, which the log block turns into line breaks.
  const std::string message = errorMessageText(e) + "\xA7Utente : " + userText();
  std::string block;
  guarded([&] { block = ErrorLog::block(rt_, exePath_, programVersion(rt_), HostInfo::current(rt_), message, 0); });
  const std::string folder = logFolder();
  std::error_code ec;
  if (!rt_.service<files::FileSystem>().makeDirs(folder, ec)) {
    // the write below is skipped, as on the fatal path
  }
  // An empty path means the last-error file was not written; the form-fault message then leaves
  // out the pointer to it.
  lastLog_ = ErrorLog::write(rt_, folder, programName(), block);
  // A form's expression that failed: the form's own words first, the rest
  // is in the log.
  if (e.subsystem == "Vorlan" && e.subCode == util::kFormFault)
    MessageBox::stop(rt_, e.description + (lastLog_.empty() ? std::string() : "\n\nDettagli in " + lastLog_), "ERRORE");
  else
    MessageBox::stop(rt_, message, "ERRORE!!!");
}

std::string ErrorSystem::userText() {
  VrlApp* app = rt_.service<AppRegistry>().app(false);
  return app ? app->cUser : std::string("(NOT LOGGED IN)");
}

void ErrorSystem::fatal(ErrorObject& e) {
  const std::string folder = logFolder();
  const std::string name = programName();
  std::error_code ec;
  if (!rt_.service<files::FileSystem>().makeDirs(folder, ec)) {
    // the writes below fail and say so
  }
  const std::string png = folder + name + "_err.png";
  bool shot = false;
  // The screenshot comes first, before any message box covers the screen; a failure leaves shot
  // false and the upload goes without an image.
  guarded([&] { shot = Screenshot::save(rt_, png); });

  rt_.settings().console = true;
  rt_.settings().cursor = false;
  rt_.service<Console>().screen().setCursorShape(CursorShape::kHidden);
  const std::string message = errorMessageText(e) + "\xA7Utente : " + userText();
  // Severities above es::kWarning get the error title, the rest the warning title.
  guarded([&] { MessageBox::stop(rt_, message, e.severity > es::kWarning ? "ERRORE!!!" : "ATTENZIONE"); });

  std::string block;
  guarded([&] { block = ErrorLog::block(rt_, exePath_, programVersion(rt_), HostInfo::current(rt_), message, 0); });
  // The block was built while tables were still open, so its work-area section lists them; only
  // then are they closed, and only when the work-area service exists.
  if (auto* areas = rt_.findService<dbf::WorkAreas>()) guarded([&] { areas->closeAll(); });
  lastLog_ = ErrorLog::write(rt_, folder, name, block);

  guarded([&] { offerUpload(lastLog_, shot ? png : std::string()); });
  guarded([&] { endSession(); });
  // The application object's errorLevel is set to 1, matching the exit code thrown next.
  if (VrlApp* app = rt_.service<AppRegistry>().app(false)) app->errorLevel = 1;
  throw ProgramExit(1);
}

bool ErrorSystem::offerUpload(const std::string& logFile, const std::string& imageFile) {
  DiagnosticsRequest req{settingText(rt_, "DIAGURL"), logFile, imageFile, settingText(rt_, "DIAGCAFILE")};
  // No address, or no log file written, means no question is asked.
  if (req.url.empty() || logFile.empty()) return false;
  if (!DiagnosticsUpload::acceptedAddress(req.url)) {
    MessageBox::stop(rt_,
                     "Invio dei dati diagnostici non eseguito:\nl'indirizzo DIAGURL deve iniziare con https://.",
                     "Invio file diagnostico");
    return false;
  }
  // The question mentions the screenshot only when an image path is passed; a No ends here with
  // false.
  if (!MessageBox::yesNo(rt_, DiagnosticsUpload::question(!imageFile.empty()), "Invio file diagnostico", false))
    return false;
  net::HttpResult r = DiagnosticsUpload::send(rt_, req);
  // The result is kept even on failure, for lastUpload.
  lastUpload_ = r;
  if (r.exitCode != 0) MessageBox::stop(rt_, DiagnosticsUpload::failureText(r), "ERRORE!!!");
  return r.exitCode == 0;
}

void ErrorSystem::endSession() {
  // LOGOUT is called by name only while an application object exists.
  if (rt_.service<AppRegistry>().app(false)) callIfRegistered(rt_, "LOGOUT");
}

}  // namespace kob::app
