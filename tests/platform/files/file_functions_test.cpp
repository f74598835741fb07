// Tests of the low-level file functions (FOPEN, FREAD, DIRECTORY, ...) called
// by name, on "mem:" paths and on a temporary disk folder.
#include "platform/files/file_functions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/files/filesystem.h"
#include "platform/files/handles.h"
#include "platform/lang/stdlib.h"
#include "tests/support/call_registered.h"

namespace kob::files {
namespace {

Value T(std::string_view s) { return Value::text(s); }
Value N(double n) { return Value::number(n); }

// Each test runs twice: with the parameter true on the "mem:ff" folder, which needs no making or
// removing, and with it false on a fresh disk folder made by mkdtemp and removed in TearDown.
class FileFunctions : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    registerStandardLibrary(rt_);
    registerFileFunctions(rt_);
    if (GetParam()) {
      root_ = "mem:ff";
      return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_ff_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    if (!GetParam()) std::filesystem::remove_all(root_);
  }
  // Calls a registered function by its name, as a program would, so argument checks and FERROR
  // codes are those the language sees.
  Value call(std::string_view name, std::vector<Value> args) {
    return kob::testing::callRegistered(rt_, name, std::move(args));
  }
  std::string at(std::string_view name) const { return root_ + "/" + std::string(name); }
  // FERROR holds the code of the last file call: 0 after a success, 2 for a missing file, 6 for a
  // handle that is not open in the cases below.
  double ferror() { return call("FERROR", {}).asNumber(); }

  Runtime rt_;
  std::string root_;
};

TEST_P(FileFunctions, CreateWriteSeekRead) {
  double h = call("FCREATE", {T(at("a.txt"))}).asNumber();
  ASSERT_GE(h, 1);
  EXPECT_EQ(ferror(), 0);
  // The text holds a NUL, and all 5 bytes are written: FWRITE takes the text's length, not a C
  // string.
  EXPECT_EQ(call("FWRITE", {N(h), T(std::string("ab\0cd", 5))}).asNumber(), 5);
  // The third argument caps the count, so only "xy" is written and the file is now 7 bytes,
  // "ab\0cdxy".
  EXPECT_EQ(call("FWRITE", {N(h), T("xyz"), N(2)}).asNumber(), 2);
  // Mode 2 counts from the end (0 from 7 gives 7), mode 1 from the current place (7 - 3 gives 4),
  // and no mode from the start.
  EXPECT_EQ(call("FSEEK", {N(h), N(0), N(2)}).asNumber(), 7);
  EXPECT_EQ(call("FSEEK", {N(h), N(-3), N(1)}).asNumber(), 4);
  EXPECT_EQ(call("FSEEK", {N(h), N(1)}).asNumber(), 1);
  // 2000 steps of 9e15 add up to about 1.8e19, past the largest signed 64-bit offset; the place
  // must stay positive rather than wrap to a negative one.
  for (int i = 0; i < 2000; ++i) call("FSEEK", {N(h), N(9e15), N(1)});  // never wraps around
  EXPECT_GT(call("FSEEK", {N(h), N(0), N(1)}).asNumber(), 0);
  EXPECT_EQ(call("FSEEK", {N(h), N(1)}).asNumber(), 1);
  // FREAD fills the start of a buffer passed by reference.
  Value buf = T("........");
  // FREAD's second argument is taken by reference: refs[1] points at buf, so the bytes read land
  // in buf itself; the other two arguments are plain values.
  Value* refs[3] = {nullptr, &buf, nullptr};
  Value vals[3] = {N(h), buf, N(3)};
  Args a(vals, refs, 3);
  EXPECT_EQ(rt_.functions().find("FREAD")->fn(rt_, a).asNumber(), 3);
  // From place 1, three bytes "b\0c" replace the first three dots; the remaining five dots stay.
  EXPECT_EQ(buf.textCopy(), std::string("b\0c.....", 8));
  // FREADSTR stops at the first NUL.
  call("FSEEK", {N(h), N(0)});
  // The file starts "ab\0cd", so a read of up to 10 bytes gives only "ab".
  EXPECT_EQ(call("FREADSTR", {N(h), N(10)}).textCopy(), "ab");
  EXPECT_TRUE(call("FCLOSE", {N(h)}).asLogical());
  // Closing a handle twice fails the second time and sets FERROR to 6.
  EXPECT_FALSE(call("FCLOSE", {N(h)}).asLogical());
  EXPECT_EQ(ferror(), 6);
  EXPECT_EQ(call("MEMOREAD", {T(at("a.txt"))}).textCopy(), std::string("ab\0cdxy", 7));
}

TEST_P(FileFunctions, OpenModesAndErrors) {
  EXPECT_EQ(call("FOPEN", {T(at("missing.txt"))}).asNumber(), -1);
  EXPECT_EQ(ferror(), 2);
  ASSERT_TRUE(call("MEMOWRIT", {T(at("r.txt")), T("hello")}).asLogical());
  // The name is found in another case, and with no mode the file is opened for reading only.
  double h = call("FOPEN", {T(at("R.TXT"))}).asNumber();  // names ignore case
  ASSERT_GE(h, 1);
  EXPECT_EQ(call("FWRITE", {N(h), T("x")}).asNumber(), 0);  // opened for reading
  EXPECT_NE(ferror(), 0);
  // Mode 2 opens for reading and writing on a new handle number, while the first handle stays
  // open.
  double h2 = call("FOPEN", {T(at("r.txt")), N(2)}).asNumber();
  ASSERT_GE(h2, 1);
  EXPECT_NE(h2, h);
  EXPECT_EQ(call("FWRITE", {N(h2), T("J")}).asNumber(), 1);
  // Both handles share the file's bytes, so the "J" written through h2 at place 0 turns "hello"
  // into "Jello" for h.
  EXPECT_EQ(call("FREADSTR", {N(h), N(5)}).textCopy(), "Jello");
  EXPECT_EQ(call("FREADSTR", {N(h), N(5)}).textCopy(), "");  // at the end
  // A seek to before the start is refused: the place stays at 5, the end reached by the two reads,
  // and FERROR is set.
  EXPECT_EQ(call("FSEEK", {N(h), N(-10)}).asNumber(), 5);    // before the start: stays
  EXPECT_NE(ferror(), 0);
  call("FCLOSE", {N(h)});
  call("FCLOSE", {N(h2)});
  EXPECT_EQ(rt_.service<HandleTable>().openCount(), 0);
  // Reading a closed handle gives empty text and the same error 6 as a double close.
  EXPECT_EQ(call("FREADSTR", {N(h), N(5)}).textCopy(), "");
  EXPECT_EQ(ferror(), 6);
}

TEST_P(FileFunctions, FileEraseRenameDirectory) {
  for (const char* n : {"_tmp_1.dbf", "_tmp_2.cdx", "keep.dbf"}) call("MEMOWRIT", {T(at(n)), T("12345")});
  std::error_code ec;
  ASSERT_TRUE(rt_.service<FileSystem>().makeDirs(at("sub"), ec));
  EXPECT_TRUE(call("FILE", {T(at("keep.dbf"))}).asLogical());
  // FILE takes a mask as well as a name: "*.cdx" matches "_tmp_2.cdx", while no name matches
  // "*.fpt".
  EXPECT_TRUE(call("FILE", {T(at("*.cdx"))}).asLogical());
  EXPECT_FALSE(call("FILE", {T(at("*.fpt"))}).asLogical());
  EXPECT_FALSE(call("FILE", {T(at("nothing.dbf"))}).asLogical());

  // Each DIRECTORY row has five items: name, size (5 bytes here), date, a time of 8 characters and
  // the attribute "A".
  Value list = call("DIRECTORY", {T(at("*.dbf"))});
  ASSERT_TRUE(list.isArray());
  std::vector<std::string> names;
  for (const auto& row : list.asArray()->items) {
    ASSERT_EQ(row.asArray()->items.size(), 5u);
    names.push_back(row.asArray()->items[0].textCopy());
    EXPECT_EQ(row.asArray()->items[1].asNumber(), 5);
    EXPECT_FALSE(row.asArray()->items[2].asDate().empty());
    EXPECT_EQ(row.asArray()->items[3].asText().size(), 8u);
    EXPECT_EQ(row.asArray()->items[4].textCopy(), "A");
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"_tmp_1.dbf", "keep.dbf"}));
  // "*" lists the three files only; the attribute "D" adds the folder "sub", giving 4.
  EXPECT_EQ(call("DIRECTORY", {T(at("*"))}).asArray()->items.size(), 3u);
  EXPECT_EQ(call("DIRECTORY", {T(at("*")), T("D")}).asArray()->items.size(), 4u);

  EXPECT_EQ(call("FRENAME", {T(at("_tmp_1.dbf")), T(at("keep.dbf"))}).asNumber(), -1);  // never replaces
  EXPECT_EQ(call("MEMOREAD", {T(at("keep.dbf"))}).textCopy(), "12345");
  EXPECT_EQ(call("FRENAME", {T(at("_tmp_1.dbf")), T(at("moved.dbf"))}).asNumber(), 0);
  EXPECT_FALSE(call("FILE", {T(at("_tmp_1.dbf"))}).asLogical());
  EXPECT_EQ(call("FERASE", {T(at("moved.dbf"))}).asNumber(), 0);
  // Erasing a file already erased gives -1 and FERROR 2, the same code as a missing file.
  EXPECT_EQ(call("FERASE", {T(at("moved.dbf"))}).asNumber(), -1);
  EXPECT_EQ(ferror(), 2);
  EXPECT_EQ(call("MEMOREAD", {T(at("moved.dbf"))}).textCopy(), "");
}

// The handler catches each argument error, records which function raised it and returns -1, so the
// test goes on; each call below passes a wrong type in one argument.
TEST_P(FileFunctions, WrongArgumentsRaise) {
  std::vector<std::string> ops;
  Runtime::HandlerScope scope(rt_, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    EXPECT_EQ(e.genCode, eg::kArg);
    ops.push_back(e.operation);
    return Value::integer(-1);
  });
  call("FOPEN", {N(1)});
  call("FREAD", {N(1), N(2), N(3)});
  call("FWRITE", {N(1), N(2)});
  call("FSEEK", {T("x"), N(0)});
  call("MEMOWRIT", {T(at("x")), N(1)});
  call("FILE", {Value()});
  EXPECT_EQ(ops, (std::vector<std::string>{"FOPEN", "FREAD", "FWRITE", "FSEEK", "MEMOWRIT", "FILE"}));
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileFunctions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Memory" : "Disk"; });

// With trimming on, spaces around each folder, name and extension are dropped while inner spaces
// ("dir one") stay, and backslashes become the separator; the "mem:" prefix keeps its colon.
TEST(ConventionalName, TrimAndSeparator) {
  Settings s;
  s.trimFileName = true;
  s.dirSeparator = "/";
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"tab001  .dbf", "tab001.dbf"}, {"  a\\b\\c.txt ", "a/b/c.txt"},
      {"mem: x .cdx", "mem:x.cdx"},   {"/tmp/dir one/ f .txt", "/tmp/dir one/f.txt"},
      {"noext  ", "noext"},           {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(conventionalName(s, c.name), c.expected) << c.name;
  // With trimming off the name is left alone, and with "\\" as the separator a backslash stays as
  // written.
  s.trimFileName = false;
  EXPECT_EQ(conventionalName(s, "a b .txt"), "a b .txt");
  s.dirSeparator = "\\";
  EXPECT_EQ(conventionalName(s, "a\\b"), "a\\b");
}

// With trimming on, "cod   .txt" is stored as "cod.txt", so both the plain spelling and "cod .txt"
// reach the same file.
TEST_P(FileFunctions, NamesFollowTrimFileName) {
  rt_.settings().trimFileName = true;
  ASSERT_TRUE(call("MEMOWRIT", {T(at("cod   .txt")), T("z")}).asLogical());
  EXPECT_TRUE(call("FILE", {T(at("cod.txt"))}).asLogical());
  EXPECT_EQ(call("MEMOREAD", {T(at("cod .txt"))}).textCopy(), "z");
}

// Handle numbers start at 1, and the lowest free one is used again: after 1 is closed the next add
// gets 1, not 3; an unknown number finds nullptr, and dosCode maps ENOENT to 2, EACCES to 5 and no
// error to 0.
TEST(HandleTable, NumbersAreReused) {
  HandleTable t;
  FileSystem fs;
  std::error_code ec;
  ASSERT_TRUE(fs.writeAll("mem:x", "1", ec));
  int a = t.add(fs.open("mem:x", kRead, ec));
  int b = t.add(fs.open("mem:x", kRead, ec));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(t.close(a));
  EXPECT_EQ(t.add(fs.open("mem:x", kRead, ec)), 1);
  EXPECT_EQ(t.find(7), nullptr);
  EXPECT_EQ(HandleTable::dosCode(std::error_code(ENOENT, std::generic_category())), 2);
  EXPECT_EQ(HandleTable::dosCode(std::error_code(EACCES, std::generic_category())), 5);
  EXPECT_EQ(HandleTable::dosCode(std::error_code()), 0);
}

}  // namespace
}  // namespace kob::files
