// Process entry of the program: "--version" prints the version; otherwise
// the program runs on the terminal with the resources embedded in it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "vorlan/resources/embedded_resources.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("KOB 2.359\n");
      return 0;
    }
  }
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv[0], ec);
  kob::app::StartInfo start;
  start.exePath = exe.string();
  start.resources = kob::res::embeddedContainer();
  start.lookups = kob::res::embeddedLookup;
  start.changeWorkingFolder = true;
  start.redirectErrorOutput = true;
  start.useTerminal = true;
  return kob::app::Program::run(start, std::vector<std::string>(argv + 1, argv + argc));
}
