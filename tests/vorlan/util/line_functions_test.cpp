// The line-file functions called by name on numbered file handles.
#include "vorlan/util/line_functions.h"

#include <gtest/gtest.h>

#include "platform/files/file_functions.h"
#include "platform/files/handles.h"
#include "platform/lang/runtime.h"
#include "tests/support/call_registered.h"

namespace kob::util {
namespace {

// Line functions and file functions share one runtime, so handles opened through either set live
// in the same handle table.
class UtilLineFunctions : public ::testing::Test {
 protected:
  UtilLineFunctions() {
    registerLineFunctions(rt_);
    files::registerFileFunctions(rt_);
  }

  // Writes the bytes to the path, opens the file read-write and adds it to the handle table,
  // returning the number the functions take as a handle.
  int open(std::string_view path, std::string_view bytes) {
    std::error_code ec;
    auto& fs = rt_.service<files::FileSystem>();
    EXPECT_TRUE(fs.writeAll(path, bytes, ec));
    files::File f = fs.open(path, files::kReadWrite, ec);
    EXPECT_TRUE(f.isOpen());
    return rt_.service<files::HandleTable>().add(std::move(f));
  }
  Value call(std::string_view name, std::vector<Value> args) {
    return kob::testing::callRegistered(rt_, name, std::move(args));
  }
  // Error code left by the last call on the handle table; the successful reads below leave it at
  // 0.
  int ferror() { return rt_.service<files::HandleTable>().lastError(); }
  static Value n(double v) { return Value::number(v); }

  Runtime rt_;
};

TEST_F(UtilLineFunctions, ReadLinesUntilTheEnd) {
  // "uno\r\ndue\nlast" is 3+2+3+1+4 = 13 bytes. Both line ends are accepted, and a final line
  // without an end is still returned. A read at the end gives empty text without setting an error.
  int h = open("mem:a.txt", "uno\r\ndue\nlast");
  EXPECT_EQ(call("FREADLINE", {n(h)}).asText(), "uno");
  EXPECT_EQ(call("FREADLINE", {n(h)}).asText(), "due");
  EXPECT_EQ(call("FREADLINE", {n(h)}).asText(), "last");
  EXPECT_EQ(call("FREADLINE", {n(h)}).asText(), "");
  EXPECT_EQ(ferror(), 0);
  EXPECT_EQ(rt_.service<files::HandleTable>().find(h)->position, 13u);
}

TEST_F(UtilLineFunctions, LoadLinesLeavesTheRestOfTheArray) {
  int h = open("mem:b.txt", "uno\r\ndue\r\n");
  Value arr = Value::array({Value::text("x1"), Value::text("x2"), Value::text("x3"),
                            Value::text("x4"), Value::text("x5")});
  // FLOADLINE overwrites items from the first one only as far as there are lines; the remaining
  // items keep their old text.
  EXPECT_EQ(call("FLOADLINE", {n(h), arr}).asNumber(), 2);
  const auto& items = arr.asArray()->items;
  EXPECT_EQ(items[0].asText(), "uno");
  EXPECT_EQ(items[1].asText(), "due");
  EXPECT_EQ(items[2].asText(), "x3");
  EXPECT_EQ(items[4].asText(), "x5");
  int g = open("mem:c.txt", "a\r\nb\r\nc\r\n");
  Value small = Value::newArray(2);
  // Asked for 5 lines, but the array has only 2 slots, so only 2 are loaded and the third line is
  // left for FREADLINE.
  EXPECT_EQ(call("FLOADLINE", {n(g), small, n(5)}).asNumber(), 2);  // never beyond the array
  EXPECT_EQ(call("FREADLINE", {n(g)}).asText(), "c");
  int k = open("mem:d.txt", "a\r\nb\r\nc\r\n");
  // Loading at most 1 line replaces only item 0; item 1 still holds "due" from the first load.
  EXPECT_EQ(call("FLOADLINE", {n(k), arr, n(1)}).asNumber(), 1);
  EXPECT_EQ(arr.asArray()->items[0].asText(), "a");
  EXPECT_EQ(arr.asArray()->items[1].asText(), "due");
}

TEST_F(UtilLineFunctions, WriteThenMoveByLines) {
  int h = open("mem:w.txt", "");
  // Each write returns the text length plus the 2 bytes of CR LF (5+2, 6+2, 5+2), leaving the
  // position at 22.
  EXPECT_EQ(call("FWRITELINE", {n(h), Value::text("first")}).asNumber(), 7);
  EXPECT_EQ(call("FWRITELINE", {n(h), Value::text("second")}).asNumber(), 8);
  EXPECT_EQ(call("FWRITELINE", {n(h), Value::text("third")}).asNumber(), 7);
  // From 22, each rewind goes to the start of the previous line (15, then 7, then 0) and stays at
  // 0.
  EXPECT_EQ(call("FREWIND", {n(h)}).asNumber(), 15);
  EXPECT_EQ(call("FREWIND", {n(h)}).asNumber(), 7);
  EXPECT_EQ(call("FREWIND", {n(h)}).asNumber(), 0);
  EXPECT_EQ(call("FREWIND", {n(h)}).asNumber(), 0);
  EXPECT_EQ(call("FADVANCE", {n(h)}).asNumber(), 7);
  EXPECT_EQ(call("FREADLINE", {n(h)}).asText(), "second");
  // After "second" is read the position is 15; advancing passes the CR LF of "third" to reach 22,
  // the end, where it stays.
  EXPECT_EQ(call("FADVANCE", {n(h)}).asNumber(), 22);
  EXPECT_EQ(call("FADVANCE", {n(h)}).asNumber(), 22);
}

// FOPEN, FSEEK and FCLOSE come from the file functions. A seek to 4, then a line read, then a seek
// of 0 with origin 1 that reports 8 shows that both sets move the same position.
TEST_F(UtilLineFunctions, SharesThePositionWithTheFileFunctions) {
  std::error_code ec;
  ASSERT_TRUE(rt_.service<files::FileSystem>().writeAll("mem:s.txt", "ab\r\ncd\r\nef", ec));
  Value h = call("FOPEN", {Value::text("mem:s.txt")});
  ASSERT_GT(h.asNumber(), 0);
  EXPECT_EQ(call("FSEEK", {h, n(4)}).asNumber(), 4);
  EXPECT_EQ(call("FREADLINE", {h}).asText(), "cd");
  EXPECT_EQ(call("FSEEK", {h, n(0), n(1)}).asNumber(), 8);
  EXPECT_TRUE(call("FCLOSE", {h}).asLogical());
}

// Handle 99 was never added. Each function returns its own failure value (empty text, 0, 0, -1),
// and the error becomes 6; FREWIND given the text "1" also returns -1.
TEST_F(UtilLineFunctions, UnknownHandlesFail) {
  EXPECT_EQ(call("FREADLINE", {n(99)}).asText(), "");
  EXPECT_EQ(ferror(), 6);
  EXPECT_EQ(call("FLOADLINE", {n(99), Value::newArray(2)}).asNumber(), 0);
  EXPECT_EQ(call("FWRITELINE", {n(99), Value::text("x")}).asNumber(), 0);
  EXPECT_EQ(call("FADVANCE", {n(99)}).asNumber(), -1);
  EXPECT_EQ(call("FREWIND", {Value::text("1")}).asNumber(), -1);
  EXPECT_EQ(ferror(), 6);
}

TEST_F(UtilLineFunctions, WritingToAReadOnlyHandleSetsTheError) {
  std::error_code ec;
  auto& fs = rt_.service<files::FileSystem>();
  ASSERT_TRUE(fs.writeAll("mem:r.txt", "x", ec));
  // The file is opened with kRead only, so FWRITELINE returns 0 and leaves a nonzero error.
  int h = rt_.service<files::HandleTable>().add(fs.open("mem:r.txt", files::kRead, ec));
  EXPECT_EQ(call("FWRITELINE", {n(h), Value::text("abc")}).asNumber(), 0);
  EXPECT_NE(ferror(), 0);
}

}  // namespace
}  // namespace kob::util
