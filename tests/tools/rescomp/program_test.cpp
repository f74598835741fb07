// The rescomp program: what it writes for good sources, and that a malformed
// source stops it with the file and line and writes nothing. Also the real
// resources/ folder: it compiles, and every table definition in it reads back
// whole with keys and conditions that compile.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/filesystem.h"
#include "platform/lang/compiler.h"
#include "platform/lang/recover.h"
#include "platform/lang/stdlib.h"
#include "tests/tools/rescomp/layout_start.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/resources/resource_file.h"

// environ is handed to posix_spawn so the child gets this process's environment.
extern char** environ;

namespace kob::rescomp {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string errors;
};

// Runs rescomp with `args`, its error output to a file; bounded to 30 seconds.
ProgramRun runRescomp(const std::vector<std::string>& args, const fs::path& dir) {
  // argv[0] is the built program's path and is also the path spawned.
  std::vector<std::string> all = {KOB_BINARY_DIR "/tools/rescomp/rescomp"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into all, which must stay alive until posix_spawn has returned.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string errFile = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is opened on stderr.txt, truncated, so each run leaves only its own error output.
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ProgramRun run;
  // If the spawn fails, exitCode stays -1 and errors holds whatever stderr.txt already contains.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Polls every 50 ms for up to 600 rounds, about 30 seconds. In the last round the child is
    // killed and reaped with a blocking wait, so no zombie remains.
    for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) != pid; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (i == 599) kill(pid, SIGKILL), waitpid(pid, &status, 0);
    }
    // A child ended by a signal, including the kill above, reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(errFile);
  std::ostringstream s;
  s << in.rdbuf();
  run.errors = s.str();
  return run;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RescompProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name make the folder unique per run and per test. A leftover
    // from an earlier run is removed first.
    dir_ = fs::temp_directory_path() /
           ("kob_rescomp_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src" / "forms");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(RescompProgram, WritesTheContainerAndTheEmbedding) {
  const char* fixtures = KOB_SOURCE_DIR "/tests/tools/rescomp/fixtures/resources";
  ProgramRun run = runRescomp({"--name", "KOB", "--version", "1.6.029", "--out", (dir_ / "kob.hlp").string(), "--cpp",
                        (dir_ / "embed.cpp").string(), fixtures},
                       dir_);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The program's container must equal, byte for byte, what ResourceTree::compile gives in this
  // process for the same folder, name and version.
  CompiledResources expected = ResourceTree::compile(fixtures, "KOB", "1.6.029");
  EXPECT_EQ(readFile(dir_ / "kob.hlp"), expected.container);
  std::string cpp = readFile(dir_ / "embed.cpp");
  // The generated C++ must define embeddedContainer with the container's exact byte count.
  EXPECT_NE(cpp.find("std::string_view embeddedContainer() { return bytesOf(kContainer, " +
                     std::to_string(expected.container.size()) + "); }"),
            std::string::npos);
  EXPECT_NE(cpp.find("\\x54\\x41\\x42\\x5f\\x54\\x50"), std::string::npos);  // "TAB_TP"
}

struct Malformed {
  const char* file;
  const char* text;
  const char* where;  // expected start of the message, after the folder
};

TEST_F(RescompProgram, MalformedSourcesStopWithFileAndLine) {
  const Malformed cases[] = {
      {"forms/bad.rec", "byte top 1\nbyte left 2\nint16 x 99999\n", "forms/bad.rec:3: "},
      {"forms/bad.rec", "list byte items\n- byte a 1\n", "forms/bad.rec:1: "},
      {"forms/bad.rec", "str a \"\xff\"\n", "forms/bad.rec:1: "},
      {"tables/t.tab", "file \"x\"\ndriver \"\"\nexclusive 0\nfield TOOLONGNAME1 C 1 0\n", "tables/t.tab:4: "},
      {"layouts/l.rec", "offset a @nowhere\n", "layouts/l.rec:1: "},
      {"lookups/TAB_X.lkp", "\"a\"\nb\n", "lookups/TAB_X.lkp:2: "},
      {"forms/vlonghername.rec", "byte a 1\n", "forms/vlonghername.rec:0: "},
      {"forms/note.txt", "", "forms/note.txt:0: "},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case starts from an empty source tree, so the program sees only this case's file.
    // out.hlp is removed so the exists check reflects this run alone.
    fs::remove_all(dir_ / "src");
    fs::path src = dir_ / "src" / c.file;
    fs::create_directories(src.parent_path());
    std::ofstream(src, std::ios::binary) << c.text;
    fs::remove(dir_ / "out.hlp");
    ProgramRun run = runRescomp({"--name", "KOB", "--version", "1", "--out", (dir_ / "out.hlp").string(),
                          (dir_ / "src").string()},
                         dir_);
    EXPECT_EQ(run.exitCode, 1);
    // The message must begin with the full source-folder path, "/", the relative file and its
    // line.
    EXPECT_EQ(run.errors.rfind((dir_ / "src").string() + "/" + c.where, 0), 0u) << run.errors;
    EXPECT_FALSE(fs::exists(dir_ / "out.hlp"));
  }
}

TEST_F(RescompProgram, BadCommandLinesAreRefused) {
  // Usage errors, meaning no arguments, a missing value, a stray argument or an unknown option,
  // end with code 2. A missing source folder ends with 1.
  const std::vector<std::string> bad[] = {{}, {"--name"}, {"--name", "KOB", "--version", "1", "x"},
                                          {"--bogus", "1"}};
  for (const auto& args : bad) EXPECT_EQ(runRescomp(args, dir_).exitCode, 2);
  ProgramRun run = runRescomp({"--name", "KOB", "--version", "1", "--out", (dir_ / "o").string(),
                        (dir_ / "missing").string()},
                       dir_);
  EXPECT_EQ(run.exitCode, 1);
}

// The real resources: every table definition reads back whole.
TEST(ProgramResources, TableDefinitionsReadBackWhole) {
  CompiledResources compiled = ResourceTree::compile(KOB_SOURCE_DIR "/resources", "KOB", "1.6.029");
  Runtime rt;
  registerStandardLibrary(rt);
  registerLanguageFunctions(rt);
  std::error_code ec;
  ASSERT_TRUE(rt.service<files::FileSystem>().writeAll("mem:kob.hlp", compiled.container, ec));
  res::ResourceFile& file = rt.service<res::ResourceFile>();
  ASSERT_TRUE(file.open(rt, "mem:kob.hlp", "kob", "1.6.029", "kob.hlp"));
  res::ResourceReader r = *file.reader(rt);
  // The last four bytes hold the directory's offset. Each directory entry is 12 bytes, an 8-byte
  // key followed by the record's offset, so the entry count is the space between the directory and
  // the trailer divided by 12.
  r.seek(r.size() - 4);
  const uint64_t directory = r.readLong();
  const uint64_t count = (r.size() - 4 - directory) / 12;
  int tables = 0;
  for (uint64_t i = 0; i < count; ++i) {
    r.seek(directory + i * 12);
    std::string key = r.readString(8);
    const uint64_t start = r.readLong();
    // A record ends where the next entry's record starts, and the last one ends at the directory.
    // This assumes the directory lists records in file order. A layout ('s') entry points at its
    // header, which follows its blocks, so layoutStart moves the end back to the first block.
    uint64_t end = directory;
    if (i + 1 < count) {
      r.seek(directory + (i + 1) * 12);
      const std::string nextKey = r.readString(8);
      end = r.readLong();
      if (nextKey[0] == 's') end = layoutStart(r, end);
    }
    // Only keys starting with 'f' are table definitions; every other record is skipped.
    if (key[0] != 'f') continue;
    SCOPED_TRACE(key);
    ++tables;
    r.seek(start);
    EXPECT_FALSE(r.readString().empty());  // file name
    r.readString();                        // driver
    r.readByte();                          // exclusive
    int fields = r.readInt();
    EXPECT_GT(fields, 0);
    for (int f = 0; f < fields; ++f) {
      std::string name = r.readString(10);
      EXPECT_NE(name[0], ' ');
      // The one-byte type must be one of the lower-case letters c, n, d, l and m.
      EXPECT_NE(std::string("cndlm").find(r.readString(1)), std::string::npos);
      EXPECT_GT(r.readInt(), 0);
      r.readByte();
    }
    // The index count is a single byte.
    int indexes = r.readByte();
    for (int x = 0; x < indexes; ++x) {
      r.readString();
      // Each index has two expressions, the key and then the condition. Each must compile in the
      // runtime. An empty condition is skipped, and recover fills err with the failure.
      for (int part = 0; part < 2; ++part) {
        std::string text = r.readString();
        Ref<ErrorObject> err;
        if (text.empty()) continue;
        EXPECT_TRUE(recover(rt, [&] { compile(rt, text); }, &err)) << text << ": " << err->summary();
      }
      // The tag name, which is read and not checked.
      r.readString();
      std::string flags = r.readString();
      EXPECT_TRUE(flags == "u" || flags == "d") << flags;
    }
    // After the last index the reader must sit exactly at the next record's start. A leftover byte
    // or an overrun both fail here.
    EXPECT_EQ(r.position(), end);
  }
  // Guards against the loop passing trivially when no 'f' keys are found.
  EXPECT_GE(tables, 3);
}

}  // namespace
}  // namespace kob::rescomp
