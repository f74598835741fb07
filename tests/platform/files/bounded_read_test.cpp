// The reader of files from outside: a file within its limit is read whole, on
// disk and in memory; one over it, a sparse one of 100 GB included, is
// refused before reading in constant memory with the file and the limit
// named in Italian; links, folders and missing files are refused in Italian.
#include "platform/files/bounded_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/memory_peak.h"

namespace kob::files {
namespace {

namespace stdfs = std::filesystem;

class BoundedReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (stdfs::temp_directory_path() / "kob_bounded_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl + "/";
  }
  void TearDown() override { stdfs::remove_all(root_); }
  std::string put(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ + name, std::ios::binary) << bytes;
    return root_ + name;
  }
  FileSystem fs_;
  std::string root_;
};

TEST_F(BoundedReadTest, WithinTheLimitWholeOverItRefusedNamingFileAndLimit) {
  const std::string kb(1024, 'x');
  struct Case {
    std::string path;
    uint64_t limit;
    std::optional<std::string> bytes;
    std::string reason;
  };
  std::error_code ec;
  ASSERT_TRUE(fs_.writeAll("mem:in/ricevuta.xml", "<r/>", ec));
  const Case cases[] = {
      {put("vuoto.xml", ""), 10, std::string(), ""},
      {put("corto.xml", "<a/>"), 4, std::string("<a/>"), ""},
      {put("uno_di_troppo.xml", "<ab/>"), 4, std::nullopt,
       "Il file uno_di_troppo.xml supera il limite di 4 byte: non viene letto."},
      {put("grande.xml", kb + "y"), 1024, std::nullopt,
       "Il file grande.xml supera il limite di 1 KB: non viene letto."},
      {put("uguale.xml", kb), 1024, kb, ""},
      {"mem:in/ricevuta.xml", 4, std::string("<r/>"), ""},
      {"mem:in/ricevuta.xml", 3, std::nullopt, "Il file ricevuta.xml supera il limite di 3 byte: non viene letto."},
      {root_ + "manca.xml", 10, std::nullopt, "Impossibile leggere il file manca.xml: file o cartella inesistente."},
      {root_, 10, std::nullopt, "Impossibile leggere il file : il percorso \xE8 una cartella."},
  };
  for (const Case& c : cases) {
    const BoundedRead r = readBounded(fs_, c.path, c.limit);
    EXPECT_EQ(r.bytes, c.bytes) << c.path;
    EXPECT_EQ(r.reason, c.reason) << c.path;
    EXPECT_EQ(r.ok(), r.reason.empty()) << c.path;
  }
}

TEST_F(BoundedReadTest, LinksAndDevicesAreRefusedInItalian) {
  const std::string target = put("vera.xml", "<a/>");
  stdfs::create_symlink(target, root_ + "collegamento.xml");
  ASSERT_EQ(::mkfifo((root_ + "tubo.xml").c_str(), 0600), 0);
  const BoundedRead link = readBounded(fs_, root_ + "collegamento.xml", 1024);
  EXPECT_FALSE(link.ok());
  EXPECT_EQ(link.reason, "Impossibile leggere il file collegamento.xml: collegamento simbolico non ammesso.");
  const BoundedRead pipe = readBounded(fs_, root_ + "tubo.xml", 1024);
  EXPECT_FALSE(pipe.ok());
  EXPECT_EQ(pipe.reason, "Impossibile leggere il file tubo.xml: operazione non consentita.");
}

TEST_F(BoundedReadTest, ASparseFileOf100GbIsRefusedInConstantMemory) {
  const std::string path = put("IT01234567890_00042_RC_001.xml", "");
  stdfs::resize_file(path, 100ull << 30);  // sparse: no disk used
  const auto [status, grownMb] = kob::testing::inChild([&] {
    const BoundedRead r = readBounded(fs_, path, 64ull << 20);
    return !r.ok() && r.tooLarge() &&
           r.reason == "Il file IT01234567890_00042_RC_001.xml supera il limite di 64 MB: non viene letto.";
  });
  EXPECT_EQ(status, 0);
  EXPECT_LT(grownMb, 10);
  // A limit as large as the file's size is read no more than the limit says:
  // the whole of a 3 MB file under a 4 MB limit takes about its size.
  const std::string three = put("tre.xml", std::string(3u << 20, 'z'));
  const auto [readStatus, readMb] = kob::testing::inChild([&] {
    const BoundedRead r = readBounded(fs_, three, 4u << 20);
    return r.ok() && r.bytes->size() == (3u << 20);
  });
  EXPECT_EQ(readStatus, 0);
  EXPECT_LT(readMb, 8);
}

TEST(BoundedReadLimits, SaidInMegabytesKilobytesOrBytes) {
  EXPECT_EQ(limitText(64ull << 20), "64 MB");
  EXPECT_EQ(limitText(1024), "1 KB");
  EXPECT_EQ(limitText(1500), "1500 byte");
  EXPECT_EQ(limitText((1ull << 20) + 1024), "1025 KB");
}

}  // namespace
}  // namespace kob::files
