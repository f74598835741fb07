// The folders of the tax communications under a data root typed in another
// case than the folder on disk: made, written and opened inside the real
// folder, never as a second tree spelled as typed.
#include "books/vatcomm/tax_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/os/desktop.h"
#include "tests/books/vat/ivp_fixture.h"

namespace kob::vatcomm {
namespace {

namespace fs = std::filesystem;

class TaxFoldersTest : public vat::test::IvpTest {
 protected:
  void SetUp() override {
    real = fs::path(dir) / "Archivi";
    fs::create_directories(real);
    std::string typed = real.string();
    std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return std::tolower(c); });
    lowered = typed;
    rt.settings().defaultPath = typed;  // no program object here: the root falls back to it
  }
  fs::path real, lowered;
};

TEST_F(TaxFoldersTest, FoldersAndFilesGoIntoTheRootAsSpelledOnDisk) {
  TaxFolders folders(rt);
  const common::Outcome made = folders.ensure();
  ASSERT_TRUE(made.ok()) << made.message;
  EXPECT_TRUE(fs::is_directory(real / "ivatel" / "ricevute"));
  EXPECT_FALSE(fs::exists(lowered));
  const common::Outcome written = folders.write(folders.base() + "prova.xml", "<a/>");
  ASSERT_TRUE(written.ok()) << written.message;
  EXPECT_TRUE(fs::is_regular_file(real / "ivatel" / "prova.xml"));
  std::string opened;
  rt.service<os::Desktop>().setOpener([&opened](const std::string& target, std::string&) {
    opened = target;
    return true;
  });
  ASSERT_TRUE(folders.show(folders.receipts() + "ricevuta.xml", "<r/>").ok());
  EXPECT_EQ(fs::path(opened), real / "ivatel" / "ricevute" / "ricevuta.xml");
  EXPECT_FALSE(fs::exists(lowered));
}

}  // namespace
}  // namespace kob::vatcomm
