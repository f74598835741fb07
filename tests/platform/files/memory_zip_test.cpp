// The zip reader over bytes in memory: entries in archive order with their
// names and sizes, inflation within a limit, a damaged archive refused.
#include "platform/files/memory_zip.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kob::files {
namespace {

// Builds a real archive with minizip's writer in a temporary file, adding each entry in the given
// order deflated at level 6. It then reads the whole file back as bytes and removes it, so
// MemoryZip only ever gets bytes in memory. The checks are EXPECT_* because ASSERT_* returns from
// the function, and this function returns a std::string.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  char path[] = "/tmp/kob_memory_zip_XXXXXX";
  // mkstemp fills in the XXXXXX and creates the file. Only the name is kept: the descriptor is
  // closed, and zipOpen64 with APPEND_STATUS_CREATE writes the file again.
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  zipFile z = zipOpen64(path, APPEND_STATUS_CREATE);
  EXPECT_NE(z, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info{};
    EXPECT_EQ(zipOpenNewFileInZip64(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0), ZIP_OK);
    EXPECT_EQ(zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    EXPECT_EQ(zipCloseFileInZip(z), ZIP_OK);
  }
  EXPECT_EQ(zipClose(z, nullptr), ZIP_OK);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  return bytes;
}

TEST(MemoryZip, VisitsEveryEntryInOrderAndInflatesIt) {
  // The second name climbs out of its directory. The names check below shows the reader reports it
  // as stored, not rewritten.
  const std::string bytes = zipOf({{"a.xml", "<a/>"}, {"../b.txt", std::string(5000, 'b')}});
  MemoryZip zip(bytes);
  ASSERT_TRUE(zip.opened());
  std::vector<std::string> names, texts;
  // inflate takes no entry argument, so it works on the entry being visited. Returning true moves
  // the visit on to the next entry.
  EXPECT_TRUE(zip.forEach([&](const ZipEntryInfo& e) {
    EXPECT_TRUE(e.readable);
    names.push_back(e.name);
    std::string text;
    // 1 << 20 is 1048576 bytes, well above both entries, so nothing is cut. The inflated length
    // must match the size the entry reports.
    EXPECT_TRUE(zip.inflate(1 << 20, text));
    EXPECT_EQ(text.size(), e.size);
    texts.push_back(text);
    return true;
  }));
  EXPECT_EQ(names, (std::vector<std::string>{"a.xml", "../b.txt"}));
  EXPECT_EQ(texts.at(0), "<a/>");
  EXPECT_EQ(texts.at(1), std::string(5000, 'b'));
}

TEST(MemoryZip, AnEntryAboveTheLimitIsNotInflated) {
  const std::string bytes = zipOf({{"big.txt", std::string(100000, 'x')}});
  MemoryZip zip(bytes);
  std::string text;
  // The visitor returns false, ending the visit, as soon as inflate refuses the 100000-byte entry
  // for its 1000-byte limit.
  zip.forEach([&](const ZipEntryInfo&) { return !zip.inflate(1000, text); });
  // The bound on a refused inflation is loose: the text may hold up to 1000 + 65536 bytes, but
  // never the whole 100000.
  EXPECT_LE(text.size(), 1000u + 65536u);
  EXPECT_NE(text.size(), 100000u);
}

TEST(MemoryZip, AVisitStoppedEarlyEndsWell) {
  const std::string bytes = zipOf({{"a", "1"}, {"b", "2"}});
  MemoryZip zip(bytes);
  int seen = 0;
  // ++seen < 1 is already false on the first of the two entries. The visit stops there, and
  // forEach still returns true.
  EXPECT_TRUE(zip.forEach([&](const ZipEntryInfo&) { return ++seen < 1; }));
  EXPECT_EQ(seen, 1);
}

TEST(MemoryZip, BytesThatAreNoArchiveAreNotOpened) {
  MemoryZip zip("not a zip at all");
  EXPECT_FALSE(zip.opened());
  EXPECT_FALSE(zip.forEach([](const ZipEntryInfo&) { return true; }));
}

}  // namespace
}  // namespace kob::files
