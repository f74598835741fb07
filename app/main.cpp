// Process entry of the program: "--version" prints the version,
// "--password-admin" sets the administrator's password in the settings file
// beside the executable; otherwise the program runs on the terminal with the
// resources embedded in it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/admin_password_tool.h"
#include "app/program.h"
#include "kob_version.h"
#include "vorlan/resources/embedded_resources.h"

int main(int argc, char** argv) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("KOB %s\n", kob::kFrameworkVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--password-admin") == 0)
      return kob::app::runAdminPasswordTool((exe.parent_path() / (exe.stem().string() + ".cfg")).string());
  }
  kob::app::StartInfo start;
  start.exePath = exe.string();
  start.resources = kob::res::embeddedContainer();
  start.lookups = kob::res::embeddedLookup;
  start.changeWorkingFolder = true;
  start.redirectErrorOutput = true;
  start.useTerminal = true;
  return kob::app::Program::run(start, std::vector<std::string>(argv + 1, argv + argc));
}
