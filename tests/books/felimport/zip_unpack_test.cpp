// Zip packages of received invoices: the shared package with a sub-folder,
// entries of the same name, a hostile package whose names climb out of the
// folder or are absolute, entries stored or deflated, damaged entries, and a
// file that is no zip.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "books/felimport/zip_unpack.h"
#include "platform/files/filesystem.h"
#include "tests/books/felimport/felimport_fixture.h"

namespace kob::felimport::test {
namespace {

class ZipPackages : public FelImportTest {
 protected:
  // The folder each test unpacks into, created under the test directory; the trailing slash lets
  // callers append file names directly.
  std::string target() {
    const std::string t = dir + "/unpacked/";
    fs::create_directories(t);
    return t;
  }
  static std::string read(const std::string& path) { return einvoice::test::readFile(path); }
  // Text that deflates to many pieces of the reader's buffers.
  static std::string varied(size_t size, unsigned seed) {
    std::mt19937 g(seed);
    std::string s;
    while (s.size() < size) s += "<Riga>" + std::to_string(g() % 100000) + "</Riga>";
    // The last tag may be cut so the result has exactly size bytes.
    return s.substr(0, size);
  }
  // One byte of the first entry's data, `at` bytes into it, changed.
  static void damageFirstEntry(const std::string& zip, size_t at) {
    // Opened for reading and writing in place, so the damage changes one byte of the package and
    // nothing else.
    std::fstream f(zip, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char h[30];
    f.read(reinterpret_cast<char*>(h), sizeof h);
    // A zip local file header is 30 fixed bytes followed by the name and the extra field, whose
    // little-endian lengths sit at offsets 26 and 28; with the name A.xml and no extra field the
    // data start at 35, and an at of 200 damages byte 235.
    const size_t data = 30 + (h[26] | h[27] << 8) + (h[28] | h[29] << 8);
    f.seekg(static_cast<std::streamoff>(data + at));
    char c = 0;
    f.get(c);
    f.seekp(static_cast<std::streamoff>(data + at));
    // XOR with 0x5A flips four bits, so the byte always differs from what it was.
    f.put(static_cast<char>(c ^ 0x5A));
  }
};

TEST_F(ZipPackages, TheSharedPackageIsFlattenedIntoTheFolder) {
  KOB_NEEDS_SHARED_DATA();
  const std::string zip = KOB_SHARED_DIR "/testdata/fatturapa/received_package.zip";
  UnpackReport r = ZipUnpack::unpack(rt, zip, target());
  ASSERT_TRUE(r.opened) << r.openProblem;
  EXPECT_TRUE(r.refused.empty());
  EXPECT_EQ(r.written.size(), 43u);  // 44 entries, one of them the folder "subdir1/"
  const std::set<std::string> files = filesIn(target());
  EXPECT_EQ(files.size(), 43u);
  for (const char* n : {"IT01234567890_FPR04.xml", "IT01234567890_FPR09.xml", "IT05979361218_006.XML",
                        "IT01234567890_FPR03.xml.p7m", "dummy.txt"})
    EXPECT_TRUE(files.count(n)) << n;
  // Entries of subdir1 land directly in the target and no folder is created for them.
  EXPECT_FALSE(fs::exists(target() + "subdir1"));
  // The exact sizes show the files were written whole.
  EXPECT_EQ(fs::file_size(target() + "IT01234567890_FPR03.xml.p7m"), 9226u);
  EXPECT_EQ(fs::file_size(target() + "IT01234567890_FPR04.xml"), 4386u);
}

TEST_F(ZipPackages, ThePackageUnpacksInMemoryToo) {
  KOB_NEEDS_SHARED_DATA();
  const std::string zip = KOB_SHARED_DIR "/testdata/fatturapa/received_package.zip";
  // With the target mem: the entries go into the in-memory file system the runtime's FileSystem
  // service holds instead of the disk.
  ASSERT_TRUE(ok("ESTRAIDAZIPSDI", {txt(zip), txt("mem:")}));
  files::FileSystem& mem = rt.service<files::FileSystem>();
  EXPECT_EQ(mem.list("mem:", "*.xml").size(), 41u);
  EXPECT_EQ(mem.list("mem:", "*.p7m").size(), 1u);
  // Nothing of the package leaks onto the disk test directory.
  EXPECT_TRUE(filesIn(dir).count("dummy.txt") == 0);
}

TEST_F(ZipPackages, EntriesOfTheSameNameGetANumber) {
  const std::string zip = dir + "/same.zip";
  // Three entries named X.xml in different folders and two named Y collide once their folders are
  // stripped.
  writeZip(zip, {{"X.xml", "first"}, {"a/X.xml", "second"}, {"b/X.xml", "third"}, {"Y", "fourth"}, {"c/Y", "fifth"}});
  UnpackReport r = ZipUnpack::unpack(rt, zip, target());
  ASSERT_TRUE(r.opened);
  // The number goes before the extension, as in X_1.xml, or at the end when there is none, as in
  // Y_1; numbering follows the order of the entries in the package.
  EXPECT_EQ(r.written, (std::vector<std::string>{"X.xml", "X_1.xml", "X_2.xml", "Y", "Y_1"}));
  EXPECT_EQ(read(target() + "X.xml"), "first");
  EXPECT_EQ(read(target() + "X_1.xml"), "second");
  EXPECT_EQ(read(target() + "X_2.xml"), "third");
  EXPECT_EQ(read(target() + "Y_1"), "fifth");
}

TEST_F(ZipPackages, AHostilePackageWritesNothingOutsideItsFolder) {
  const std::string zip = dir + "/hostile.zip";
  const std::string absolute = dir + "/absolute.xml";
  // Each name tries a different way out: parent folders, an absolute path, a backslash separator,
  // a climb after a sub-folder, and bare dots.
  writeZip(zip, {{"../climb.xml", "1"},
                 {"../../climb2.xml", "2"},
                 {absolute, "3"},
                 {"..\\back.xml", "4"},
                 {"sub/../../inner.xml", "5"},
                 {"..", "6"},
                 {"../", "7"}});
  const std::set<std::string> before = filesIn(dir);
  UnpackReport r = ZipUnpack::unpack(rt, zip, target());
  ASSERT_TRUE(r.opened);
  EXPECT_EQ(filesIn(dir), before);  // nothing beside the package
  EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "climb.xml"));
  EXPECT_FALSE(fs::exists(absolute));
  // Every name is cut to its last component, backslash included, so the five files land inside the
  // target.
  EXPECT_EQ(filesIn(target()), (std::set<std::string>{"climb.xml", "climb2.xml", "absolute.xml", "back.xml", "inner.xml"}));
  EXPECT_EQ(r.refused.size(), 1u);  // ".." has no usable name; "../" is a folder
  EXPECT_EQ(read(target() + "absolute.xml"), "3");
}

// Several entries, stored or deflated, small or larger than the pieces they
// are read in, come out whole; so do those of a second package.
TEST_F(ZipPackages, StoredAndDeflatedEntriesComeOutWhole) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"A.xml", varied(300000, 1)}, {"B.xml", "short"}, {"C.xml", ""}, {"D.xml", varied(70000, 2)}};
  // 0 is the stored method and Z_DEFLATED the zlib deflate method; each package unpacks into a
  // folder of its own so the two runs do not collide.
  for (int method : {Z_DEFLATED, 0}) {
    const std::string zip = dir + "/whole" + std::to_string(method) + ".zip";
    writeZip(zip, entries, method);
    const std::string to = target() + std::to_string(method) + "/";
    fs::create_directories(to);
    UnpackReport r = ZipUnpack::unpack(rt, zip, to);
    ASSERT_TRUE(r.opened) << r.openProblem;
    EXPECT_TRUE(r.refused.empty());
    for (const auto& [name, bytes] : entries) EXPECT_EQ(read(to + name), bytes) << name << " " << method;
  }
}

// A damaged entry is refused with its reason and leaves no file; the entries
// after it are unpacked.
TEST_F(ZipPackages, ADamagedEntryIsRefusedAndTheNextOnesFollow) {
  struct Case {
    int method;
    const char* reason;  // empty: any of the reasons of damaged data
  };
  // A stored entry's changed byte is copied as is and only the CRC catches it; in deflated data
  // the same change may break the stream or its length, so any of three reasons is accepted.
  for (const Case& c : {Case{0, "contenuto danneggiato (controllo CRC non superato)"}, Case{Z_DEFLATED, ""}}) {
    const std::string zip = dir + "/damaged" + std::to_string(c.method) + ".zip";
    writeZip(zip, {{"A.xml", varied(20000, 3)}, {"B.xml", "second"}}, c.method);
    // 200 bytes in lies well inside the 20000-byte first entry and before the second.
    damageFirstEntry(zip, 200);
    const std::string to = target() + std::to_string(c.method) + "/";
    fs::create_directories(to);
    UnpackReport r = ZipUnpack::unpack(rt, zip, to);
    ASSERT_TRUE(r.opened) << r.openProblem;
    EXPECT_EQ(r.written, std::vector<std::string>{"B.xml"});
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_NE(r.refused[0].find("Impossibile estrarre il file A.xml"), std::string::npos) << r.refused[0];
    if (*c.reason) {
      EXPECT_NE(r.refused[0].find(c.reason), std::string::npos) << r.refused[0];
    } else {
      EXPECT_TRUE(r.refused[0].find("controllo CRC") != std::string::npos ||
                  r.refused[0].find("dati compressi danneggiati") != std::string::npos ||
                  r.refused[0].find("archivio zip danneggiato") != std::string::npos)
          << r.refused[0];
    }
    // The refused entry leaves no partial file behind.
    EXPECT_EQ(filesIn(to), std::set<std::string>{"B.xml"});
    EXPECT_EQ(read(to + "B.xml"), "second");
  }
}

TEST_F(ZipPackages, AFileThatIsNoZipIsSaidAndUnpacksNothing) {
  const std::string zip = dir + "/broken.zip";
  std::ofstream(zip) << "not a zip at all";
  acceptMessages(3);
  EXPECT_FALSE(ok("ESTRAIDAZIPSDI", {txt(zip), txt(target())}));
  EXPECT_TRUE(sawText("Impossibile aprire il file compresso."));
  // A package that cannot be opened writes nothing into the target.
  EXPECT_TRUE(filesIn(target()).empty());
}

}  // namespace
}  // namespace kob::felimport::test

namespace kob::felimport::test {
namespace {

// A zip whose one entry declares `declared` bytes and inflates to `real`
// zero bytes, written raw so that the lie stands.
void writeBomb(const std::string& path, uLong declared, uint64_t real) {
  // The entry is opened with raw set to 1, so the bytes written next are stored as its deflated
  // data without being compressed again.
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip2(z, "IT80213330584_BOMB.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1),
            ZIP_OK);
  z_stream d{};
  // Negative window bits give a raw deflate stream with no zlib header, the form a zip entry
  // holds.
  ASSERT_EQ(deflateInit2(&d, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 16);
  // Zeros are fed in chunks of up to 1 MiB; the last chunk is deflated with Z_FINISH, and the
  // inner loop drains output as long as deflate fills the whole 64 KiB buffer.
  for (uint64_t left = real; left > 0 || d.avail_in > 0;) {
    const uint64_t n = std::min<uint64_t>(left, zeros.size());
    d.next_in = zeros.data();
    d.avail_in = static_cast<uInt>(n);
    left -= n;
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc = Z_OK;
    do {
      d.next_out = out.data();
      d.avail_out = static_cast<uInt>(out.size());
      rc = deflate(&d, flush);
      const unsigned have = static_cast<unsigned>(out.size() - d.avail_out);
      if (have) {
        ASSERT_EQ(zipWriteInFileInZip(z, out.data(), have), ZIP_OK);
      }
    } while (d.avail_out == 0);
    // Z_STREAM_END comes only after Z_FINISH, once all output has been produced.
    if (rc == Z_STREAM_END) break;
  }
  deflateEnd(&d);
  // Closing raw records the declared uncompressed size and the CRC of empty input, whatever the
  // entry really inflates to.
  ASSERT_EQ(zipCloseFileInZipRaw(z, declared, crc32(0L, nullptr, 0)), ZIP_OK);
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

TEST_F(ZipPackages, AnEntryThatInflatesBeyondItsDeclaredSizeIsRefusedAtOnce) {
  const std::string zip = dir + "/bomb.zip";
  writeBomb(zip, 1024, 1ull << 30);  // 1 KB declared, 1 GB inside
  // Zeros deflate at a very high ratio, so 1 GB of them stays a small file; the bound keeps the
  // test package small.
  ASSERT_LT(fs::file_size(zip), 8u << 20);
  // The same refusal is expected on disk and in memory, and no file of the entry may remain in
  // either.
  for (const std::string& to : {target(), std::string("mem:")}) {
    UnpackReport r = ZipUnpack::unpack(rt, zip, to);
    ASSERT_TRUE(r.opened) << r.openProblem;
    EXPECT_TRUE(r.written.empty());
    ASSERT_EQ(r.refusals.size(), 1u);
    // Only the declared-size reason is accepted here, not a CRC failure.
    EXPECT_EQ(r.refusals[0].reason, "archivio zip danneggiato (contenuto pi\xF9 grande della dimensione dichiarata)");
    EXPECT_FALSE(rt.service<files::FileSystem>().exists(to + "IT80213330584_BOMB.xml")) << to;
  }
}

}  // namespace
}  // namespace kob::felimport::test
