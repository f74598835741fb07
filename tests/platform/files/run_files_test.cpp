// RunFiles: the files kept for the end of the run are deleted with the
// service; the others stay.
#include "platform/files/run_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kob::files {
namespace {

namespace fs = std::filesystem;

TEST(RunFilesTest, KeptFilesGoWithTheRun) {
  const fs::path dir = fs::temp_directory_path() / ("kob_runfiles_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* name : {"fattura.xml", "fattura.xml.html", "invio.xml"}) std::ofstream(dir / name) << "x";
  {
    RunFiles run;
    run.add((dir / "fattura.xml").string());
    run.add((dir / "fattura.xml.html").string());
    run.add((dir / "fattura.xml.html").string());
    run.add("mem:fattura.xml");
    run.add((dir / "manca.html").string());
    EXPECT_EQ(run.files().size(), 3u);
    EXPECT_TRUE(fs::exists(dir / "fattura.xml"));
  }
  EXPECT_FALSE(fs::exists(dir / "fattura.xml"));
  EXPECT_FALSE(fs::exists(dir / "fattura.xml.html"));
  EXPECT_TRUE(fs::exists(dir / "invio.xml"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kob::files
