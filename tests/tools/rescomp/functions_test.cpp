// The readers by name on FOPEN handles, the macro strings evaluated while a
// definition is read, and the application's resource file on its handle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/file_functions.h"
#include "platform/files/filesystem.h"
#include "platform/files/handles.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "tests/support/call_registered.h"
#include "tools/rescomp/resource_tree.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/resources/resource_functions.h"

namespace kob::res {
namespace {

// Registers the language, file and resource functions. It then writes kBytes to an in-memory file
// and opens it with FOPEN, so each test starts with a handle at position 0.
class ResourceFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerLanguageFunctions(rt_);
    files::registerFileFunctions(rt_);
    registerResourceFunctions(rt_);
    std::error_code ec;
    // sizeof counts the literal's closing NUL, so one byte is dropped.
    ASSERT_TRUE(rt_.service<files::FileSystem>().writeAll("mem:data.bin", std::string(kBytes, sizeof kBytes - 1), ec));
    handle_ = static_cast<int>(call("FOPEN", {Value::text("mem:data.bin")}).asNumber());
    ASSERT_GT(handle_, 0);
  }
  Value call(const char* name, std::vector<Value> args) {
    return kob::testing::callRegistered(rt_, name, std::move(args));
  }
  Value h() const { return Value::integer(handle_); }

  // Offsets: 0 is the byte, 1 to 2 the int16, 3 to 6 the long, 7 to 11 "abc" with its length, 12
  // to 18 "=1+22" with its length, and 19 to 24 "xyzABC". The total is 25 bytes.
  static constexpr char kBytes[] =
      "\x07"              // byte 7
      "\xFE\xFF"          // int16 -2 / uint16 65534
      "\xFF\xFF\xFF\xFF"  // long
      "\x03\x00" "abc"    // string
      "\x05\x00" "=1+22"  // macro
      "xyzABC";
  Runtime rt_;
  int handle_ = 0;
};

// Each reader moves the position past what it read. FSEEK back to 1 rereads the same two bytes as
// unsigned. FMACROREAD reads a string and evaluates it, so "=1+22" gives 23. FSTRREAD with a count
// reads that many raw bytes, and with 10 it gets only the 4 that are left. At the end the readers
// give 0 or "" while FERROR stays 0.
TEST_F(ResourceFunctionsTest, ReadersAdvanceTheHandlePosition) {
  EXPECT_EQ(call("FREADBYTE", {h()}).asNumber(), 7);
  EXPECT_EQ(call("FREADINT", {h()}).asNumber(), -2);
  EXPECT_EQ(call("FSEEK", {h(), Value::integer(1)}).asNumber(), 1);
  EXPECT_EQ(call("FREADUINT", {h()}).asNumber(), 65534);
  EXPECT_EQ(call("FREADLONG", {h()}).asNumber(), 4294967295.0);
  EXPECT_EQ(call("FSTRREAD", {h()}).asText(), "abc");
  EXPECT_EQ(call("FMACROREAD", {h()}).asNumber(), 23);
  EXPECT_EQ(call("FSTRREAD", {h(), Value::integer(2)}).asText(), "xy");
  EXPECT_EQ(call("FSTRREAD", {h(), Value::integer(10)}).asText(), "zABC");
  EXPECT_EQ(call("FREADLONG", {h()}).asNumber(), 0);
  EXPECT_EQ(call("FREADBYTE", {h()}).asNumber(), 0);
  EXPECT_EQ(call("FSTRREAD", {h()}).asText(), "");
  EXPECT_EQ(call("FERROR", {}).asNumber(), 0);
}

TEST_F(ResourceFunctionsTest, LocateOnAHandle) {
  struct Case {
    int from;
    const char* text;
    bool ignoreCase;
    int result;
  };
  // "abc" starts at 9 and "=1+" at 14. From 10 the search starts past "abc", and a case-sensitive
  // "ABC" misses. A miss returns -2.
  const Case cases[] = {{0, "abc", false, 9},  {10, "abc", false, -2}, {0, "ABC", false, -2},
                        {0, "ABC", true, 9},   {0, "xyz", false, -2},  {0, "=1+", false, 14}};
  // "xyz" begins 5 bytes before the end: beyond the searched part.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    call("FSEEK", {h(), Value::integer(c.from)});
    EXPECT_EQ(call("FLOCATE", {h(), Value::text(c.text), Value::logical(c.ignoreCase)}).asNumber(), c.result);
    // A hit leaves the position on the match, and a miss leaves it where the search started.
    int expectedPos = c.result >= 0 ? c.result : c.from;
    // Seeking 0 from the current position (mode 1) returns that position without moving.
    EXPECT_EQ(call("FSEEK", {h(), Value::integer(0), Value::integer(1)}).asNumber(), expectedPos);
  }
}

// After FCLOSE each reader returns an empty value and sets FERROR to 6. FLOCATE gives -2, and a
// reader given text instead of a handle gives 0.
TEST_F(ResourceFunctionsTest, ClosedHandleSetsFError) {
  call("FCLOSE", {h()});
  const char* names[] = {"FREADBYTE", "FREADINT", "FREADUINT", "FREADLONG", "FSTRREAD", "FMACROREAD"};
  for (const char* n : names) {
    Value v = call(n, {h()});
    EXPECT_TRUE(v.isEmpty()) << n;
    EXPECT_EQ(call("FERROR", {}).asNumber(), 6) << n;
  }
  EXPECT_EQ(call("FLOCATE", {h(), Value::text("a")}).asNumber(), -2);
  EXPECT_EQ(call("FREADBYTE", {Value::text("x")}).asNumber(), 0);
}

TEST_F(ResourceFunctionsTest, ReadersByNameFromExpressions) {
  rt_.service<Variables>().setPublic("NH", h());
  // The variable is set as "NH" and read as nH. The two reads give 7 + (-2) = 5.
  EXPECT_EQ(evaluate(rt_, "FReadByte(nH) + FReadInt(nH)").asNumber(), 5);
}

TEST(ApplicationResourceFile, StartsOnAHandleAndEvaluatesMacrosOfDefinitions) {
  Runtime rt;
  registerLanguageFunctions(rt);
  files::registerFileFunctions(rt);
  registerResourceFunctions(rt);
  // Compiles the fixture resource tree to a container in memory.
  auto compiled = rescomp::ResourceTree::compile(KOB_SOURCE_DIR "/tests/tools/rescomp/fixtures/resources", "KOB",
                                                 "1.6.029");
  ResourceFile& res = rt.service<ResourceFile>();
  // Starting also places the help file in memory as mem:KOB.HLP. The name is the application name
  // upper-cased.
  ASSERT_TRUE(res.start(rt, compiled.container, "kob", "/opt/kob/", "1.6.029"));
  EXPECT_TRUE(rt.service<files::FileSystem>().exists("mem:KOB.HLP"));
  ASSERT_GT(res.handle(), 0);
  // CODAZ is public before the definition's macro is read, and the expected "tab001" assumes its
  // value "001". NHANDLE lets the expressions below reach the handle.
  rt.service<Variables>().setPublic("CODAZ", Value::text("001"));
  rt.service<Variables>().setPublic("NHANDLE", Value::integer(res.handle()));
  bool found = false;
  uint64_t back = res.seek(rt, "ftabe", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(back, 14u);
  // After the seek, the handle reads the definition's fields in order: macro, string, byte, int,
  // then a fixed ten-byte text.
  EXPECT_EQ(evaluate(rt, "FMacroRead(nHandle)").asText(), "tab001");
  EXPECT_EQ(evaluate(rt, "FStrRead(nHandle)").asText(), "");
  EXPECT_EQ(evaluate(rt, "FReadByte(nHandle)").asNumber(), 0);
  EXPECT_EQ(evaluate(rt, "FReadInt(nHandle)").asNumber(), 8);
  EXPECT_EQ(evaluate(rt, "FStrRead(nHandle, 10)").asText(), "TIPO      ");
  // The look-up error names the file beside the executable.
  try {
    // Without the found pointer, a missing key raises an error naming the help file in the given
    // directory.
    res.seek(rt, "vnessuno");
    ADD_FAILURE() << "no error";
  } catch (const ErrorUnwind& u) {
    EXPECT_EQ(u.error()->fileName, "/opt/kob/kob.hlp");
    EXPECT_EQ(u.error()->description, "Object vnessuno not found");
  }
}

TEST(ApplicationResourceFile, MissingEmbeddedResourceIsAMismatch) {
  Runtime rt;
  ResourceFile& res = rt.service<ResourceFile>();
  int code = 0;
  // The handler records the subcode of the error raised when start finds no resources.
  Runtime::HandlerScope scope(rt, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    code = e.subCode;
    return Value::logical(false);
  });
  EXPECT_FALSE(res.start(rt, "", "kob", "/opt/kob/", "1.6.029"));
  EXPECT_EQ(code, 1011);
}

}  // namespace
}  // namespace kob::res
