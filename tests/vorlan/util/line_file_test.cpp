// Line files: reading with every line end, writing with CR LF, moving by
// lines within the look-ahead and look-back windows; on disk and in memory.
#include "vorlan/util/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace kob::util {
namespace {

class UtilLineFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      folder_ = "mem:lines";
    } else {
      std::mt19937_64 rng(std::random_device{}());
      dir_ = std::filesystem::temp_directory_path() / ("kob_util_lines_" + std::to_string(rng()));
      std::filesystem::create_directories(dir_);
      folder_ = dir_.string();
    }
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Opens a fresh file holding `bytes`.
  files::File make(std::string_view bytes) {
    std::string path = folder_ + "/f" + std::to_string(++count_) + ".txt";
    std::error_code ec;
    EXPECT_TRUE(fs_.writeAll(path, bytes, ec)) << ec.message();
    files::File f = fs_.open(path, files::kReadWrite, ec);
    EXPECT_TRUE(f.isOpen()) << ec.message();
    return f;
  }
  std::string contents(files::File& f) {
    std::error_code ec;
    std::string out(f.size(ec), '\0');
    EXPECT_EQ(f.readAt(0, out.data(), out.size(), ec), out.size());
    return out;
  }

  files::FileSystem fs_;
  std::filesystem::path dir_;
  std::string folder_;
  int count_ = 0;
};

std::vector<std::string> readAll(files::File& f, uint64_t& pos) {
  LineFile lf(f, pos);
  std::error_code ec;
  std::vector<std::string> lines;
  while (!lf.atEnd(ec)) lines.push_back(lf.readLine(ec));
  EXPECT_FALSE(ec);
  return lines;
}

TEST_P(UtilLineFileTest, ReadsEveryUsualLineEnd) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},           // last line without an end
      {"a\n\nb", {"a", "", "b"}},       // an empty line in the middle
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},       // LF then CR: two ends
      {"", {}},
      {"\r\n", {""}},
      {std::string_view("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) {
    files::File f = make(c.bytes);
    uint64_t pos = 0;
    EXPECT_EQ(readAll(f, pos), c.lines) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(pos, c.bytes.size());
  }
}

TEST_P(UtilLineFileTest, EndOfFileGivesEmptyText) {
  files::File f = make("one\r\n");
  uint64_t pos = 0;
  LineFile lf(f, pos);
  std::error_code ec;
  EXPECT_EQ(lf.readLine(ec), "one");
  EXPECT_TRUE(lf.atEnd(ec));
  EXPECT_EQ(lf.readLine(ec), "");
  EXPECT_EQ(pos, 5u);
}

TEST_P(UtilLineFileTest, LongLinesAndLineEndsAcrossReadChunks) {
  for (size_t len : {510u, 511u, 512u, 513u, 1023u, 1024u, 5000u}) {
    std::string line(len, 'x');
    files::File f = make(line + "\r\n" + line + "\r" + "z");
    uint64_t pos = 0;
    EXPECT_EQ(readAll(f, pos), (std::vector<std::string>{line, line, "z"})) << len;
  }
}

TEST_P(UtilLineFileTest, LoadLinesStopsAtTheMaximumOrTheEnd) {
  files::File f = make("uno\r\ndue\r\n");
  uint64_t pos = 0;
  LineFile lf(f, pos);
  std::error_code ec;
  std::vector<std::string> out;
  EXPECT_EQ(lf.loadLines(out, 5, ec), 2u);
  EXPECT_EQ(out, (std::vector<std::string>{"uno", "due"}));
  files::File g = make("a\nb\nc\nd");
  uint64_t gpos = 0;
  LineFile lg(g, gpos);
  out.clear();
  EXPECT_EQ(lg.loadLines(out, 3, ec), 3u);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(lg.readLine(ec), "d");
}

TEST_P(UtilLineFileTest, WriteLineEndsWithCrLf) {
  files::File f = make("");
  uint64_t pos = 0;
  LineFile lf(f, pos);
  std::error_code ec;
  EXPECT_EQ(lf.writeLine("riga uno", ec), 10u);
  EXPECT_EQ(lf.writeLine("", ec), 2u);
  EXPECT_EQ(lf.writeLine("\xE8", ec), 3u);
  EXPECT_FALSE(ec);
  EXPECT_EQ(contents(f), "riga uno\r\n\r\n\xE8\r\n");
  EXPECT_EQ(pos, 15u);
}

TEST_P(UtilLineFileTest, AdvanceGoesAfterTheNextCrLf) {
  files::File f = make("ab\r\ncd\nef\r\ngh");
  std::error_code ec;
  uint64_t pos = 0;
  LineFile lf(f, pos);
  EXPECT_EQ(lf.advance(ec), 4u);
  EXPECT_EQ(lf.advance(ec), 11u);  // a lone LF is no line end here
  EXPECT_EQ(lf.advance(ec), 13u);  // last line without an end: to the end
  EXPECT_EQ(lf.advance(ec), 13u);
}

TEST_P(UtilLineFileTest, AdvanceLooksAtMost1024BytesAhead) {
  // CR LF ending exactly at the window's last byte is found; one byte later it is not.
  std::string fits(LineFile::kAdvanceWindow - 2, 'x');
  files::File f = make(fits + "\r\nnext\r\n");
  uint64_t pos = 0;
  std::error_code ec;
  EXPECT_EQ(LineFile(f, pos).advance(ec), LineFile::kAdvanceWindow);
  std::string longer(LineFile::kAdvanceWindow - 1, 'x');
  files::File g = make(longer + "\r\nnext\r\n");
  uint64_t gpos = 0;
  EXPECT_EQ(LineFile(g, gpos).advance(ec), longer.size() + 8);  // the end of the file
}

TEST_P(UtilLineFileTest, RewindGoesToThePreviousLine) {
  files::File f = make("first\r\nsecond\r\nthird\r\n");
  std::error_code ec;
  uint64_t pos = 15;  // start of the third line
  LineFile lf(f, pos);
  EXPECT_EQ(lf.rewind(ec), 7u);
  EXPECT_EQ(lf.rewind(ec), 0u);
  EXPECT_EQ(lf.rewind(ec), 0u);
  pos = 10;  // inside the second line: to its start
  EXPECT_EQ(lf.rewind(ec), 7u);
  pos = 22;  // the end of the file: to the start of the last line
  EXPECT_EQ(lf.rewind(ec), 15u);
}

TEST_P(UtilLineFileTest, RewindLooksAtMost2048BytesBack) {
  std::error_code ec;
  // Previous line of 2044 bytes: the CR LF before it is still inside the window.
  std::string fits(LineFile::kRewindWindow - 4, 'x');
  files::File f = make("a\r\n" + fits + "\r\nb\r\n");
  uint64_t pos = 3 + fits.size() + 2;
  EXPECT_EQ(LineFile(f, pos).rewind(ec), 3u);
  // A previous line longer than the window goes to 0.
  std::string longer(LineFile::kRewindWindow + 1, 'x');
  files::File g = make("a\r\n" + longer + "\r\nb\r\n");
  uint64_t gpos = 3 + longer.size() + 2;
  EXPECT_EQ(LineFile(g, gpos).rewind(ec), 0u);
}

TEST_P(UtilLineFileTest, AdvanceAndRewindAreInverseOnCrLfFiles) {
  std::string bytes;
  std::vector<uint64_t> starts;
  for (int i = 0; i < 50; ++i) {
    starts.push_back(bytes.size());
    bytes += std::string(static_cast<size_t>(i * 37 % 300), 'a' + static_cast<char>(i % 26)) + "\r\n";
  }
  files::File f = make(bytes);
  std::error_code ec;
  uint64_t pos = 0;
  LineFile lf(f, pos);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(lf.advance(ec), starts[i]);
  EXPECT_EQ(lf.advance(ec), bytes.size());
  for (size_t i = starts.size(); i-- > 0;) EXPECT_EQ(lf.rewind(ec), starts[i]);
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, UtilLineFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Memory" : "Disk"; });

}  // namespace
}  // namespace kob::util
