// The level of the workbooks' zips: a workbook's parts packed at the fast
// level, and every other zip of the program at the level its writer asks
// for, read back from the compression bits of each part's flags (zlib's
// level 1: both bits; 8 and 9: the first; 2-7: none).
#include <gtest/gtest.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vorlan/report/xlsx_workbook.h"
#include "vorlan/report/xlsx_zip_level.h"

namespace kob::report::test {
namespace {

namespace fs = std::filesystem;

// Mask for bits 1 and 2 of a zip part's general purpose flag (values 2 and 4). In the cases below,
// level 9 sets 2, level 1 sets 6, and level 6 sets neither.
constexpr uLong kLevelBits = 6;

struct Part {
  std::string name;
  int method = 0;
  uLong levelBits = 0;
  std::string content;
};

// Every part of a zip, with its content; nothing when it cannot be read.
std::vector<Part> readParts(const fs::path& path) {
  std::vector<Part> parts;
  unzFile z = unzOpen64(path.c_str());
  if (!z) return parts;
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    unz_file_info64 info{};
    char name[256] = {};
    if (unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    // compression_method is Z_DEFLATED (8) for deflated parts and 0 for stored ones.
    Part part{name, static_cast<int>(info.compression_method), info.flag & kLevelBits, {}};
    part.content.resize(info.uncompressed_size);
    if (unzOpenCurrentFile(z) != UNZ_OK) break;
    const int read = unzReadCurrentFile(z, part.content.data(), static_cast<unsigned>(part.content.size()));
    unzCloseCurrentFile(z);
    // unzReadCurrentFile returns the bytes read or a negative error, so any short read ends the
    // listing.
    if (read != static_cast<int>(part.content.size())) break;
    parts.push_back(std::move(part));
  }
  unzClose(z);
  return parts;
}

// A zip of one part written by minizip at that method and level.
bool writeZip(const fs::path& path, int method, int level, const std::string& content) {
  zipFile z = zipOpen64(path.c_str(), 0);
  if (!z) return false;
  zip_fileinfo info{};
  bool ok = zipOpenNewFileInZip4_64(z, "parte.txt", &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0,
                                    -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0, 0) == ZIP_OK;
  ok = ok && zipWriteInFileInZip(z, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
  ok = ok && zipCloseFileInZip(z) == ZIP_OK;
  // zipClose comes first in the expression so it runs even when an earlier step failed.
  return zipClose(z, nullptr) == ZIP_OK && ok;
}

class ZipLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kob_zip_level_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// What the part should look like when written with the given method and level, inside or outside a
// FastZipScope.
struct LevelCase {
  bool inScope;
  int method, level;
  int expectedMethod;
  uLong expectedBits;
};

// Inside the scope, levels 9 and 6 both come out with bits 6. Outside, each level keeps its own
// bits, and a stored part has no bits either way.
TEST_F(ZipLevelTest, OnlyPartsOpenedInAScopeArePackedFast) {
  const LevelCase cases[] = {
      {false, Z_DEFLATED, 9, Z_DEFLATED, 2}, {false, Z_DEFLATED, 6, Z_DEFLATED, 0},
      {false, Z_DEFLATED, 1, Z_DEFLATED, 6}, {true, Z_DEFLATED, 9, Z_DEFLATED, 6},
      {true, Z_DEFLATED, 6, Z_DEFLATED, 6},  {true, 0, 0, 0, 0},  // a stored part stays stored
  };
  std::string content;
  // 2000 lines give deflate real work to do, and the content is compared after reading back to
  // check it is intact.
  for (int i = 0; i < 2000; ++i) content += "Movimento numero " + std::to_string(i) + "\n";
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.inScope) + " " + std::to_string(c.level));
    const fs::path zip = dir / "prova.zip";
    bool written = false;
    if (c.inScope) {
      // The scope lives only inside this block, so it has ended before readParts runs.
      const FastZipScope fast;
      written = writeZip(zip, c.method, c.level, content);
    } else {
      written = writeZip(zip, c.method, c.level, content);
    }
    ASSERT_TRUE(written);
    const std::vector<Part> parts = readParts(zip);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].method, c.expectedMethod);
    EXPECT_EQ(parts[0].levelBits, c.expectedBits);
    EXPECT_EQ(parts[0].content, content);
  }
}

TEST_F(ZipLevelTest, AWorkbookIsPackedFastAndLeavesOtherZipsAlone) {
  const fs::path xlsx = dir / "cartella.xlsx";
  {
    XlsxWorkbook book(xlsx.string());
    ASSERT_TRUE(book.ok());
    lxw_worksheet* sheet = book.addSheet("Foglio1");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(worksheet_write_string(sheet, 1, 0, "Movimento numero 1", nullptr), LXW_NO_ERROR);
    std::string error;
    ASSERT_TRUE(book.close(error)) << error;
  }
  const std::vector<Part> parts = readParts(xlsx);
  // A workbook zip holds at least 8 parts, and every one must be deflated with both level bits
  // set.
  ASSERT_GE(parts.size(), 8u);
  bool sheetSeen = false;
  for (const Part& part : parts) {
    SCOPED_TRACE(part.name);
    EXPECT_EQ(part.method, Z_DEFLATED);
    EXPECT_EQ(part.levelBits, kLevelBits);
    if (part.name == "xl/worksheets/sheet1.xml") {
      sheetSeen = true;
      EXPECT_NE(part.content.find("<t>Movimento numero 1</t>"), std::string::npos) << part.content;
    }
  }
  EXPECT_TRUE(sheetSeen);

  // The scope ended with the workbook.
  const fs::path zip = dir / "dopo.zip";
  // The same level-9 request now gives bit value 2, which shows the fast packing ended with the
  // workbook.
  ASSERT_TRUE(writeZip(zip, Z_DEFLATED, 9, "dopo la cartella"));
  const std::vector<Part> after = readParts(zip);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].levelBits, 2u);
}

}  // namespace
}  // namespace kob::report::test
