// Creating and initialising the application object.
#include "app/app_init.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_console.h"
#include "app/app_hotkeys.h"
#include "app/app_registry.h"
#include "app/app_settings.h"
#include "app/error_system.h"
#include "app/program_version.h"
#include "app/site_settings.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "platform/os/user_dirs.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/util/command_line.h"
#include "vorlan/util/framework_error.h"
#include "vorlan/util/path_normalize.h"

namespace kob::app {
namespace {

// Raised when the version the caller requires is above the framework's.
constexpr int kVersionMismatch = 1099;
constexpr const char* kTmpMask = "_tmp_*.*";

// The path comes back unchanged whether or not the folders could be made.
std::string makeFolder(Runtime& rt, std::string path) {
  std::error_code ec;
  if (!rt.service<files::FileSystem>().makeDirs(path, ec)) {
    // a failure shows, with its own message, at the first file operation there
  }
  return path;
}

// Memory folders are skipped. The folder is joined to "_err.log" with no separator, so it is
// expected to end with one. O_NOFOLLOW refuses a symbolic link as the file, a new file gets mode
// 0600, and after dup2 the log is held only by standard error.
void redirectErrorOutput(const std::string& logFolder) {
  if (files::FileSystem::isMemoryPath(logFolder)) return;
  std::string path = logFolder + "_err.log";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

void setProgramPaths(Runtime& rt, VrlApp& app, const StartInfo& start) {
  std::filesystem::path exe(start.exePath);
  app.exeFullPath = start.exePath;
  // cName is the executable's name without its folder and extension; the site file and resource
  // file are named from it.
  app.cName = exe.stem().string();
  app.cExePath = util::pathNormalize(exe.parent_path().string());
  // The working folder changes only when the start info asks for it.
  if (start.changeWorkingFolder && ::chdir(app.cExePath.c_str()) != 0) {
    // the folders below are absolute; a failed change leaves the working folder as it was
  }
  rt.service<ErrorSystem>().setExecutable(start.exePath);
}

}  // namespace

std::string AppInit::defaultOutputFolder(const std::string& exePath) {
  // A variable counts only when it holds an absolute path; a relative or empty value goes to the
  // next choice.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return util::pathNormalize(std::string(cache) + "/kob/tmp");
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return util::pathNormalize(std::string(home) + "/.cache/kob/tmp");
  return exePath + "tmp";
}

std::string AppInit::switchValue(Runtime& rt, std::string_view name) {
  return rt.service<util::CommandLine>().switchValue(name);
}

void AppInit::setFolders(Runtime& rt, VrlApp& app) {
  auto& fs = rt.service<files::FileSystem>();
  // The data root comes from the command line, else the executable's folder, and becomes the
  // settings' default path.
  std::string d = rt.service<util::CommandLine>().namedDataRoot();
  app.cDatPath = makeFolder(rt, util::pathNormalize(d.empty() ? app.cExePath : d));
  rt.settings().defaultPath = app.cDatPath;

  std::string t = switchValue(rt, "/T:");
  // Without /T: temporary files go to the in-memory folder "mem:".
  app.cTmpPath = makeFolder(rt, t.empty() ? std::string("mem:") : util::pathNormalize(t));
  // Leftover temporary files are erased in the temporary and output folders at each start.
  fs.eraseMatching(app.cTmpPath, kTmpMask);

  std::string o = switchValue(rt, "/O:");
  app.cOutPath = makeFolder(rt, util::pathNormalize(o.empty() ? defaultOutputFolder(app.cExePath) : o));
  makeFolder(rt, app.cOutPath + "html/");
  fs.eraseMatching(app.cOutPath, kTmpMask);
  // Made with the first report kept there.
  const std::string documents = os::documentsFolder();
  // cDocPath is left empty when the user has no documents folder, and is not created here.
  app.cDocPath = documents.empty() ? std::string() : util::pathNormalize(documents + "/KOB");

  std::string l = switchValue(rt, "/L:");
  // Without /L: the log folder is "log" in the executable's folder.
  app.cLogPath = makeFolder(rt, util::pathNormalize(l.empty() ? app.cExePath + "log" : l));
}

Ref<VrlApp> AppInit::create(Runtime& rt, const StartInfo& start, const InitArgs& args) {
  // The public GETLIST is released before a new application object is made.
  rt.service<Variables>().releasePublic("GETLIST");
  auto app = makeRef<VrlApp>();
  // A refused registration has already raised error 1999; null is returned if the handler lets the
  // run go on.
  if (!rt.service<AppRegistry>().registerApp(app)) return nullptr;
  app->cUser = switchValue(rt, "/U:");
  setProgramPaths(rt, *app, start);
  const std::string siteFile = app->cExePath + app->cName + ".cfg";
  // The default settings file is written only for a real path, then loaded either way.
  if (!files::FileSystem::isMemoryPath(siteFile)) SiteSettings::createDefault(siteFile);  // the first start
  SiteSettings::load(rt, siteFile);

  app->lLan = args.network;
  // Tables open exclusively when not in network mode.
  rt.settings().exclusive = !app->lLan;
  rt.service<dbf::WorkAreas>().setNetwork(app->lLan);

  setFolders(rt, *app);
  // OUTLOG names the error log even when standard error is not redirected there.
  rt.settings().others["OUTLOG"] = Value::text(app->cLogPath + "_err.log");
  if (start.redirectErrorOutput) redirectErrorOutput(app->cLogPath);

  AppSettings::applyGlobal(rt);
  AppHotKeys::install(rt);
  // The console is opened before the colours are published and the screen cleared, so both act on
  // the back end in use.
  AppConsole::open(rt, args.title, start.useTerminal, app->cFont);
  app->publishColours(rt);
  // The screen is cleared in slot 1's attribute, the first byte of cColors.
  AppConsole::clear(rt, static_cast<uint8_t>(app->cColors[0]));
  AppSettings::applyDriver(rt, args.driver);
  if (SiteSettings::writableByOthers(siteFile))
    callIfRegistered(rt, "VRL_MSGINFO", {Value::text(SiteSettings::writableWarning(siteFile)), Value::text("ATTENZIONE")});

  // The versions are compared as text; an empty required version skips the test.
  if (!args.requiredVersion.empty() && args.requiredVersion > kFrameworkVersion)
    rt.raise(util::frameworkError(kVersionMismatch, "Mismatching Vorlan library version", "vrlApp()"));

  auto& res = rt.service<res::ResourceFile>();
  res.start(rt, start.resources, app->cName, app->cExePath, programVersion(rt));
  // The handle is read after start so it belongs to the resource file just opened.
  app->nHandle = res.handle();
  // cBrowser changes only when VRL_GETDEFAULTBROWSER is registered and returns text.
  if (auto b = callIfRegistered(rt, "VRL_GETDEFAULTBROWSER"); b && b->isText()) app->cBrowser = b->textCopy();
  return app;
}

}  // namespace kob::app
