// The program as a whole process: a fatal error inside an expression called
// by name, a renamed executable, and a first start on an empty data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <png.h>

#include "app_fixture.h"
#include "kob_version.h"
#include "platform/core/date.h"
#include "process_runner.h"

namespace kob::app {
namespace {

using testing::placeProgram;
using testing::readFile;
using testing::runProcess;
using testing::TempDir;
namespace fs = std::filesystem;

const std::string kKob = KOB_BINARY_DIR "/app/kob";
const std::string kProbe = KOB_BINARY_DIR "/tests/app/probe/kob_probe";

// Points the data, output and log switches at subfolders of the test's own temporary folder, where
// the later checks look (dati/, out/html, log/).
std::vector<std::string> folderSwitches(const TempDir& dir) {
  return {"/D:" + dir.str() + "/dati", "/O:" + dir.str() + "/out", "/L:" + dir.str() + "/log"};
}

TEST(AppProcess, FatalErrorInAnExpressionCalledByName) {
  TempDir dir;
  std::vector<std::string> argv = {kProbe, "/U:007"};
  for (auto& s : folderSwitches(dir)) argv.push_back(s);
  // Substr gets the number 123 where the check below expects the argument error 1110; the variable
  // reaches probeSelection, which wraps it in PROBE_EVAL("...").
  auto r = runProcess(argv, {"KOB_PROBE_EXPR=Upper(Substr(123, 1))"}, dir.str() + "/output.txt");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1) << readFile(dir.path() / "output.txt");
  fs::path log = dir.path() / "log";
  std::string block = readFile(log / "kob_probe_lasterr.log");
  // After this single error, the last-error log and the error log must hold the same text.
  EXPECT_EQ(block, readFile(log / "kob_probe_err.log"));
  std::string rule(80, '='), dash(80, '-');
  // The block must begin at offset 0 with a rule of 80 '=' followed by "\n* ".
  EXPECT_EQ(block.find(rule + "\n* "), 0u);
  EXPECT_NE(block.find("\nProgram     : " + fs::canonical(kProbe).string() + "\nVersion     : " + std::string(kob::kProgramVersion) + "\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find("\n\nBASE/      1110\nArgument error\nIstruzione: SUBSTR\n"
                       "Espressione: Upper(Substr(123, 1)) (posizione 7)\nParametro 1: 123\nParametro 2: 1\n"
                       "Utente : 007\n"),
            std::string::npos)
      << block;
  // The call stack runs innermost first, each frame under a rule of 80 '-': SUBSTR, PROBE_EVAL,
  // PRG511 (the probe's selection), then MAIN.
  EXPECT_NE(block.find(dash + "\nSUBSTR(123,1)\n" + dash + "\nPROBE_EVAL(\"Upper(Substr(123, 1))\")\n" + dash +
                       "\nPRG511()\n" + dash + "\nmain[1]: MAIN()\n"),
            std::string::npos)
      << block;
  // CPASSWORD shows only as ***, and the expected order puts it, the later declared, before
  // CCLIENTE.
  EXPECT_NE(block.find(" private vars\n(C) CPASSWORD := ***\n(C) CCLIENTE := \"ROSSI SPA\"\n"), std::string::npos);
  // The password's value must appear nowhere in the block.
  EXPECT_EQ(block.find("segreta-123"), std::string::npos);
  // The table the probe created and opened is expected in work area 1, as the selected alias.
  EXPECT_NE(block.find(" workareas\nWorkarea.......: 1   " + dir.str() + "/dati/clienti.dbf\n"
                       "   Alias.......: CLIENTI  ( SELECTED )\n"),
            std::string::npos)
      << block;
  EXPECT_NE(block.find(" sets\nEXACT           := .T.\n"), std::string::npos);
  // The screenshot shows the screen at the error: 128 columns of 8-pixel
  // cells, the window the selection drew in cyan on the blue background.
  std::string png = readFile(log / "kob_probe_err.png");
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&img, png.data(), png.size()));
  // PNG_FORMAT_RGB gives 3 bytes per pixel, and a row stride of 0 means rows packed with no
  // padding.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
  EXPECT_EQ(img.width, 128u * 8);
  // The height only has to be a whole number of 16-pixel cell rows.
  EXPECT_EQ(img.height % 16, 0u);
  auto rgb = [&](unsigned x, unsigned y) {
    // Offset of pixel (x, y) in the packed buffer; for (89, 49) it is (49 * 1024 + 89) * 3 =
    // 150795.
    size_t i = (static_cast<size_t>(y) * img.width + x) * 3;
    return std::vector<int>{px[i], px[i + 1], px[i + 2]};
  };
  // One pixel into the cell at column 11, row 3, inside the box drawn from row 2, column 10 to row
  // 6, column 60.
  EXPECT_EQ(rgb(11 * 8 + 1, 3 * 16 + 1), (std::vector<int>{0, 170, 170}));
  // Column 100, row 20 lies outside the box, so it shows the background.
  EXPECT_EQ(rgb(100 * 8, 20 * 16), (std::vector<int>{0, 0, 170}));
}

TEST(AppProcess, RenamedExecutableEndsWith1011) {
  TempDir dir;
  fs::create_directories(dir.path() / "bin");
  fs::path renamed = dir.path() / "bin" / "contab";
  // A plain copy under another name; with no /L: switch the log is looked for in bin/log beside
  // it.
  fs::copy_file(kKob, renamed);
  auto r = runProcess({renamed.string()}, {}, dir.str() + "/output.txt");
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 1);
  std::string block = readFile(dir.path() / "bin" / "log" / "contab_err.log");
  EXPECT_NE(block.find("\nVorlan/      1011\nMismatching app resource file\nFile: mem:contab.hlp\n"
                       "Istruzione: FOpen()\nUtente : \n"),
            std::string::npos)
      << block;
  EXPECT_TRUE(fs::exists(dir.path() / "bin" / "log" / "contab_err.png"));
}

TEST(AppProcess, NewUserOnAnEmptyDataFolderStartsCleanly) {
  TempDir dir;
  // A hard link where possible, so that the files the program writes beside itself stay in the
  // temporary folder.
  placeProgram(kKob, dir.path() / "bin" / "kob");  // its start files stay here
  std::vector<std::string> argv = {(dir.path() / "bin" / "kob").string()};
  for (auto& s : folderSwitches(dir)) argv.push_back(s);
  auto r = runProcess(argv, {}, dir.str() + "/output.txt");
  ASSERT_FALSE(r.timedOut);
  // Without a terminal the run goes as far as the main menu's first wait for a key.
  EXPECT_EQ(r.exitCode, 2) << readFile(dir.path() / "output.txt");
  EXPECT_NE(readFile(dir.path() / "output.txt").find("nessun terminale"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "log" / "kob_err.log"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "out" / "html"));
  EXPECT_EQ(readFile(dir.path() / "log" / "_err.log"), "");
  int folders = 0;
  // Only directories are counted; files directly in dati are ignored.
  for (const auto& e : fs::directory_iterator(dir.path() / "dati")) folders += e.is_directory() ? 1 : 0;
  EXPECT_EQ(folders, 2);  // the folder of the year and the common folder
  // The year folder is named by the first four characters of today's dtos().
  EXPECT_TRUE(fs::is_directory(dir.path() / "dati" / Date::today().dtos().substr(0, 4)));
  EXPECT_TRUE(fs::exists(dir.path() / "dati" / "spool" / "com.dbf")) << "the municipalities, written at the first start";
}

TEST(AppProcess, NewUserWithoutSwitchesUsesTheProgramFolder) {
  TempDir dir;
  placeProgram(kKob, dir.path() / "bin" / "kob");
  auto r = runProcess({(dir.path() / "bin" / "kob").string()}, {"XDG_CACHE_HOME=" + dir.str() + "/cache"},
                      dir.str() + "/output.txt");
  ASSERT_FALSE(r.timedOut);
  // Without a terminal the run goes as far as the main menu's first wait for a key.
  EXPECT_EQ(r.exitCode, 2) << readFile(dir.path() / "output.txt");
  EXPECT_NE(readFile(dir.path() / "output.txt").find("nessun terminale"), std::string::npos);
  fs::path bin = dir.path() / "bin";
  // The output goes to the user's own folder, not beside the program.
  EXPECT_FALSE(fs::exists(bin / "tmp"));
  // runProcess appends its variables after the inherited environment, so a runner that already has
  // XDG_CACHE_HOME passes the child two entries; the cache folder is checked only when the runner
  // has none.
  if (!std::getenv("XDG_CACHE_HOME")) {
    EXPECT_TRUE(fs::is_directory(dir.path() / "cache" / "kob" / "tmp" / "html"));
  }
  EXPECT_TRUE(fs::is_directory(bin / "log"));
  EXPECT_FALSE(fs::exists(bin / "log" / "kob_err.log"));
  EXPECT_TRUE(fs::is_directory(bin / Date::today().dtos().substr(0, 4)));
}

TEST(AppProcess, VersionSwitchPrintsTheVersion) {
  TempDir dir;
  auto r = runProcess({kKob, "--version"}, {}, dir.str() + "/output.txt");
  EXPECT_EQ(r.exitCode, 0);
  // Output and errors go to the same file, so it must hold exactly this one line.
  EXPECT_EQ(readFile(dir.path() / "output.txt"), std::string("KOB ") + kob::kFrameworkVersion + "\n");
}

}  // namespace
}  // namespace kob::app
