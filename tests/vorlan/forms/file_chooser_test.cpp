// The file chooser of the text screen: the rows of a folder, entering a
// folder and choosing a file with Enter, a typed path, and Esc.
#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "vorlan/forms/file_chooser.h"

namespace kob::forms::test {
namespace {

namespace fs = std::filesystem;

class FileChooserTest : public EngineTest {
 protected:
  FileChooserTest() {
    root = fs::temp_directory_path() / ("kob_chooser_" + std::to_string(::getpid()));
    fs::create_directories(root / "fatture");
    fs::create_directories(root / ".nascosta");
    for (const char* f : {"b.pdf", "a.txt", "c.PDF", "fatture/f1.pdf"}) std::ofstream(root / f) << "x";
  }
  ~FileChooserTest() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::optional<std::string> choose(const std::vector<int>& keys) {
    for (int k : keys) backend->key(k);
    return chooseFile(rt, {"Scegli il file da allegare", root.string(), "pdf"});
  }
  fs::path root;
};

TEST_F(FileChooserTest, FoldersFirstThenTheFilesOfTheExtension) {
  const std::vector<std::string> rows = folderRows(root.string(), "pdf");
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "fatture/", "b.pdf", "c.PDF", "a.txt"}));
}

TEST_F(FileChooserTest, EnterEntersAFolderAndChoosesAFile) {
  // Rows: the typed path, "../", "fatture/", ...: two Down to the folder.
  const auto path = choose({key::kDown, key::kDown, key::kEnter, key::kDown, key::kDown, key::kEnter});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (root / "fatture" / "f1.pdf").string());
}

TEST_F(FileChooserTest, ATypedPathIsTaken) {
  std::vector<int> keys{key::kEnter};  // the typed path over the proposed folder
  for (char c : (root / "a.txt").string()) keys.push_back(static_cast<unsigned char>(c));
  keys.push_back(key::kF10);
  const auto path = choose(keys);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (root / "a.txt").string());
}

TEST_F(FileChooserTest, EscCancels) { EXPECT_FALSE(choose({key::kEsc})); }

}  // namespace
}  // namespace kob::forms::test
