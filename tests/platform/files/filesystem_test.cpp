// Tests of the file façade, run on both the disk and the "mem:" file system.
#include "platform/files/filesystem.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <utility>

#include "platform/files/exact_names.h"
#include "platform/files/mem_store.h"
#include "platform/files/shared_view.h"

namespace kob::files {
namespace {

// A fresh folder per test: a temporary disk folder or a "mem:" folder.
class FileSystemTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (memory()) {
      root_ = "mem:work";
      return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "kob_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    if (!memory()) std::filesystem::remove_all(root_);
  }
  bool memory() const { return GetParam(); }
  std::string at(std::string_view name) const { return root_ + "/" + std::string(name); }
  // Names are sorted here so that comparisons do not depend on the order list returns.
  std::vector<std::string> names(std::string_view mask = "*") const {
    std::vector<std::string> out;
    for (const auto& e : fs_.list(root_, mask)) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
  }

  FileSystem fs_;
  std::string root_;
};

TEST_P(FileSystemTest, CreateWriteReadBack) {
  std::error_code ec;
  File f = fs_.open(at("a.dat"), kReadWrite | kCreate, ec);
  ASSERT_TRUE(f.isOpen()) << ec.message();
  EXPECT_EQ(f.isMemory(), memory());
  const std::string data("ab\0cd\x1a", 6);
  // Writing at offset 10 of an empty file makes it 16 bytes long, and the 10-byte gap reads back
  // as zeros.
  EXPECT_EQ(f.writeAt(10, data.data(), data.size(), ec), 6u);
  EXPECT_FALSE(ec);
  EXPECT_EQ(f.size(ec), 16u);
  char buf[32];
  EXPECT_EQ(f.readAt(0, buf, sizeof buf, ec), 16u);
  EXPECT_EQ(std::string(buf, 10), std::string(10, '\0'));
  EXPECT_EQ(std::string(buf + 10, 6), data);
  // A read past the end gives 0 bytes without setting an error.
  EXPECT_EQ(f.readAt(100, buf, 4, ec), 0u);
  EXPECT_FALSE(ec);
  EXPECT_TRUE(f.sync(ec));
  File empty = fs_.open(at("empty.dat"), kWrite | kCreate, ec);
  ASSERT_TRUE(empty.isOpen());
  auto none = fs_.readAll(at("empty.dat"), ec);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(*none, "");
  // A file opened with kWrite alone refuses reads with bad_file_descriptor, even though it is
  // empty.
  EXPECT_EQ(empty.readAt(0, buf, 4, ec), 0u);  // opened for writing only
  EXPECT_EQ(ec, std::errc::bad_file_descriptor);
}

// Writing zero bytes at offset 100 leaves the file's size at 0 rather than growing it to 100.
TEST_P(FileSystemTest, WritingNothingNeverExtendsTheFile) {
  std::error_code ec;
  File f = fs_.open(at("zero.dat"), kReadWrite | kCreate, ec);
  ASSERT_TRUE(f.isOpen()) << ec.message();
  EXPECT_EQ(f.writeAt(100, nullptr, 0, ec), 0u);
  EXPECT_FALSE(ec);
  EXPECT_EQ(f.size(ec), 0u);
  EXPECT_TRUE(fs_.writeAll(at("blank.dat"), std::string_view{}, ec)) << ec.message();
  // The value_or("x") tells a failed read (giving "x") from a file that is there and empty (giving
  // "").
  EXPECT_EQ(fs_.readAll(at("blank.dat"), ec).value_or("x"), "");
}

// After close every operation fails with bad_file_descriptor, and so does a default-made File that
// was never opened.
TEST_P(FileSystemTest, ClosedFileRefusesEverything) {
  std::error_code ec;
  File f = fs_.open(at("c.dat"), kReadWrite | kCreate, ec);
  EXPECT_TRUE(f.close(ec));
  EXPECT_FALSE(f.isOpen());
  char b = 0;
  EXPECT_EQ(f.writeAt(0, &b, 1, ec), 0u);
  EXPECT_EQ(ec, std::errc::bad_file_descriptor);
  ec.clear();
  EXPECT_FALSE(f.lock(0, 1, true, false, ec));
  EXPECT_EQ(ec, std::errc::bad_file_descriptor);
  File never;
  EXPECT_FALSE(never.isOpen());
  EXPECT_EQ(never.readAt(0, &b, 1, ec), 0u);
}

TEST_P(FileSystemTest, MissingFileIsEnoent) {
  std::error_code ec;
  File f = fs_.open(at("none.dbf"), kRead, ec);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  ec.clear();
  // Erase and readAll report a missing file as open does, with ENOENT.
  EXPECT_FALSE(fs_.erase(at("none.dbf"), ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  ec.clear();
  EXPECT_FALSE(fs_.readAll(at("none.dbf"), ec).has_value());
  EXPECT_TRUE(ec);
}

TEST_P(FileSystemTest, NamesIgnoreCase) {
  std::error_code ec;
  ASSERT_TRUE(fs_.writeAll(at("Clienti.DBF"), "xyz", ec)) << ec.message();
  EXPECT_TRUE(fs_.exists(at("CLIENTI.dbf")));
  auto back = fs_.readAll(at("clienti.dbf"), ec);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, "xyz");
  // The listing keeps the spelling the file was created with, not the spelling of the later
  // lookups.
  EXPECT_EQ(names(), std::vector<std::string>{"Clienti.DBF"});
  // A new file in a folder written in another case lands in the existing folder.
  ASSERT_TRUE(fs_.makeDirs(at("Archivi"), ec));
  ASSERT_TRUE(fs_.writeAll(at("ARCHIVI/Nuovo.txt"), "n", ec)) << ec.message();
  EXPECT_EQ(names(), (std::vector<std::string>{"Archivi", "Clienti.DBF"}));
  ASSERT_EQ(fs_.list(at("archivi")).size(), 1u);
  EXPECT_EQ(fs_.list(at("archivi"))[0].name, "Nuovo.txt");
}

// Every kind of open finds the file that is there in another spelling, in a
// folder spelled otherwise too, and none makes a second spelling of it.
TEST_P(FileSystemTest, EveryOpenFindsTheSpellingThatIsThere) {
  std::error_code ec;
  ASSERT_TRUE(fs_.makeDirs(at("Archivi"), ec));
  ASSERT_TRUE(fs_.writeAll(at("Archivi/Clienti.DBF"), "xyz", ec)) << ec.message();
  // Read, read-write and create modes alike must open the existing file; the names() check after
  // the loop shows that no create made a second spelling.
  const unsigned flags[] = {kRead, kReadWrite, kReadWrite | kCreate, kWrite | kCreate, kRead | kCreate};
  for (const std::string name : {"Archivi/CLIENTI.dbf", "ARCHIVI/clienti.dbf", "archivi/Clienti.DBF"})
    for (const unsigned f : flags) {
      File file = fs_.open(at(name), f, ec);
      ASSERT_TRUE(file.isOpen()) << name << " " << f << ": " << ec.message();
      EXPECT_EQ(file.size(ec), 3u) << name << " " << f;
    }
  EXPECT_EQ(names(), std::vector<std::string>{"Archivi"});
  ASSERT_EQ(fs_.list(at("archivi")).size(), 1u);
  EXPECT_EQ(fs_.list(at("archivi"))[0].name, "Clienti.DBF");
  // A name not there in any spelling stays missing, in a folder spelled otherwise too.
  File none = fs_.open(at("ARCHIVI/fornitori.dbf"), kReadWrite, ec);
  EXPECT_FALSE(none.isOpen());
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST_P(FileSystemTest, TwoOpensShareTheBytes) {
  std::error_code ec;
  File a = fs_.open(at("s.dat"), kReadWrite | kCreate, ec);
  // The second open, in another case, reaches the same bytes; it is read-only, so its write is
  // refused with an error.
  File b = fs_.open(at("S.DAT"), kRead, ec);
  ASSERT_TRUE(a.isOpen() && b.isOpen());
  ASSERT_EQ(a.writeAt(0, "hello", 5, ec), 5u);
  char buf[5];
  EXPECT_EQ(b.readAt(0, buf, 5, ec), 5u);
  EXPECT_EQ(std::string(buf, 5), "hello");
  EXPECT_EQ(b.writeAt(0, "x", 1, ec), 0u);  // opened for reading only
  EXPECT_TRUE(ec);
}

TEST_P(FileSystemTest, TruncateShrinksAndGrows) {
  std::error_code ec;
  File f = fs_.open(at("t.dat"), kReadWrite | kCreate, ec);
  ASSERT_EQ(f.writeAt(0, "0123456789", 10, ec), 10u);
  ASSERT_TRUE(f.truncate(4, ec));
  EXPECT_EQ(f.size(ec), 4u);
  // Growing by truncate pads with zeros: 4 bytes kept plus 2 new ones give "0123\0\0".
  ASSERT_TRUE(f.truncate(6, ec));
  char buf[6];
  EXPECT_EQ(f.readAt(0, buf, 6, ec), 6u);
  EXPECT_EQ(std::string(buf, 6), std::string("0123\0\0", 6));
  // Opening with kTruncate empties the file for every open, so f now sees size 0.
  File g = fs_.open(at("t.dat"), kWrite | kTruncate, ec);
  ASSERT_TRUE(g.isOpen());
  EXPECT_EQ(f.size(ec), 0u);
}

TEST_P(FileSystemTest, RenameReplacesAndMovesContent) {
  std::error_code ec;
  ASSERT_TRUE(fs_.writeAll(at("old.txt"), "one", ec));
  ASSERT_TRUE(fs_.writeAll(at("new.txt"), "two", ec));
  // Rename replaces an existing target: new.txt ends up holding "one" and old.txt is gone.
  ASSERT_TRUE(fs_.rename(at("old.txt"), at("new.txt"), ec)) << ec.message();
  EXPECT_FALSE(fs_.exists(at("old.txt")));
  EXPECT_EQ(fs_.readAll(at("new.txt"), ec).value_or(""), "one");
  EXPECT_FALSE(fs_.rename(at("old.txt"), at("x.txt"), ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST_P(FileSystemTest, ReplacePutsANewFileInPlaceOfTheOld) {
  std::error_code ec;
  ASSERT_TRUE(fs_.writeAll(at("out.tmp"), "first", ec));
  // The first replace has no old file to put aside; the second finds both names ignoring case and
  // keeps one spelling.
  ASSERT_TRUE(fs_.replace(at("out.tmp"), at("out"), ec)) << ec.message();  // nothing there before
  ASSERT_TRUE(fs_.writeAll(at("out.tmp"), "second, longer", ec));
  ASSERT_TRUE(fs_.replace(at("OUT.TMP"), at("Out"), ec)) << ec.message();  // names found ignoring case
  EXPECT_EQ(fs_.readAll(at("out"), ec).value_or(""), "second, longer");
  EXPECT_EQ(names().size(), 1u);  // the old file is gone, no second spelling
  // With out.tmp already moved away, a further replace fails with ENOENT and leaves "out" as it
  // was.
  EXPECT_FALSE(fs_.replace(at("out.tmp"), at("out"), ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs_.readAll(at("out"), ec).value_or(""), "second, longer");
}

// Replacing a folder fails: the folder, its contents and the source file all stay.
TEST(FileSystemDisk, ReplaceNeverTakesTheOldPlaceOfAFolder) {
  std::string root = (std::filesystem::temp_directory_path() / "kob_replace_XXXXXX").string();
  ASSERT_NE(::mkdtemp(root.data()), nullptr);
  FileSystem fs;
  std::error_code ec;
  ASSERT_TRUE(fs.makeDirs(root + "/folder/inside", ec));
  ASSERT_TRUE(fs.writeAll(root + "/made", "bytes", ec));
  EXPECT_FALSE(fs.replace(root + "/made", root + "/folder", ec));
  EXPECT_TRUE(ec);
  EXPECT_TRUE(std::filesystem::is_directory(root + "/folder/inside"));
  EXPECT_EQ(fs.readAll(root + "/made", ec).value_or(""), "bytes");
  std::filesystem::remove_all(root);
}

// Erased are "_tmp_1.dbf", "_TMP_2.cdx" (case ignored) and "_tmp_x" ("*.*" needs no dot), 3 in
// all; the folder "_tmp_dir.d" is not erased, and "a_tmp_1.dbf" does not start with the mask.
TEST_P(FileSystemTest, EraseMatchingByMask) {
  std::error_code ec;
  for (auto n : {"_tmp_1.dbf", "_TMP_2.cdx", "_tmp_x", "keep.dbf", "a_tmp_1.dbf"})
    ASSERT_TRUE(fs_.writeAll(at(n), "x", ec));
  ASSERT_TRUE(fs_.makeDirs(at("_tmp_dir.d"), ec));
  EXPECT_EQ(fs_.eraseMatching(root_, "_tmp_*.*"), 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"_tmp_dir.d", "a_tmp_1.dbf", "keep.dbf"}));
}

TEST_P(FileSystemTest, ListWithMaskAndFolders) {
  std::error_code ec;
  ASSERT_TRUE(fs_.makeDirs(at("sub/deep"), ec));
  ASSERT_TRUE(fs_.writeAll(at("sub/inner.txt"), "12345", ec));
  ASSERT_TRUE(fs_.writeAll(at("a.dbf"), "1", ec));
  ASSERT_TRUE(fs_.writeAll(at("b.DBF"), "12", ec));
  ASSERT_TRUE(fs_.writeAll(at("c.fpt"), "123", ec));
  EXPECT_EQ(names("*.dbf"), (std::vector<std::string>{"a.dbf", "b.DBF"}));
  // "?" stands for exactly one character, so "sub" is left out of "?.*".
  EXPECT_EQ(names("?.*"), (std::vector<std::string>{"a.dbf", "b.DBF", "c.fpt"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"a.dbf", "b.DBF", "c.fpt", "sub"}));
  ASSERT_TRUE(fs_.writeAll(at("B2.dbf"), "1", ec));
  std::vector<std::string> inOrder;
  // Case is ignored and '.' sorts before '2', so "b.DBF" comes before "B2.dbf".
  for (const auto& e : fs_.list(root_)) inOrder.push_back(e.name);  // name order, ignoring case
  EXPECT_EQ(inOrder, (std::vector<std::string>{"a.dbf", "b.DBF", "B2.dbf", "c.fpt", "sub"}));
  auto sub = fs_.list(at("sub"));
  // The order inside "sub" is not what is checked here, so it is sorted first.
  std::sort(sub.begin(), sub.end(), [](auto& x, auto& y) { return x.name < y.name; });
  ASSERT_EQ(sub.size(), 2u);
  EXPECT_TRUE(sub[0].isDir);
  EXPECT_EQ(sub[0].name, "deep");
  EXPECT_FALSE(sub[1].isDir);
  EXPECT_EQ(sub[1].size, 5u);
  EXPECT_TRUE(fs_.exists(at("sub/deep")));
}

// Both Files are opens of one file within one process, so the disk checks show that their locks
// conflict with each other; the offsets sit just below 0x7FFFFFFE.
TEST_P(FileSystemTest, LocksBetweenTwoFilesOfOneProcess) {
  std::error_code ec;
  File a = fs_.open(at("l.dbf"), kReadWrite | kCreate, ec);
  File b = fs_.open(at("l.dbf"), kReadWrite, ec);
  ASSERT_TRUE(a.isOpen() && b.isOpen());
  const uint64_t base = 0x7FFFFFFEull;
  ASSERT_TRUE(a.lock(base - 1, 1, true, false, ec));
  ASSERT_TRUE(a.lock(base - 2, 1, true, false, ec));
  ASSERT_TRUE(a.lock(base - 10, 1, false, false, ec));
  // On "mem:" a lock always succeeds, so only the disk case goes on to check conflicts.
  if (memory()) {
    EXPECT_TRUE(b.lock(base - 1, 1, true, false, ec));  // memory locks always succeed
    return;
  }
  EXPECT_FALSE(b.lock(base - 1, 1, true, false, ec));
  EXPECT_EQ(ec, std::errc::resource_unavailable_try_again);
  ec.clear();
  EXPECT_TRUE(b.lock(base - 10, 1, false, false, ec)) << "shared locks coexist";
  // An exclusive lock over a byte another open holds shared is refused, even though two shared
  // locks coexist there.
  EXPECT_FALSE(b.lock(base - 10, 1, true, false, ec));
  ec.clear();
  // Releasing one lock leaves the other held.
  ASSERT_TRUE(a.unlock(base - 1, 1, ec));
  EXPECT_TRUE(b.lock(base - 1, 1, true, false, ec));
  EXPECT_FALSE(b.lock(base - 2, 1, true, false, ec));
  ec.clear();
  // Closing releases everything the file held.
  EXPECT_TRUE(a.close(ec));
  EXPECT_TRUE(b.lock(base - 2, 1, true, false, ec));
  // After a is closed, b may lock the whole range even though b itself already holds locks inside
  // it.
  EXPECT_TRUE(b.lock(0, 0, true, false, ec)) << "whole range once nobody else holds it";
}

TEST_P(FileSystemTest, LockOffsetsAtTheTopOfTheRange) {
  std::error_code ec;
  File a = fs_.open(at("h.dbf"), kReadWrite | kCreate, ec);
  File b = fs_.open(at("h.dbf"), kReadWrite, ec);
  const uint64_t top = 0x7FFFFFFFFFFFFFFFull;
  ASSERT_TRUE(a.lock(top - 1, 1, true, false, ec)) << ec.message();
  // The shared range from top - 100 runs 1000 bytes, past the largest signed offset, and it is
  // still granted.
  EXPECT_TRUE(a.lock(top - 100, 1000, false, false, ec)) << ec.message();
  EXPECT_EQ(b.lock(top - 1, 1, true, false, ec), memory());
  ec.clear();
  // An offset past the largest signed value must fail on disk; on "mem:" the && makes the
  // expression false whatever the lock returns.
  EXPECT_FALSE(a.lock(top + 1, 1, true, false, ec) && !memory());
}

TEST_P(FileSystemTest, MovedFileKeepsItsLocks) {
  std::error_code ec;
  File a = fs_.open(at("m.dbf"), kReadWrite | kCreate, ec);
  File b = fs_.open(at("m.dbf"), kReadWrite, ec);
  ASSERT_TRUE(a.lock(5, 1, true, false, ec));
  // The lock moves with the File: the moved-from object is closed, yet b is still refused on disk
  // because moved still holds byte 5.
  File moved = std::move(a);
  EXPECT_FALSE(a.isOpen());
  EXPECT_EQ(b.lock(5, 1, true, false, ec), memory());
}

TEST_P(FileSystemTest, WaitingLockIsGrantedOnRelease) {
  std::error_code ec;
  File a = fs_.open(at("w.dbf"), kReadWrite | kCreate, ec);
  File b = fs_.open(at("w.dbf"), kReadWrite, ec);
  ASSERT_TRUE(a.lock(100, 1, true, false, ec));
  // The last argument true makes b wait for the lock, on another thread, until a releases it.
  auto waiter = std::async(std::launch::async, [&b] {
    std::error_code wec;
    return b.lock(100, 1, true, true, wec);
  });
  ASSERT_TRUE(a.unlock(100, 1, ec));
  // The bound only guards against a hang (closing `a` frees the waiter in any case).
  bool ready = waiter.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  // The future from std::async waits for its task when destroyed, so a is closed before the assert
  // to keep a stuck waiter from hanging the test.
  if (!ready) {
    EXPECT_TRUE(a.close(ec));
  }
  ASSERT_TRUE(ready);
  EXPECT_TRUE(waiter.get());
  // b now holds byte 100 exclusively, so on disk even a's shared lock is refused.
  EXPECT_EQ(a.lock(100, 1, false, false, ec), memory());
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileSystemTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Memory" : "Disk"; });

// The child opens the file in its own process with its own FileSystem: it is refused only on the
// byte the parent holds, and it leaves through _exit so that it does not run the parent's test
// teardown.
TEST(FileSystemDisk, LocksConflictWithAnotherProcess) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_fork_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string path = tmpl + "/t.dbf";
  FileSystem fs;
  std::error_code ec;
  File mine = fs.open(path, kReadWrite | kCreate, ec);
  ASSERT_TRUE(mine.lock(1000, 1, true, false, ec));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // the other workstation: refused on 1000, granted on 1001
    FileSystem other;
    std::error_code cec;
    File f = other.open(path, kReadWrite, cec);
    bool refused = !f.lock(1000, 1, true, false, cec) && cec == std::errc::resource_unavailable_try_again;
    bool granted = f.lock(1001, 1, true, false, cec);
    ::_exit(refused && granted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::filesystem::remove_all(tmpl);
}

TEST(FileSystemDisk, InsideAnExactNamesScopePathsAreUsedAsWritten) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_exact_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  FileSystem fs;
  std::error_code ec;
  ASSERT_TRUE(fs.writeAll(tmpl + "/Fattura.XML", "a", ec));
  {
    // The inner scope ends first, and the outer one stays active after it.
    ExactNames exact;
    {
      ExactNames nested;
    }
    EXPECT_TRUE(ExactNames::active());
    // Inside the scope "fattura.xml" does not find "Fattura.XML", so the write below makes a
    // second file.
    EXPECT_FALSE(fs.exists(tmpl + "/fattura.xml"));
    ASSERT_TRUE(fs.writeAll(tmpl + "/fattura.xml", "b", ec)) << ec.message();
  }
  EXPECT_FALSE(ExactNames::active());
  std::vector<std::string> names;
  for (const DirEntry& e : fs.list(tmpl)) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Fattura.XML", "fattura.xml"}));
  // Outside the scope a name is found ignoring case again.
  ASSERT_TRUE(fs.writeAll(tmpl + "/FATTURA.xml", "c", ec));
  EXPECT_EQ(fs.list(tmpl).size(), 2u);
  std::filesystem::remove_all(tmpl);
}

TEST(FileSystemMemory, PrefixIgnoresCaseAndEraseKeepsOpenFiles) {
  FileSystem fs;
  std::error_code ec;
  // The "MEM:" prefix is taken in any case; creating y.txt also makes the folder x, which exists()
  // then finds.
  File f = fs.open("MEM:x/y.txt", kReadWrite | kCreate, ec);
  ASSERT_TRUE(f.isOpen());
  ASSERT_EQ(f.writeAt(0, "abc", 3, ec), 3u);
  EXPECT_TRUE(fs.exists("mem:X\\Y.TXT"));
  EXPECT_TRUE(fs.exists("mem:x"));
  // Erasing removes the name, but the File already open still reads its 3 bytes.
  ASSERT_TRUE(fs.erase("mem:x/y.txt", ec));
  EXPECT_FALSE(fs.exists("mem:x/y.txt"));
  char buf[3];
  EXPECT_EQ(f.readAt(0, buf, 3, ec), 3u);
  // A rename from "mem:" to a disk path fails with cross_device_link.
  EXPECT_FALSE(fs.rename("mem:a", "/tmp/a", ec));
  EXPECT_EQ(ec, std::errc::cross_device_link);
}

TEST(FileSystemMemory, AFileIsNotAFolder) {
  FileSystem fs;
  std::error_code ec;
  ASSERT_TRUE(fs.writeAll("mem:a", "x", ec));
  // A file used as a folder gives not_a_directory for writing, making folders and renaming into
  // it; making a folder where a file is gives file_exists, and opening a folder gives
  // is_a_directory.
  EXPECT_FALSE(fs.writeAll("mem:a/b.txt", "y", ec));
  EXPECT_EQ(ec, std::errc::not_a_directory);
  ec.clear();
  EXPECT_FALSE(fs.makeDirs("mem:a/sub", ec));
  EXPECT_EQ(ec, std::errc::not_a_directory);
  ec.clear();
  EXPECT_FALSE(fs.makeDirs("mem:a", ec));
  EXPECT_EQ(ec, std::errc::file_exists);
  ec.clear();
  ASSERT_TRUE(fs.makeDirs("mem:d/e", ec));
  File f = fs.open("mem:d", kRead, ec);
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(ec, std::errc::is_a_directory);
  ec.clear();
  ASSERT_TRUE(fs.writeAll("mem:z", "1", ec));
  EXPECT_FALSE(fs.rename("mem:z", "mem:a/z", ec));
  EXPECT_EQ(ec, std::errc::not_a_directory);
  // A rename into an existing folder works, and the moved file is then found ignoring case.
  EXPECT_TRUE(fs.rename("mem:z", "mem:d/e/z", ec));
  EXPECT_EQ(fs.readAll("mem:D/E/Z", ec).value_or(""), "1");
}

// A memory path's parts as the store keys them: either slash separates,
// empty parts and "." go, ".." drops the part before; any other part, dots
// and case included, stays as written.
TEST(FileSystemMemory, PathsAreNormalisedPartByPart) {
  // ".." at the top has no part before it to drop, so "../a" gives "a"; names such as "..a", "b."
  // and "..." are not "." or "..", so they stay.
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/c.xml", "a/b/c.xml"},     {"IT01_00001.xml", "IT01_00001.xml"}, {"a\\b//./c", "a/b/c"},
      {"/a/b/", "a/b"},               {"a/../b", "b"},                     {"../a", "a"},
      {".", ""},                      {"", ""},                            {"..a/b./.c", "..a/b./.c"},
      {"a/b/..", "a"},                {"A/./B\\", "A/B"},                  {"a/.../b", "a/.../b"},
  };
  for (const auto& [path, normalised] : cases) EXPECT_EQ(MemStore::normalise(path), normalised) << path;
}

// Each FileSystem has its own "mem:" files: a file written through one is not there in the other.
TEST(FileSystemMemory, SeparateFileSystemsDoNotShare) {
  FileSystem one, two;
  std::error_code ec;
  ASSERT_TRUE(one.writeAll("mem:z.txt", "1", ec));
  EXPECT_TRUE(one.exists("mem:z.txt"));
  EXPECT_FALSE(two.exists("mem:z.txt"));
}

// Case is ignored; "*" matches the empty name and "*.*" matches names without a dot; "_tmp" fails
// because the mask's "_tmp_" needs the trailing underscore, and "aXbX" fails because it does not
// end in "c".
TEST(FileSystemMask, Wildcards) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"_tmp_1.dbf", "_tmp_*.*", true},
      {"_TMP_.X", "_tmp_*.*", true},
      {"_tmp", "_tmp_*.*", false},
      {"_tmp_x", "_tmp_*.*", true},
      {"abc", "*.*", true},
      {"abc", "a?c", true},
      {"abcd", "a?c", false},
      {"a.b.c", "*.c", true},
      {"x.dbf", "*.DBF", true},
      {"x.dbfx", "*.dbf", false},
      {"", "*", true},
      {"aXbXc", "a*b*c", true},
      {"aXbX", "a*b*c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSystem::matchMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

}  // namespace
}  // namespace kob::files

namespace kob::files {
namespace {

// A view of a file's first bytes sees what any open of the file writes there
// later, after its own File is closed too; a "mem:" file has none.
TEST(SharedView, SeesLaterWritesWithoutReading) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_view_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  FileSystem fs;
  std::error_code ec;
  ASSERT_TRUE(fs.writeAll(tmpl + "/Tabella.dbf", std::string(100, 'a'), ec));
  File reader = fs.open(tmpl + "/TABELLA.DBF", kRead, ec);
  ASSERT_TRUE(reader.isOpen()) << ec.message();
  // The reader holds a shared lock on byte 0 while a view is made and dropped, to show that views
  // leave file locks alone.
  ASSERT_TRUE(reader.lock(0, 1, false, false, ec)) << ec.message();
  { SharedView gone(reader, 4096); }
  // The view is 4096 bytes long although the file holds 100, and it shows the 'a' at byte 10
  // without a read.
  SharedView view(reader, 4096);
  ASSERT_FALSE(view.empty());
  EXPECT_EQ(view.length(), 4096u);
  EXPECT_EQ(view.bytes()[10], 'a');
  File writer = fs.open(tmpl + "/tabella.dbf", kReadWrite, ec);
  ASSERT_TRUE(writer.isOpen()) << ec.message();
  // Making and dropping views left the reader's lock in place.
  EXPECT_FALSE(writer.lock(0, 1, true, false, ec));
  ec.clear();
  ASSERT_EQ(writer.writeAt(10, "Z", 1, ec), 1u);
  EXPECT_EQ(view.bytes()[10], 'Z');
  // The view still sees writes after the reader File that made it is closed.
  ASSERT_TRUE(reader.close(ec));
  ASSERT_EQ(writer.writeAt(11, "Y", 1, ec), 1u);
  EXPECT_EQ(view.bytes()[11], 'Y');

  File memory = fs.open("mem:vista.dbf", kReadWrite | kCreate, ec);
  ASSERT_EQ(memory.writeAt(0, "abc", 3, ec), 3u);
  // A "mem:" file and a File never opened both give an empty view.
  EXPECT_TRUE(SharedView(memory, 4096).empty());
  EXPECT_TRUE(SharedView(File(), 4096).empty());
  std::filesystem::remove_all(tmpl);
}

TEST(FileSystemDisk, OnDiskNamesTheFileAsTheSystemKnowsIt) {
  // The folder is named after the process id, so runs at the same time do not collide.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("kob_ondisk_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "MiXed" / "Sub");
  std::ofstream(root / "MiXed" / "Sub" / "Page.HTML") << "x";
  FileSystem fs;
  // onDisk gives each existing part the spelling on disk; for a last part not there ("nuovo.txt"),
  // the folder is resolved and the name kept as written; a "mem:" path comes back unchanged.
  EXPECT_EQ(fs.onDisk(root.string() + "/mixed/sub/page.html"), (root / "MiXed" / "Sub" / "Page.HTML").string());
  EXPECT_EQ(fs.onDisk(root.string() + "/MiXed/Sub/Page.HTML"), (root / "MiXed" / "Sub" / "Page.HTML").string());
  EXPECT_EQ(fs.onDisk(root.string() + "/mixed/nuovo.txt"), root.string() + "/MiXed/nuovo.txt");
  EXPECT_EQ(fs.onDisk("mem:Prova/a.txt"), "mem:Prova/a.txt");
  std::filesystem::remove_all(root);
}

// A file above the limit is refused from its size alone: a sparse file of
// 100 GB gives EFBIG without a byte read; one at the limit is read whole.
TEST(BoundedRead, ALargerFileIsRefusedBeforeReading) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kob_bounded_XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string big = tmpl + "/big.xml", small = tmpl + "/small.xml";
  { std::ofstream(big) << ""; }
  // resize_file makes the file 100 GB without writing its bytes, so a refusal can only come from
  // its size.
  std::filesystem::resize_file(big, 100ull << 30);
  { std::ofstream(small) << "12345"; }
  FileSystem fs;
  std::error_code ec;
  // Over the 32 MB limit, readAll fails with EFBIG, which italianMessage gives as "file troppo
  // grande".
  EXPECT_FALSE(fs.readAll(big, ec, 32u << 20));
  EXPECT_EQ(ec.value(), EFBIG);
  EXPECT_EQ(italianMessage(ec), "file troppo grande");
  ec.clear();
  // A file exactly at the limit (5 of 5) is read whole, while one byte over (limit 4) is refused.
  EXPECT_EQ(fs.readAll(small, ec, 5).value_or(""), "12345");
  EXPECT_FALSE(fs.readAll(small, ec, 4));
  std::filesystem::remove_all(tmpl);
}

TEST(BoundedRead, SystemErrorsAreSaidInItalian) {
  // Each system error has an Italian text: EPERM and ENOENT shown here.
  EXPECT_EQ(italianMessage(std::error_code(EPERM, std::generic_category())), "operazione non consentita");
  EXPECT_EQ(italianMessage(std::error_code(ENOENT, std::generic_category())), "file o cartella inesistente");
}

}  // namespace
}  // namespace kob::files
