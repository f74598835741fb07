// The done folder of an import: files moved in from a disk folder and from
// "mem:", a name already there in another case replaced, a file moved in
// later during the same run replaced too, and a missing source said; files
// from "mem:" written new, or over one another workstation put there since
// the folder was read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "books/felimport/done_folder.h"
#include "platform/files/filesystem.h"
#include "tests/books/felimport/felimport_fixture.h"

namespace kob::felimport::test {
namespace {

class DoneFolders : public FelImportTest {
 protected:
  std::string done() const { return inbox + "acquisite/"; }
  std::string content(const std::string& name) const { return einvoice::test::readFile(done() + name); }
};

TEST_F(DoneFolders, FilesMoveInAndReplaceTheSameNameInAnyCase) {
  fs::create_directories(done());
  std::ofstream(done() + "IT01_A.XML") << "old";
  put("it01_a.xml", "disk");
  put("IT01_B.xml", "first");
  std::error_code ec;
  files::FileSystem& files = rt.service<files::FileSystem>();
  ASSERT_TRUE(files.writeAll("mem:IT01_C.xml", "memory", ec));
  DoneFolder d(rt, done());
  EXPECT_EQ(d.moveIn(inbox + "it01_a.xml"), "");
  EXPECT_EQ(d.moveIn(inbox + "IT01_B.xml"), "");
  EXPECT_EQ(d.moveIn("mem:IT01_C.xml"), "");
  put("it01_b.XML", "second");
  EXPECT_EQ(d.moveIn(inbox + "it01_b.XML"), "");
  EXPECT_EQ(filesIn(done()), (std::set<std::string>{"IT01_A.XML", "IT01_B.xml", "IT01_C.xml"}));
  EXPECT_EQ(content("IT01_A.XML"), "disk");
  EXPECT_EQ(content("IT01_B.xml"), "second");
  EXPECT_EQ(content("IT01_C.xml"), "memory");
  EXPECT_TRUE(inboxFiles().empty());
  EXPECT_FALSE(files.exists("mem:IT01_C.xml"));
  const std::string why = d.moveIn(inbox + "absent.xml");
  EXPECT_NE(why.find("Impossibile spostare il file absent.xml"), std::string::npos) << why;
}

TEST_F(DoneFolders, MemoryFilesAreWrittenNewOrOverOnePutThereSinceTheFolderWasRead) {
  fs::create_directories(done());
  std::ofstream(done() + "it02_a.xml") << "old";
  files::FileSystem& files = rt.service<files::FileSystem>();
  std::error_code ec;
  const std::vector<std::pair<std::string, std::string>> moved = {
      {"IT02_A.xml", "listed"}, {"IT02_B.xml", "came meanwhile"}, {"IT02_C.xml", "new"}};
  for (const auto& [name, bytes] : moved) ASSERT_TRUE(files.writeAll("mem:" + name, bytes, ec));
  DoneFolder d(rt, done());
  std::ofstream(done() + "IT02_B.xml") << "from another workstation, longer than the file";
  for (const auto& [name, bytes] : moved) {
    const std::string held = bytes;
    EXPECT_EQ(d.moveIn("mem:" + name, &held), "") << name;
    EXPECT_FALSE(files.exists("mem:" + name)) << name;
  }
  EXPECT_EQ(filesIn(done()), (std::set<std::string>{"it02_a.xml", "IT02_B.xml", "IT02_C.xml"}));
  EXPECT_EQ(content("it02_a.xml"), "listed");
  EXPECT_EQ(content("IT02_B.xml"), "came meanwhile");
  EXPECT_EQ(content("IT02_C.xml"), "new");
}

}  // namespace
}  // namespace kob::felimport::test
